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

} // namespace fixtures
