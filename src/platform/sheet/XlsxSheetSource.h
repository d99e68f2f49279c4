#pragma once

#include "platform/sheet/SheetBudget.h"
#include "platform/sheet/SheetSource.h"
#include "platform/sheet/XmlPart.h"

#include <QStringList>
#include <QVector>
#include <memory>

typedef struct zip zip_t;

// A worksheet of an .xlsx workbook.  The shared strings and styles are read
// when the sheet is opened; the sheet itself is unzipped and parsed as rows
// are asked for, so a huge sheet is never held in memory.  Every part is
// parsed as it is unpacked, and limits keep a small file that unpacks to
// gigabytes, nests elements millions deep or holds one enormous cell from
// taking the memory and the afternoon: past one of them the file is refused
// with a message naming the limit.  What the source keeps (the shared
// strings) and a row being read are counted in a SheetBudget.
class XlsxSheetSource : public SheetSource {
public:
    struct Limits {
        qint64 sheetBytes = qint64(256) << 20;  // the worksheet part, unpacked
        qint64 stringsBytes = qint64(64) << 20; // the shared strings part, unpacked
        qint64 otherBytes = qint64(16) << 20;   // workbook, relationships, styles
        qint64 strings = 1000000;               // shared strings
        qint64 cells = 5000000;                 // cells of the worksheet
        int depth = 64;                         // elements inside each other
        qint64 pieceBytes = qint64(4) << 20;    // one tag or run of text, unpacked
        int cellChars = 32767;                  // one cell's text (as in Excel)
    };
    // The limits in force; tests lower them.
    static Limits& limits();

    ~XlsxSheetSource() override;

    // The worksheet named sheetName (case does not matter, as in spreadsheet
    // applications); nullptr with *error set when it cannot be opened.
    // budget, when given, is shared with the caller and must outlive the
    // source; else the source has one of its own.
    static std::unique_ptr<XlsxSheetSource> open(const QString& path, const QString& sheetName,
                                                 QString* error, SheetBudget* budget = nullptr);

    bool nextRow(int& line, SheetCells& cells) override;

private:
    XlsxSheetSource() = default;
    bool load(const QString& path, const QString& sheetName);
    // Sets the message for a part that failed; false.
    bool fail(XmlPart::Status status, const QString& part, const XmlPart::Bounds& bounds);
    bool readToken();
    QString cellValue(const QString& type, int style, const QString& raw) const;
    bool endRow(SheetCells& cells, bool unordered);

    zip_t* zip_ = nullptr;
    XmlPart sheet_;
    QString sheetName_;
    qint64 cellCount_ = 0;
    bool sheetEnded_ = false;
    QStringList sharedStrings_;
    QVector<bool> dateStyles_;
    bool date1904_ = false;
    int lastRow_ = 0;
    SheetBudget ownBudget_;
    SheetBudget* budget_ = &ownBudget_;
};
