#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QVector>
#include <memory>

// A zip archive written in one go at the end: small parts given whole, and a
// big part that was compressed piece by piece while it was made (so that its
// text never has to be held in memory or compressed in one long wait at the
// end).  ZIP64 fields are written where sizes or offsets need them.
class ZipWriter {
public:
    // Raw deflate of one stream of text, fed in pieces.  Each piece ends on a
    // byte boundary without closing the stream, so pieces made separately
    // can be put one after another (the last one finished) to make one
    // entry.
    class Deflater {
    public:
        // Level as zlib counts it (1 fastest .. 9 smallest).
        explicit Deflater(int level);
        ~Deflater();
        Deflater(const Deflater&) = delete;
        Deflater& operator=(const Deflater&) = delete;

        // Compresses data, writing what is ready to out.  False when out
        // refused it.
        bool add(const char* data, qint64 size, QIODevice& out);
        bool add(const QByteArray& data, QIODevice& out) {
            return add(data.constData(), data.size(), out);
        }
        // Ends the piece: everything given so far reaches out, byte-aligned;
        // last closes the deflate stream.
        bool end(bool last, QIODevice& out);

        quint32 crc() const { return crc_; }
        qint64 size() const { return size_; }
        qint64 compressedSize() const { return compressed_; }

    private:
        bool run(int flush, QIODevice& out);
        struct Stream;
        std::unique_ptr<Stream> z_;
        quint32 crc_;
        qint64 size_ = 0;
        qint64 compressed_ = 0;
        bool ended_ = false;
    };

    // One deflated piece of an entry, held in memory or in a device.
    struct Piece {
        QByteArray bytes;            // used when device is null
        QIODevice* device = nullptr; // read from its start, compressedSize bytes
        quint32 crc = 0;
        qint64 size = 0;
        qint64 compressedSize = 0;
    };
    // A small text compressed whole as one finished piece (or, with last
    // false, as a piece that more pieces follow).
    static Piece deflate(const QByteArray& data, int level, bool last = true);

    // Takes an open, empty, writable file.
    explicit ZipWriter(QFile& file) : file_(file) {}

    bool add(const QByteArray& name, const QByteArray& data, int level);
    // An entry made of deflated pieces in order, the last one finished.
    bool add(const QByteArray& name, const QVector<const Piece*>& pieces);
    // Writes the central directory.  False on any write error so far.
    bool finish();

private:
    struct Entry {
        QByteArray name;
        quint32 crc;
        qint64 size;
        qint64 compressedSize;
        qint64 offset;
    };
    bool write(const QByteArray& bytes);

    QFile& file_;
    QVector<Entry> entries_;
    quint16 time_ = 0;
    quint16 date_ = 0;
    bool ok_ = true;
};
