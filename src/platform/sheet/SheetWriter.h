#pragma once

#include <QString>
#include <memory>

// One .xlsx workbook with a single worksheet, in little memory however long
// the list: each finished row is compressed at once into a temporary file,
// and close() puts the package together.  Rows must be written top to
// bottom (cells of one row in any order); merges and column widths are set
// before the rows they touch.  Nothing reaches the file before close().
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
    bool isOpen() const { return book_ != nullptr; }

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
    struct Book;
    // Moves to the cell's row (finishing the previous one) and opens the
    // cell with its style; the cell's buffer, or nullptr (and the export
    // marked failed) when the cell cannot be written.
    QByteArray* startCell(int row, int column, Style style);
    void addCell(int column);
    void finishRow();
    void fail() { failed_ = true; }

    QString path_;
    std::unique_ptr<Book> book_;
    bool failed_ = false;
    QString error_;
};
