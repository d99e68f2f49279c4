/*
 * Reads a legacy binary workbook only far enough to collect, for one sheet, cells whose recorded
 * value is taken as true or false. These are keyed by the first two 16-bit fields of each matching
 * record. CompoundFile holds the whole file, builds the sector allocation table, and finds a
 * stream by name in the directory, reading it from regular sectors or from the mini stream. read()
 * walks the workbook stream's records twice: once for the sheets' start offsets, then from the
 * chosen sheet's start. No error is reported: any failure gives an empty or partial hash.
 */
#include "BiffBooleans.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace {

// Chain walks stop at any id above this.
constexpr quint32 kLastRegular = 0xFFFFFFF9; // higher ids mark chain ends and FAT sectors

// Little-endian reads.
quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// A compound file, enough of it to find and read one stream.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray file) : file_(std::move(file)) {}

    bool load() {
        if (file_.size() < 512 || u32(file_, 0) != 0xE011CFD0u)
            return false;
        // The sector size is 1 << shift: 512 bytes for 9, 4096 for 12.
        const int shift = u16(file_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        sector_ = 1 << shift;
        miniCutoff_ = u32(file_, 0x38);
        // The FAT's own sectors: 109 in the header, the rest in DIFAT sectors.
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors << u32(file_, 0x4C + 4 * i);
        quint32 difat = u32(file_, 0x44);
        // Each DIFAT sector holds sector_/4 - 1 FAT sector ids, for example 127 with 512-byte
        // sectors. Its last 4 bytes name the next DIFAT sector. The guard ends a looping chain
        // after 65536 sectors.
        for (int guard = 0; difat <= kLastRegular && guard < 1 << 16; ++guard) {
            const qsizetype at = offsetOf(difat);
            if (at < 0)
                return false;
            for (int i = 0; i < sector_ / 4 - 1; ++i)
                fatSectors << u32(file_, at + 4 * i);
            difat = u32(file_, at + sector_ - 4);
        }
        for (quint32 s : fatSectors) {
            if (s > kLastRegular)
                continue;
            const qsizetype at = offsetOf(s);
            if (at < 0)
                return false;
            // Each FAT sector adds sector_/4 entries, for example 128 with 512-byte sectors.
            for (int i = 0; i < sector_ / 4; ++i)
                fat_ << u32(file_, at + 4 * i);
        }
        return true;
    }

    // The stream named name (or the other name), empty when missing.
    QByteArray stream(const QString& name, const QString& otherName) const {
        // The directory is read to the end of its chain. Each entry takes 128 bytes.
        const QByteArray dir = chain(fat_, u32(file_, 0x30), -1, false);
        QByteArray mini;
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const int type = quint8(dir[at + 0x42]);
            // The stored length counts bytes including a terminating character, so "Workbook" is
            // stored as 18 bytes and read back as 18/2 - 1 = 8 characters. The cap of 64 bytes
            // keeps the name inside the entry.
            const int nameBytes = qMin<int>(u16(dir, at + 0x40), 64);
            const QString entry =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at),
                                   qMax(0, nameBytes / 2 - 1));
            const quint32 start = u32(dir, at + 0x74);
            const qint64 size = u32(dir, at + 0x78);
            // mini is filled only once the root entry has been passed. A small stream met before
            // it is read from an empty mini stream and comes back empty.
            if (type == 5) { // root: holds the small streams
                mini = chain(fat_, start, size, false);
            } else if (type == 2 && (entry == name || entry == otherName)) {
                // Streams at or above the cutoff live in regular sectors. Smaller ones are read
                // through the mini FAT from the root's data.
                if (size >= miniCutoff_)
                    return chain(fat_, start, size, false);
                QList<quint32> miniFat;
                const QByteArray table = chain(fat_, u32(file_, 0x3C), -1, false);
                for (qsizetype i = 0; i + 4 <= table.size(); i += 4)
                    miniFat << u32(table, i);
                // miniStream_ is mutable so that the const chain() can read 64-byte mini sectors
                // from it.
                miniStream_ = mini;
                return chain(miniFat, start, size, true);
            }
        }
        return QByteArray();
    }

private:
    qsizetype offsetOf(quint32 sector) const {
        // The header fills the first sector-sized block, so sector n starts at (n + 1) * sector_.
        // For example, sector 3 of 512-byte sectors starts at 2048. The result is -1 when the
        // sector does not fit whole in the file.
        const qint64 at = (qint64(sector) + 1) * sector_;
        return at + sector_ <= file_.size() ? qsizetype(at) : -1;
    }

    // Follows a chain of sectors (or of 64-byte mini sectors); size < 0 reads
    // to the chain's end.  A loop or a sector outside the file ends it.
    QByteArray chain(const QList<quint32>& table, quint32 start, qint64 size, bool mini) const {
        QByteArray out;
        quint32 s = start;
        // The guard allows at most table.size() + 1 steps, so a looping chain cannot run forever.
        for (qsizetype guard = 0; s <= kLastRegular && guard <= table.size(); ++guard) {
            if (mini) {
                const qsizetype at = qsizetype(s) * 64;
                if (at + 64 > miniStream_.size())
                    break;
                out += miniStream_.mid(at, 64);
            } else {
                const qsizetype at = offsetOf(s);
                if (at < 0)
                    break;
                out += file_.mid(at, sector_);
            }
            if (size >= 0 && out.size() >= size)
                break;
            // An id beyond the table ends the chain.
            s = s < table.size() ? table[s] : 0xFFFFFFFE;
        }
        // Whole sectors were read, so the result is cut to the declared size.
        if (size >= 0)
            out.truncate(qsizetype(size));
        return out;
    }

    QByteArray file_;
    int sector_ = 512;
    qint64 miniCutoff_ = 4096;
    QList<quint32> fat_;
    mutable QByteArray miniStream_;
};

} // namespace

namespace BiffBooleans {

QHash<QPair<int, int>, bool> read(const QString& path, int sheetIndex) {
    QHash<QPair<int, int>, bool> cells;
    QFile f(path);
    if (sheetIndex < 0 || !f.open(QIODevice::ReadOnly))
        return cells;
    CompoundFile cfb(f.readAll());
    if (!cfb.load())
        return cells;
    const QByteArray book = cfb.stream(QStringLiteral("Workbook"), QStringLiteral("Book"));

    // The workbook's own records list the sheets with where each begins.
    QList<quint32> sheets;
    qsizetype at = 0;
    // Each record is a 16-bit id, a 16-bit length, then that many bytes. A 0x0085 record with at
    // least 4 bytes gives a sheet's start offset into this stream, in sheet order.
    while (at + 4 <= book.size()) {
        const quint16 id = u16(book, at);
        const quint16 length = u16(book, at + 2);
        if (id == 0x0085 && length >= 4 && at + 8 <= book.size())
            sheets << u32(book, at + 4);
        at += 4 + length;
        // The scan stops after the first 0x000A record, so the sheets' own records are not
        // searched for sheet entries.
        if (id == 0x000A) // end of the workbook's records
            break;
    }
    if (sheetIndex >= sheets.size())
        return cells;

    at = sheets[sheetIndex];
    while (at + 4 <= book.size()) {
        const quint16 id = u16(book, at);
        const quint16 length = u16(book, at + 2);
        const qsizetype data = at + 4;
        // The walk stops at a record that runs past the stream, or at a 0x000A record other than
        // one sitting at the sheet's own start offset.
        if (data + length > book.size() || (id == 0x000A && at != qsizetype(sheets[sheetIndex])))
            break;
        // This record needs at least 8 bytes with byte 7 zero; byte 6 nonzero gives true. A later
        // record with the same key replaces an earlier one.
        if (id == 0x0205 && length >= 8 && quint8(book[data + 7]) == 0) {
            cells.insert({u16(book, data), u16(book, data + 2)}, quint8(book[data + 6]) != 0);
        } else if (id == 0x0006 && length >= 20 && u16(book, data + 12) == 0xFFFF &&
                   quint8(book[data + 6]) == 1) {
            cells.insert({u16(book, data), u16(book, data + 2)}, quint8(book[data + 8]) != 0);
        }
        at = data + length;
    }
    return cells;
}

} // namespace BiffBooleans
