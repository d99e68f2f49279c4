#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QString>

// An .xlsx file as python3-openpyxl reads it (read_xlsx.py beside this
// file): a judge of our exports that is not our own reader.
namespace fixtures {

struct JudgedCell {
    QString type; // "s" text, "n" number, ...; empty for an empty cell
    QString value;
    bool isEmpty() const { return type.isEmpty(); }
};
using JudgedSheet = QList<QList<JudgedCell>>;

// The first sheet's rows from row 1; false with the reason in *error when
// the file cannot be read (or openpyxl is missing).
inline bool judgeXlsx(const QString& path, JudgedSheet& out, QString* error) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {qEnvironmentVariable("LANSUI_SOURCE_DIR") + "/tests/support/read_xlsx.py", path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()) +
                 QStringLiteral(" (python3-openpyxl reads the exports back)");
        return false;
    }
    out.clear();
    for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
        QList<JudgedCell> cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonArray pair = cell.toArray();
            cells << JudgedCell{pair.at(0).toString(), pair.at(1).toString()};
        }
        out << cells;
    }
    return true;
}

} // namespace fixtures
