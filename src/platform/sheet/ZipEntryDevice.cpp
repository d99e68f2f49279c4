#include "platform/sheet/ZipEntryDevice.h"

#include <zip.h>

ZipEntryDevice::~ZipEntryDevice() {
    close();
}

ZipEntryDevice::Status ZipEntryDevice::open(zip_t* zip, const QString& name, qint64 limit) {
    close();
    limit_ = limit;
    unpacked_ = 0;
    pieceLimit_ = 0;
    pieceRead_ = 0;
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return status_ = Status::Missing;
    // The size the archive declares is checked first, so a bomb is refused
    // before anything is unpacked; the bytes really unpacked are counted too.
    zip_stat_t st;
    zip_stat_init(&st);
    // When the stat fails or gives no size, this early check is skipped and only the counting in
    // readData applies.
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > zip_uint64_t(limit))
        return status_ = Status::TooLarge;
    file_ = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file_)
        return status_ = Status::Damaged;
    status_ = Status::Ok;
    // The QIODevice must be open for the XML reader to read from it.
    QIODevice::open(QIODevice::ReadOnly);
    return status_;
}

void ZipEntryDevice::close() {
    if (file_) {
        zip_fclose(file_);
        file_ = nullptr;
    }
    if (isOpen())
        QIODevice::close();
}

qint64 ZipEntryDevice::readData(char* data, qint64 maxSize) {
    if (!file_ || status_ != Status::Ok)
        return -1;
    // One byte more than either limit shows the excess.
    qint64 room = limit_ - unpacked_ + 1;
    if (pieceLimit_ > 0)
        room = qMin(room, pieceLimit_ - pieceRead_ + 1);
    const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(qMin(maxSize, room)));
    if (n < 0) {
        status_ = Status::Damaged;
        return -1;
    }
    unpacked_ += n;
    pieceRead_ += n;
    if (unpacked_ > limit_) {
        status_ = Status::TooLarge;
        return -1;
    }
    if (pieceLimit_ > 0 && pieceRead_ > pieceLimit_) {
        status_ = Status::PieceTooLarge;
        return -1;
    }
    return n;
}
