#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <xlsxwriter.h>
#include <zip.h>

// Small spreadsheet files made by a real writer, and a look into the parts of
// an .xlsx package.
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

// A python3 that has xlwt (the Debian one when another python3 comes first),
// for .xls fixtures; empty when there is none.
inline QString pythonWithXlwt() {
    for (const QString& exe : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(exe, {QStringLiteral("-c"), QStringLiteral("import xlwt")});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return exe;
    }
    return QString();
}

using Rows = QList<QVariantList>;
using Sheets = QList<QPair<QString, Rows>>;

// An .xlsx workbook written by libxlsxwriter in its ordinary mode (shared
// strings): text as strings, numbers as numbers, dates as date-formatted
// numbers; an invalid QVariant leaves the cell out.
inline bool writeXlsx(const QString& path, const Sheets& sheets) {
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (v.typeId() == QMetaType::QString) {
                    worksheet_write_string(sheet, r, c, v.toString().toUtf8().constData(), nullptr);
                } else if (v.typeId() == QMetaType::QDate) {
                    const QDate d = v.toDate();
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                    worksheet_write_datetime(sheet, r, c, &dt, date);
                } else if (v.isValid()) {
                    worksheet_write_number(sheet, r, c, v.toDouble(), nullptr);
                }
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace fixtures
