#pragma once

#include "platform/sheet/SheetSource.h"

#include <memory>

// A worksheet of an .xls (BIFF) workbook, read through libfreexl.  The library
// holds the workbook's cells; rows are turned into text one at a time.
//
// The library is not trusted with the program's memory: only the helper
// program lansui-xls uses this class, and XlsSheetSource runs that helper.
class FreexlSheet : public SheetSource {
public:
    ~FreexlSheet() override;

    // The worksheet named sheetName (case does not matter); nullptr with
    // *error set when it cannot be opened.
    static std::unique_ptr<FreexlSheet> open(const QString& path, const QString& sheetName,
                                             QString* error);

    bool nextRow(int& line, SheetCells& cells) override;
    // The sheet's place among the workbook's sheets, from 0.
    int sheetIndex() const { return index_; }

private:
    FreexlSheet() = default;
    bool load(const QString& path, const QString& sheetName);

    const void* handle_ = nullptr;
    unsigned rows_ = 0;
    unsigned short columns_ = 0;
    unsigned next_ = 0;
    int index_ = -1;
};
