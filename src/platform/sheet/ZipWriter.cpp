/*
 * Writes a zip archive one entry after another into a QFile. Each add() writes a local header
 * whose CRC and sizes are already known, then the deflated bytes, and records an Entry with the
 * header's offset. finish() builds the central directory and end records from those entries.
 * Deflater drives zlib in raw mode and keeps the running CRC-32 and byte counts that a Piece
 * carries. After any failed write, ok_ stays false and every later add() and finish() returns
 * false.
 */
#include "platform/sheet/ZipWriter.h"

#include <QBuffer>
#include <QDateTime>

#include <algorithm>

#include <zlib.h>

namespace {

// A 32-bit field holding Max32 tells readers the real value is in a ZIP64 extra field. needs64
// uses >= so a value equal to Max32 also moves there.
constexpr quint32 Max32 = 0xFFFFFFFFu;

// Zip fields are little-endian, low byte first.
void put16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& out, quint32 v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put64(QByteArray& out, quint64 v) {
    put32(out, quint32(v & 0xFFFFFFFFu));
    put32(out, quint32(v >> 32));
}
bool needs64(qint64 v) {
    return quint64(v) >= Max32;
}
quint32 field32(qint64 v) {
    return needs64(v) ? Max32 : quint32(v);
}

} // namespace

struct ZipWriter::Deflater::Stream {
    z_stream z{};
    bool ready = false;
};

ZipWriter::Deflater::Deflater(int level) : z_(std::make_unique<Stream>()) {
    crc_ = quint32(crc32(0, nullptr, 0));
    // Raw deflate (negative window bits): the zip entry carries its own
    // header and check sum.
    z_->ready = deflateInit2(&z_->z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

ZipWriter::Deflater::~Deflater() {
    if (z_->ready)
        deflateEnd(&z_->z);
}

bool ZipWriter::Deflater::run(int flush, QIODevice& out) {
    char buffer[1 << 16];
    z_stream& z = z_->z;
    // deflate is called again while it fills the whole buffer, since a full buffer may mean more
    // output is pending.
    do {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int rc = ::deflate(&z, flush);
        if (rc == Z_STREAM_ERROR)
            return false;
        const qint64 n = qint64(sizeof buffer - z.avail_out);
        if (n > 0 && out.write(buffer, n) != n)
            return false;
        compressed_ += n;
    } while (z.avail_out == 0);
    // True only when zlib has taken all the input it was given.
    return z.avail_in == 0;
}

bool ZipWriter::Deflater::add(const char* data, qint64 size, QIODevice& out) {
    if (!z_->ready || ended_)
        return false;
    while (size > 0) {
        // avail_in is a uInt, so input goes in at most 1 GiB per pass. For example, 3 GiB of data
        // takes three passes, each adding to the CRC and size.
        const uInt n = uInt(std::min<qint64>(size, 1 << 30));
        crc_ = quint32(crc32(crc_, reinterpret_cast<const Bytef*>(data), n));
        z_->z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z_->z.avail_in = n;
        if (!run(Z_NO_FLUSH, out))
            return false;
        size_ += n;
        data += n;
        size -= n;
    }
    return true;
}

bool ZipWriter::Deflater::end(bool last, QIODevice& out) {
    if (!z_->ready || ended_)
        return false;
    ended_ = true;
    // With no input left, the flush mode decides the ending. Z_SYNC_FLUSH pads to a byte boundary
    // and leaves the stream open. Z_FINISH writes the final block.
    z_->z.next_in = nullptr;
    z_->z.avail_in = 0;
    return run(last ? Z_FINISH : Z_SYNC_FLUSH, out);
}

ZipWriter::Piece ZipWriter::deflate(const QByteArray& data, int level, bool last) {
    Piece p;
    Deflater d(level);
    QByteArray out;
    {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        d.add(data, buffer);
        d.end(last, buffer);
    }
    p.bytes = out;
    p.crc = d.crc();
    p.size = d.size();
    p.compressedSize = out.size();
    return p;
}

bool ZipWriter::write(const QByteArray& bytes) {
    if (ok_ && file_.write(bytes) != bytes.size())
        ok_ = false;
    return ok_;
}

bool ZipWriter::add(const QByteArray& name, const QByteArray& data, int level) {
    const Piece p = deflate(data, level);
    return add(name, {&p});
}

bool ZipWriter::add(const QByteArray& name, const QVector<const Piece*>& pieces) {
    if (!ok_)
        return false;
    if (entries_.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        // DOS date: years since 1980 in bits 9 and up, month in bits 5–8, day in bits 0–4. Years
        // before 1980 count as 1980. The time keeps seconds halved, because its field has only 5
        // bits. Both are set at the first entry and reused for every later one.
        date_ = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
        time_ = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
    }
    // The CRC starts as the CRC of no bytes. crc32_combine with each piece's CRC and length gives
    // the CRC of the pieces joined. The offset is where this local header begins, and the central
    // directory points there.
    Entry e{name, quint32(crc32(0, nullptr, 0)), 0, 0, file_.pos()};
    for (const Piece* p : pieces) {
        e.crc = quint32(crc32_combine(e.crc, p->crc, z_off_t(p->size)));
        e.size += p->size;
        e.compressedSize += p->compressedSize;
    }
    // When either size reaches Max32, both 32-bit size fields hold Max32. The extra field (id 1,
    // 16 bytes) then carries the uncompressed size first, then the compressed size.
    const bool zip64 = needs64(e.size) || needs64(e.compressedSize);
    QByteArray header;
    put32(header, 0x04034b50);
    put16(header, zip64 ? 45 : 20); // version needed
    put16(header, 0);               // flags
    put16(header, 8);               // deflate
    put16(header, time_);
    put16(header, date_);
    put32(header, e.crc);
    put32(header, zip64 ? Max32 : quint32(e.compressedSize));
    put32(header, zip64 ? Max32 : quint32(e.size));
    put16(header, quint32(name.size()));
    put16(header, zip64 ? 20 : 0);
    header += name;
    if (zip64) {
        put16(header, 1);
        put16(header, 16);
        put64(header, quint64(e.size));
        put64(header, quint64(e.compressedSize));
    }
    if (!write(header))
        return false;
    for (const Piece* p : pieces) {
        if (!p->device) {
            if (!write(p->bytes))
                return false;
            continue;
        }
        // A device piece is read from its start for exactly compressedSize bytes, 1 MiB at a time.
        // A short or failed read fails the whole writer.
        if (!p->device->seek(0))
            return ok_ = false;
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        qint64 left = p->compressedSize;
        while (left > 0) {
            const qint64 n = p->device->read(buffer.data(), std::min<qint64>(left, buffer.size()));
            if (n <= 0 || file_.write(buffer.constData(), n) != n)
                return ok_ = false;
            left -= n;
        }
    }
    // The entry is recorded only after all its bytes are written, so finish() lists only complete
    // entries.
    entries_ << e;
    return ok_;
}

bool ZipWriter::finish() {
    if (!ok_)
        return false;
    const qint64 start = file_.pos();
    QByteArray dir;
    for (const Entry& e : entries_) {
        QByteArray extra;
        // In the central directory the ZIP64 extra holds only the values that overflow, in the
        // order size, compressed size, offset. Its length field in the fixed part adds 4 bytes for
        // the extra's own id and length.
        if (needs64(e.size))
            put64(extra, quint64(e.size));
        if (needs64(e.compressedSize))
            put64(extra, quint64(e.compressedSize));
        if (needs64(e.offset))
            put64(extra, quint64(e.offset));
        const bool zip64 = !extra.isEmpty();
        put32(dir, 0x02014b50);
        put16(dir, zip64 ? 45 : 20); // made by (MS-DOS attributes)
        put16(dir, zip64 ? 45 : 20); // needed
        put16(dir, 0);
        put16(dir, 8);
        put16(dir, time_);
        put16(dir, date_);
        put32(dir, e.crc);
        put32(dir, field32(e.compressedSize));
        put32(dir, field32(e.size));
        put16(dir, quint32(e.name.size()));
        put16(dir, zip64 ? quint32(extra.size() + 4) : 0);
        put16(dir, 0); // comment
        put16(dir, 0); // disk
        put16(dir, 0); // internal attributes
        put32(dir, 0); // external attributes
        put32(dir, field32(e.offset));
        dir += e.name;
        if (zip64) {
            put16(dir, 1);
            put16(dir, quint32(extra.size()));
            dir += extra;
        }
    }
    const qint64 dirSize = dir.size();
    const qint64 count = entries_.size();
    // The ZIP64 end record and its locator are added when the directory's start or size overflows,
    // or when there are 0xFFFF entries or more. record is the ZIP64 end record's offset, right
    // after the directory.
    if (needs64(start) || needs64(dirSize) || count >= 0xFFFF) {
        const qint64 record = start + dirSize;
        put32(dir, 0x06064b50);
        // 44 is the byte count of the fields that follow this size field: 2+2+4+4+8+8+8+8.
        put64(dir, 44);
        put16(dir, 45);
        put16(dir, 45);
        put32(dir, 0);
        put32(dir, 0);
        put64(dir, quint64(count));
        put64(dir, quint64(count));
        put64(dir, quint64(dirSize));
        put64(dir, quint64(start));
        put32(dir, 0x07064b50);
        put32(dir, 0);
        put64(dir, quint64(record));
        put32(dir, 1);
    }
    put32(dir, 0x06054b50);
    put16(dir, 0);
    put16(dir, 0);
    // The classic end record's 16-bit counts are capped at 0xFFFF. The true count is in the ZIP64
    // record above.
    put16(dir, quint32(std::min<qint64>(count, 0xFFFF)));
    put16(dir, quint32(std::min<qint64>(count, 0xFFFF)));
    put32(dir, field32(dirSize));
    put32(dir, field32(start));
    put16(dir, 0);
    return write(dir) && file_.flush();
}
