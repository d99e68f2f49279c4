#pragma once

#include "platform/sheet/SheetSource.h"

#include <QList>
#include <QStringList>
#include <memory>

// A worksheet of an .xls (BIFF) workbook.  The file is read by the helper
// program lansui-xls, installed beside the program, in a child process with
// a time and a memory limit: a damaged or hostile file can then at worst end
// that child, never the program with the user's unsaved work.  The helper
// hands all rows back at once (an .xls sheet has at most 65536 rows).
class XlsSheetSource : public SheetSource {
public:
    struct Limits {
        int seconds = 60;                     // the helper's whole run
        qint64 memoryBytes = qint64(1) << 30; // the helper's address space
        qint64 outputBytes = qint64(512) << 20;
    };
    static Limits& limits();
    // The helper program: beside the application unless set here or named by
    // the environment variable LANSUI_XLS_HELPER (tests use the build's copy;
    // an empty path restores the default).
    static QString helperPath();
    static void setHelperPath(const QString& path);

    // The worksheet named sheetName (case does not matter); nullptr with
    // *error set when it cannot be opened.
    static std::unique_ptr<XlsSheetSource> open(const QString& path, const QString& sheetName,
                                                QString* error);

    bool nextRow(qint64& line, QStringList& cells) override;

private:
    struct Row {
        qint64 line;
        QStringList cells;
    };
    XlsSheetSource() = default;
    bool load(const QString& path, const QString& sheetName);

    QList<Row> rows_;
    qsizetype next_ = 0;
    QString endError_; // reported once the rows read before it are handed out
};
