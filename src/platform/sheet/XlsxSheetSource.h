#pragma once

#include "platform/sheet/SheetSource.h"

#include <QVector>
#include <QXmlStreamReader>
#include <memory>

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// A worksheet of an .xlsx workbook.  The shared strings and styles are read
// when the sheet is opened; the sheet itself is unzipped and parsed as rows
// are asked for, so a huge sheet is never held in memory.
class XlsxSheetSource : public SheetSource {
public:
    ~XlsxSheetSource() override;

    // The worksheet named sheetName (case does not matter, as in spreadsheet
    // applications); nullptr with *error set when it cannot be opened.
    static std::unique_ptr<XlsxSheetSource> open(const QString& path, const QString& sheetName,
                                                 QString* error);

    bool nextRow(int& line, QStringList& cells) override;

private:
    XlsxSheetSource() = default;
    bool load(const QString& path, const QString& sheetName);
    bool readToken();
    QString cellValue(const QString& type, int style, const QString& raw) const;

    zip_t* zip_ = nullptr;
    zip_file_t* file_ = nullptr;
    bool fileEnded_ = false;
    bool sheetEnded_ = false;
    QXmlStreamReader xml_;
    QStringList sharedStrings_;
    QVector<bool> dateStyles_;
    bool date1904_ = false;
    int lastRow_ = 0;
};
