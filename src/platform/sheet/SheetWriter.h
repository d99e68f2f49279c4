#pragma once

#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One .xlsx workbook with a single worksheet, written through libxlsxwriter in
// its constant-memory mode so that big lists need little memory.  Rows must be
// written top to bottom; merges and column widths are set before the rows they
// touch.  Nothing reaches the file before close().
class SheetWriter {
public:
    // Cell styles of the export layout.  Framed styles carry thin borders and
    // the 9-point font.
    enum class Style {
        None,         // spreadsheet default
        Title,        // "宋体" 16, bold, centred both ways
        Header,       // framed, bold, centred both ways
        Framed,       // framed
        FramedCentred // framed, centred across (序号 and "合计")
    };

    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;

    SheetWriter();
    ~SheetWriter();
    SheetWriter(const SheetWriter&) = delete;
    SheetWriter& operator=(const SheetWriter&) = delete;

    // Creates the file (so a folder that cannot be written fails now, not after
    // the rows) and starts the workbook.  False when the file cannot be created.
    bool open(const QString& path);
    bool isOpen() const { return workbook_ != nullptr; }

    void setDocumentTitle(const QString& title);
    void setColumnWidth(int column, double width);
    void setLandscape();
    // Raw header/footer code string ("&C...", "&N", "&P"); see footerText().
    void setFooter(const QString& codes);

    void merge(int row, int firstColumn, int lastColumn, const QString& text, Style style);
    void writeText(int row, int column, const QString& text, Style style);
    void writeNumber(int row, int column, double value, Style style);
    // Writes nothing for Style::None: an empty unformatted cell is no cell.
    void writeBlank(int row, int column, Style style);

    // Writes the file.  False (and no file left behind) when it could not be
    // written or a cell was refused.
    bool close();
    // Drops the workbook and removes the file created by open().
    void discard();
    // Why open() or close() failed, for the user.
    QString errorText() const { return error_; }

private:
    lxw_format* format(Style style);
    void note(int error);

    QString path_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* formats_[5] = {};
    bool failed_ = false;
    QByteArray tmpDir_;
    QByteArray docTitle_;
    QString error_;
};
