#pragma once

#include "platform/sheet/SheetSource.h"
#include "platform/sheet/ZipEntryDevice.h"

#include <QVector>
#include <QXmlStreamReader>
#include <memory>

typedef struct zip zip_t;

// A worksheet of an .xlsx workbook.  The shared strings and styles are read
// when the sheet is opened; the sheet itself is unzipped and parsed as rows
// are asked for, so a huge sheet is never held in memory.  Every part is
// parsed as it is unpacked, and limits keep a small file that unpacks to
// gigabytes from taking the memory and the afternoon: past one of them the
// file is refused with a message naming the limit.
class XlsxSheetSource : public SheetSource {
public:
    struct Limits {
        qint64 sheetBytes = qint64(256) << 20;  // the worksheet part, unpacked
        qint64 stringsBytes = qint64(64) << 20; // the shared strings part, unpacked
        qint64 otherBytes = qint64(16) << 20;   // workbook, relationships, styles
        qint64 strings = 1000000;               // shared strings
        qint64 cells = 5000000;                 // cells of the worksheet
    };
    // The limits in force; tests lower them.
    static Limits& limits();

    ~XlsxSheetSource() override;

    // The worksheet named sheetName (case does not matter, as in spreadsheet
    // applications); nullptr with *error set when it cannot be opened.
    static std::unique_ptr<XlsxSheetSource> open(const QString& path, const QString& sheetName,
                                                 QString* error);

    bool nextRow(qint64& line, QStringList& cells) override;

private:
    XlsxSheetSource() = default;
    bool load(const QString& path, const QString& sheetName);
    bool readToken();
    QString cellValue(const QString& type, int style, const QString& raw) const;

    zip_t* zip_ = nullptr;
    ZipEntryDevice sheet_;
    QString sheetPart_;
    QString sheetName_;
    qint64 cellCount_ = 0;
    bool sheetEnded_ = false;
    QXmlStreamReader xml_;
    QStringList sharedStrings_;
    QVector<bool> dateStyles_;
    bool date1904_ = false;
    qint64 lastRow_ = 0;
};
