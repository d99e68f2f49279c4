#pragma once

#include "documents/EntryLines.h"
#include "documents/HeaderGroup.h"
#include "documents/ItemLookup.h"
#include "documents/PickReceivers.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <functional>

class EntryGrid;
class EntryGridModel;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SavePlan;

// The entry window every document kind shares: header boxes, the 99-line
// grid with its keys, lookups and pickers, "保存" and "退出".  A kind's
// window adds its boxes, gives its save plan and its defaults.
//
// Keys: Ctrl+S saves, Ctrl+P prints the document saved last, F3 offers the
// item picker for the current line, Delete empties the current line,
// Ctrl+Up/Down go to the line above or below.  Closing in any way with
// something typed asks whether to save it first.
class EntryWindow : public QDialog,
                    public LineReceiver,
                    public SupplierReceiver,
                    public PersonReceiver {
    Q_OBJECT
public:
    // Prints a saved document (the kind's print function).
    using Printer = std::function<void(QWidget*, const DocumentKind&, const QString& number)>;
    static void setPrinter(Printer printer);
    // Shows an item's picture: caption and file.  Until one is set, the
    // grid's "查看图片" entry stays disabled.
    using PictureViewer = std::function<void(QWidget*, const QString&, const QString&)>;
    static void setPictureViewer(PictureViewer viewer);

    ~EntryWindow() override;

    const EntryKind& kind() const { return kind_; }
    EntryLines& lines() { return lines_; }
    EntryGrid* grid() const { return grid_; }
    QDateEdit* dateBox() const { return date_; }
    QLineEdit* remarkBox() const { return remark_; }
    QLineEdit* personBox(const QString& target) const { return persons_.value(target); }
    QComboBox* warehouseList(const QString& field) const { return warehouses_.value(field); }
    QLineEdit* supplierBox(const QString& field) const { return suppliers_.value(field); }
    // The caption beside the supplier box (nullptr without supplier boxes).
    QLabel* supplierHint() const { return supplierHint_; }
    QString supplierId() const { return supplierId_; }
    QString department() const { return department_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    // The number of the document saved last in this window; empty before.
    QString lastSaved() const { return lastSaved_; }
    // Whether lines or header boxes hold something not saved.
    bool hasUnsavedInput() const;

    // The size an entry window opens at on a screen with this free area,
    // unless it was given another one before.
    static QSize openSize(const QRect& available);

    // Grid set-up: lines emptied, cursor on line 1, then the kind's defaults.
    void gridSetUp();
    // Enter in the grid: the item lookup of the current line.
    void myFindWP();
    // "保存".
    void BitBtn1Click();
    // F3: the item picker for the current line, whatever was typed.
    void chooseItem();
    // Ctrl+P: prints the document saved last.
    void printLast();
    // Esc, "退出", the window's close button: asks first when something
    // typed is not saved.
    void reject() override;

    void putLine(const QHash<int, QString>& cells) override;
    void nextLine() override;
    void putSupplier(const SupplierChoice& supplier) override;
    void putPerson(const QString& target, const QString& name, const QString& department) override;

signals:
    // A document was saved, messaged, printed and the window reset.
    void documentSaved(const QString& number);

protected:
    EntryWindow(const EntryKind& kind, QWidget* parent);

    // Header boxes.
    QLineEdit* addPersonBox(const QString& target, bool withDepartment);
    QComboBox* addWarehouseList(const QString& field);
    // The supplier box and its four companions; mode is the picker's theMode.
    void addSupplierBoxes(const QString& mode);
    // A titled group of header boxes.  Groups stand side by side above the
    // grid in the order added, which is also the order Tab walks them
    // (each row left to right), before the grid, "保存" and "退出".
    void addHeaderGroup(const QString& title, const HeaderRows& rows);
    // The first help line ("温馨提示：...").
    void setHelp(const QString& text);
    // A box a refusal may name.
    void addField(const QString& field, QWidget* box);

    QString documentDate() const;
    QString warehouseId(const QString& field) const;
    QString warehouseName(const QString& field) const;
    void setWarehouse(const QString& field, const QString& id);

    // What the kind gives.
    virtual SavePlan& plan() = 0;
    // The kind's defaults from the settings row into their boxes.
    virtual void applyDefaults();
    virtual void clearHeader();
    virtual LookupContext lookupContext() const;

    // Shows the lines as they are now, the cursor on the current cell.
    void showLines();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void lookUp(ItemLookup::Mode mode);
    void buildKeys();
    // Runs the save; true when the document was saved.
    bool save();
    // What the header boxes hold, to tell typed input from the defaults.
    QStringList headerState() const;
    // The first header box after `after` (nullptr: from the start) that a
    // clerk still has to fill, or the grid when none is left.
    QWidget* nextToFill(QWidget* after) const;
    void clearCurrentLine();
    void stepLine(int step);
    // Enter in the count of a stock-taking kind: false, with a message,
    // when the count is more than the stock shown.
    bool countFitsStock();
    void fitColumns();
    void gridTyped(QChar ch);
    void gridReleased();
    void focusField(const QString& field, int row);
    void openPersonPicker(QLineEdit* box);
    void openSupplierPicker();
    void showPicker(const LookupOutcome& out, const LookupContext& ctx);
    void quickCreate(const QString& code);
    void viewPicture();
    void saved(const QString& number);

    const EntryKind& kind_;
    EntryLines lines_;
    EntryGridModel* model_;
    EntryGrid* grid_;
    QHBoxLayout* header_;
    QList<QWidget*> headerChain_; // the header boxes in Tab order
    QLabel* help_;
    QDateEdit* date_;
    QLineEdit* remark_;
    QPushButton* saveButton_;
    QPushButton* exitButton_;
    QHash<QString, QLineEdit*> persons_; // by theTarget
    QSet<QString> departmentTargets_;
    QHash<QString, QComboBox*> warehouses_;
    QHash<QString, QLineEdit*> suppliers_;
    QHash<QString, QWidget*> fields_;
    QLabel* supplierHint_ = nullptr;
    QString supplierMode_;
    QString supplierId_;
    QString department_;
    QString lastSaved_;
    QStringList cleanHeader_; // headerState() after the last set-up
    QList<int> widths_;       // the columns' widths after a set-up
    bool personTaken_ = false; // the person picker wrote a person
    bool loaded_ = false;
};
