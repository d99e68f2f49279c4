#pragma once

#include "SheetFiles.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <zip.h>

// A look into the parts of an .xlsx package (the files themselves come from
// SheetFiles.h).
namespace fixtures {

// One entry of a zip package; empty when it is missing.
inline QByteArray zipEntry(const QString& path, const QString& name) {
    QByteArray out;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!zip)
        return out;
    if (zip_file_t* f = zip_fopen(zip, name.toUtf8().constData(), 0)) {
        char buf[65536];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_discard(zip);
    return out;
}

// A minimal .xlsx package around one worksheet named Sheet1 (and shared
// strings when given), written as they stand: for files no real writer
// makes.  Parts are stored compressed, as spreadsheet programs store them.
inline bool writePackage(const QString& path, const QByteArray& sheet,
                         const QByteArray& sharedStrings = QByteArray()) {
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!zip)
        return false;
    QList<QByteArray> keep; // the buffers live until zip_close has read them
    keep.reserve(5);
    const auto add = [&](const char* name, const QByteArray& body) {
        keep << body;
        zip_file_add(
            zip, name,
            zip_source_buffer(zip, keep.last().constData(), zip_uint64_t(keep.last().size()), 0),
            0);
    };
    add("_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    add("xl/workbook.xml",
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
    add("xl/worksheets/sheet1.xml", sheet);
    if (!sharedStrings.isEmpty())
        add("xl/sharedStrings.xml", sharedStrings);
    return zip_close(zip) == 0;
}

} // namespace fixtures
