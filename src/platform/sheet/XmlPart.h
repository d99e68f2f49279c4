#pragma once

#include "platform/sheet/ZipEntryDevice.h"

#include <QXmlStreamReader>

// One XML part of a zip package, parsed as it is unpacked and within
// bounds: the bytes unpacked, the nesting of elements, and the bytes one
// token may take (a tag with its attributes, a run of text, a comment), so
// that the parser never holds more than that at once.  A document type
// declaration is refused: package parts have none, and its entities could
// make a little text grow into much.
class XmlPart {
public:
    enum class Status { Ok, Missing, Damaged, TooLarge, TooDeep, PieceTooLarge, TextTooLong };
    struct Bounds {
        qint64 bytes = 0;      // the part, unpacked
        int depth = 0;         // elements inside each other
        qint64 pieceBytes = 0; // one token, unpacked
    };

    XmlPart() = default;
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;
    ~XmlPart();

    // Opens the entry (name compared without case); Missing when there is none.
    Status open(zip_t* zip, const QString& name, const Bounds& bounds);
    void close();

    // Reads the next token: false at the end of the document or on a
    // failure (status() says which).
    bool next();
    // A failure the caller found in what it read (TextTooLong, Damaged);
    // the part reads no further.
    void fail(Status status) { status_ = status; }
    Status status() const { return status_; }
    const QString& name() const { return name_; }
    const Bounds& bounds() const { return bounds_; }

    QXmlStreamReader::TokenType token() const { return xml_.tokenType(); }
    QStringView tag() const { return xml_.name(); }
    QXmlStreamAttributes attributes() const { return xml_.attributes(); }
    QStringView text() const { return xml_.text(); }

private:
    ZipEntryDevice device_;
    QXmlStreamReader xml_;
    QString name_;
    Bounds bounds_;
    Status status_ = Status::Missing;
    int depth_ = 0;
};
