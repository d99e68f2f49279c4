#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Pictures read from files the user picks (item pictures, the background).
// The file's size and the picture's header are checked before anything is
// decoded, and a large picture is decoded scaled down, so that neither a
// huge file nor an ordinary camera photo of many pixels can take the
// memory: a file of at most 200 MB, a picture of at most 100 million pixels
// as its header declares, decoded to at most 4096 x 4096 pixels' worth
// (less when Qt's image allocation limit allows less).
class PictureFile {
public:
    static constexpr qint64 maxFileBytes = qint64(200) << 20;
    static constexpr qint64 maxPixels = 100'000'000;
    static constexpr qint64 maxDecodedPixels = qint64(4096) * 4096;

    // The picture's size as its header gives it, without decoding it; false
    // with the reason in the user's words in *error.
    static bool check(const QString& file, QSize* size, QString* error);
    // The picture in file, upright (as its orientation tag says), scaled
    // down keeping its shape to at most limit pixels when it has more.
    static bool read(const QString& file, QImage* image, QString* error,
                     qint64 limit = maxDecodedPixels);
    // The size a picture of the given size is decoded at.
    static QSize decodedSize(QSize size, qint64 limit = maxDecodedPixels);
};
