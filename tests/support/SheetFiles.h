#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <xlsxwriter.h>

// Small spreadsheet files made by real writers: .xlsx by libxlsxwriter,
// .xls by python3-xlwt (write_xls.py beside this file).
namespace fixtures {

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

// A python3 that has xlwt (the Debian one when another python3 comes first);
// empty when there is none.
inline QString pythonWithXlwt() {
    for (const QString& exe : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(exe, {"-c", "import xlwt"});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return exe;
    }
    return QString();
}

// An .xls workbook with one sheet of the given name: text cells as text,
// numbers as numbers, an invalid QVariant leaves the cell out.  False when
// python3-xlwt is missing or the writer failed.
inline bool writeXls(const QString& path, const QString& sheetName, const Rows& rows) {
    const QString python = pythonWithXlwt();
    if (python.isEmpty())
        return false;
    QJsonArray table;
    for (const QVariantList& row : rows) {
        QJsonArray cells;
        for (const QVariant& v : row)
            cells.append(v.typeId() == QMetaType::QString ? QJsonValue(v.toString())
                         : v.isValid()                    ? QJsonValue(v.toDouble())
                                                          : QJsonValue());
        table.append(cells);
    }
    QProcess p;
    p.start(python, {qEnvironmentVariable("LANSUI_SOURCE_DIR") + "/tests/support/write_xls.py",
                     path, sheetName});
    p.write(QJsonDocument(table).toJson(QJsonDocument::Compact));
    p.closeWriteChannel();
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace fixtures
