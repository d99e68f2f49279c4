#pragma once

#include <QIODevice>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// One entry of a zip archive as a sequential device, unpacked as it is read,
// so an XML part can be parsed in small pieces.  Reading stops with an error
// once more than the limit has been unpacked, whatever the archive claims
// about the entry's size.
class ZipEntryDevice : public QIODevice {
public:
    enum class Status { Ok, Missing, Damaged, TooLarge, PieceTooLarge };

    ZipEntryDevice() = default;
    ~ZipEntryDevice() override;

    // Opens the entry (name compared without case) for reading.
    Status open(zip_t* zip, const QString& name, qint64 limit);
    // Ok while reading went well; Damaged, TooLarge or PieceTooLarge after
    // a failed read.
    Status status() const { return status_; }
    // From now on at most limit bytes more (0: no limit of its own), until
    // the next call.
    void startPiece(qint64 limit) {
        pieceLimit_ = limit;
        pieceRead_ = 0;
    }
    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_ = nullptr;
    qint64 limit_ = 0;
    qint64 unpacked_ = 0;
    qint64 pieceLimit_ = 0;
    qint64 pieceRead_ = 0;
    Status status_ = Status::Ok;
};
