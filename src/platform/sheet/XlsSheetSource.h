#pragma once

#include "platform/sheet/SheetBudget.h"
#include "platform/sheet/SheetSource.h"

#include <QList>
#include <QStringList>
#include <memory>

// A worksheet of an .xls (BIFF) workbook.  The file is read by the helper
// program lansui-xls, installed beside the program, in a child process with
// a time and a memory limit: a damaged or hostile file can then at worst end
// that child, never the program with the user's unsaved work.  The helper
// hands all rows back at once (an .xls sheet has at most 65536 rows); they
// are decoded as they arrive and counted in a SheetBudget, so what the
// program holds of them stays within the same bound as for .xlsx files.
class XlsSheetSource : public SheetSource {
public:
    struct Limits {
        int seconds = 60;                        // the helper's whole run
        qint64 memoryBytes = qint64(256) << 20;  // the helper's address space
        qint64 pendingBytes = qint64(16) << 20;  // one row of its output
    };
    static Limits& limits();
    // The helper program: beside the application unless set here or named by
    // the environment variable LANSUI_XLS_HELPER (tests use the build's copy;
    // an empty path restores the default).
    static QString helperPath();
    static void setHelperPath(const QString& path);

    // The worksheet named sheetName (case does not matter); nullptr with
    // *error set when it cannot be opened.  budget as for XlsxSheetSource.
    static std::unique_ptr<XlsSheetSource> open(const QString& path, const QString& sheetName,
                                                QString* error, SheetBudget* budget = nullptr);

    bool nextRow(int& line, SheetCells& cells) override;

private:
    struct Row {
        int line;
        SheetCells cells;
        qint64 cost; // counted in the budget while held here
    };
    enum class Stage { Opening, Rows, Done };
    XlsSheetSource() = default;
    bool load(const QString& path, const QString& sheetName);
    // Decodes the complete records at the front of pending and drops them;
    // false when reading must stop (error_ or endError_ says why).
    bool decode(QByteArray& pending);

    QList<Row> rows_;
    qsizetype next_ = 0;
    QString endError_; // reported once the rows read before it are handed out
    Stage stage_ = Stage::Opening;
    SheetBudget ownBudget_;
    SheetBudget* budget_ = &ownBudget_;
};
