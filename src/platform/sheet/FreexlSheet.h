#pragma once

#include "platform/sheet/SheetSource.h"

#include <memory>

// A worksheet of an .xls (BIFF) workbook, read through libfreexl.  The library
// holds the workbook's cells; rows are turned into text one at a time.
class XlsSheetSource : public SheetSource {
public:
    ~XlsSheetSource() override;

    // The worksheet named sheetName (case does not matter); nullptr with
    // *error set when it cannot be opened.
    static std::unique_ptr<XlsSheetSource> open(const QString& path, const QString& sheetName,
                                                QString* error);

    bool nextRow(int& line, QStringList& cells) override;

private:
    XlsSheetSource() = default;
    bool load(const QString& path, const QString& sheetName);

    const void* handle_ = nullptr;
    unsigned rows_ = 0;
    unsigned short columns_ = 0;
    unsigned next_ = 0;
};
