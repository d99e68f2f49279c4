#pragma once

#include "documents/EntryLines.h"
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
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SavePlan;

// The entry window every document kind shares: header boxes, the 99-line
// grid with its keys, lookups and pickers, "保存" and "退出".  A kind's
// window adds its boxes, gives its save plan and its defaults.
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

    // Grid set-up: lines emptied, cursor on line 1, then the kind's defaults.
    void gridSetUp();
    // Enter in the grid: the item lookup of the current line.
    void myFindWP();
    // "保存".
    void BitBtn1Click();

    void putLine(const QHash<int, QString>& cells) override;
    void nextLine() override;
    void putSupplier(const SupplierChoice& supplier) override;
    void putPerson(const QString& target, const QString& name, const QString& department) override;

signals:
    // A document was saved, messaged, printed and the window reset.
    void documentSaved(const QString& number);

protected:
    EntryWindow(const EntryKind& kind, QWidget* parent);

    // Header building, in rows of label + box.
    QLineEdit* addPersonBox(const QString& target, bool withDepartment);
    QComboBox* addWarehouseList(const QString& field);
    // The supplier box and its four companions; mode is the picker's theMode.
    void addSupplierBoxes(const QString& mode);
    void addHeaderRow(const QList<QPair<QString, QWidget*>>& cells);
    // A group's title above the rows that follow.
    void addHeaderTitle(const QString& title);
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
    virtual QWidget* firstBox() const;
    virtual LookupContext lookupContext() const;

    // Shows the lines as they are now, the cursor on the current cell.
    void showLines();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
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
    QGridLayout* header_;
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
    bool loaded_ = false;
};
