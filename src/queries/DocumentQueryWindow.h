#pragma once

#include "queries/QueryKind.h"
#include "widgets/ListWindow.h"

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class RowSetModel;
class SortableGrid;

// The query window of a document kind: the filters, the header list (newest
// number first, within the user's warehouses where the kind says so), the
// lines of the document clicked, the totals of the listed documents' lines
// (purchase-in and return-out), and the pop-up menus that print, delete and correct.  The
// nine named windows are this window with their row of QueryKind.
class DocumentQueryWindow : public ListWindow {
    Q_OBJECT
public:
    explicit DocumentQueryWindow(const QueryKind& kind, QWidget* parent = nullptr);

    const QueryKind& queryKind() const { return kind_; }

    // Prints a document (the kind's print function); replaceable in tests.
    using Printer = std::function<void(QWidget*, const QString& table, const QString& number)>;
    static void setPrinter(Printer printer);
    // Opens an entry window (by class) for a request number and returns when
    // it closes: the request conversion.  False when it could not be opened.
    using Converter =
        std::function<bool(QWidget*, const QString& windowClass, const QString& requestNumber)>;
    static void setConverter(Converter converter);
    // Whether the user may open an entry window (its menu entry is granted).
    using EntryAccess = std::function<bool(QWidget* from, const QString& windowClass)>;
    static void setEntryAccess(EntryAccess access);

    SortableGrid* lineGrid() const { return lineGrid_; }
    RowSetModel* lineModel() const { return lineModel_; }
    QMenu* headerMenu() const { return headerMenu_; }
    QMenu* lineMenu() const { return lineMenu_; }
    QString selectedNumber() const { return selected_; }

    void myRef() override;
    void myMXRef(const QString& number);
    // A click on a header row: its number becomes the selected one.
    void DBGrid1CellClick(int row);

    // The menu commands (they do nothing without a right or a row).
    void P1Click();                           // print the header list's current row
    void D1Click();                           // delete the selected document
    void D2Click();                           // delete the current line
    void M1Click();                           // quantity
    void P2Click();                           // price
    void R1Click();                           // remark
    void A1Click();                           // borrow days
    void convert(const QString& windowClass); // request -> entry window

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFilters();
    // Fills the lookup boxes (once, when first shown).
    void buildMenus();
    int currentLine() const;
    QString lineText(const QString& column) const;
    qint64 lineId(const QString& column) const;
    // The status strip after a correction changed what it sums.
    void refreshTotals();

    const QueryKind& kind_;
    SortableGrid* lineGrid_;
    RowSetModel* lineModel_;
    QMenu* headerMenu_;
    QMenu* lineMenu_;
    LookupBoxes lookups_;
    bool loaded_ = false;
    QString selected_;
    bool headerShown_ = false;
    bool linesShown_ = false;
};
