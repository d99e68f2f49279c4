#pragma once

#include <QImage>
#include <QString>
#include <functional>

class Database;

// An item's picture and attached file, without any window.
//
// The picture is "Image/<ID>.jpg" in the data folder, with a 200 x 200
// thumbnail beside it ("<ID>.jpg_YS.jpg"); the attached file is
// "Files/<ID>/<its own name>", recorded in UAFiles (type and size), so that
// a download offers it under the name it was uploaded with.  Files kept by
// earlier versions as "Files/<ID>.<extension>" are still found.
//
// Every file is written under a temporary name in its own folder and then
// renamed over the old one, so a failure half way never leaves a broken
// picture or file behind.  A refusal or failure returns false with the
// reason, in the user's words, in *error.
class ArticleFiles {
public:
    // Called now and then while a file is copied; false stops the copy.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    static QString imageDir(const QString& dataDir);
    static QString filesDir(const QString& dataDir);
    static QString thumbnailOf(const QString& picture) {
        return picture + QStringLiteral("_YS.jpg");
    }

    // The picture in file, when it is one Qt can decode; a large one is read
    // scaled down (PictureFile).
    static bool readPicture(const QString& file, QImage* image, QString* error);
    // Stores the candidate (any picture Qt reads) as the JPEG picture and
    // makes its thumbnail.  A file that is no picture replaces nothing.
    static bool storePicture(const QString& candidate, const QString& picture, QString* error);
    // Scales the stored picture to percent of both sides (the thumbnail
    // stays as it is).
    static bool compressPicture(const QString& picture, int percent, QString* error);
    // Removes the picture and its thumbnail.
    static bool deletePicture(const QString& picture, QString* error);

    // The size as UAFiles keeps it: megabytes, rounded to two decimals.
    static double sizeInMegabytes(qint64 bytes);
    // The stored name as it may be used inside a folder: a plain file name
    // (no folder part, not "." or ".."); empty when the name is not one.
    static QString safeName(const QString& stored);
    // The name an uploaded file is kept and offered under: its own file name
    // with every character some file system refuses (controls, / \ : * ? " <
    // > |) made "_", without blanks and dots at either end, cut to 200 bytes
    // keeping the extension.  Empty when nothing is left.
    static QString keptName(const QString& fileName);
    // The attached file that myRetAF's stored name ("<ID>.<extension>")
    // stands for: the newest file of that extension in "Files/<ID>/", else
    // the file "Files/<ID>.<extension>" of earlier versions.  Empty when
    // there is none.
    static QString storedFile(const QString& dataDir, const QString& stored);

    // Copies source to "Files/<aid>/<keptName>" and records it in UAFiles,
    // replacing the item's earlier file and row.
    static bool upload(Database& db, const QString& dataDir, qint64 aid, const QString& source,
                       QString* error, const Progress& progress = {});
    // Copies the stored file into folder under the name it was uploaded
    // with.  An existing file there is replaced only when overwrite is set.
    static bool download(const QString& dataDir, const QString& stored, const QString& folder,
                         bool overwrite, QString* error, const Progress& progress = {});
    // Where download() writes, or empty when there is no stored file.
    static QString downloadTarget(const QString& dataDir, const QString& stored,
                                  const QString& folder);
};
