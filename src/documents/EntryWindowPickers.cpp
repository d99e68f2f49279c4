// The entry window's pickers and dialogs, and what they write back.
#include "documents/EntryWindow.h"

#include "catalogue/Article.h"
#include "catalogue/ArticleBoxes.h"
#include "catalogue/TfrmA_In.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "documents/EntryGrid.h"
#include "documents/PickerQueries.h"
#include "documents/TfrmFind.h"
#include "documents/TfrmFindArticle4.h"
#include "documents/TfrmFindArticle6.h"
#include "documents/TfrmFindArticle7.h"
#include "documents/TfrmFindProson.h"
#include "platform/Prompt.h"

#include <QLineEdit>

// The window itself is passed to each picker as its receiver; exec blocks until the picker closes.
void EntryWindow::showPicker(const LookupOutcome& out, const LookupContext& ctx) {
    switch (kind_.lookup) {
    case LookupKind::Catalogue: {
        TfrmFindArticle6 picker(kind_.pickerMode, *this, this);
        picker.setRows(out.rows);
        picker.exec();
        break;
    }
    case LookupKind::Stock: {
        TfrmFindArticle7 picker(kind_.pickerMode, *this, this);
        picker.setWindowTitle(ctx.warehouseName + QStringLiteral(" 物品 查找"));
        picker.borrowDays = ctx.borrowDays;
        picker.setRows(out.rows);
        picker.exec();
        break;
    }
    case LookupKind::OpenLines: {
        TfrmFindArticle4 picker(*this, this);
        picker.setWindowTitle(ctx.returner + QStringLiteral(" 借用 物品 查找"));
        picker.returner = ctx.returner;
        picker.search = out.search;
        // The items already on the document go to the picker as theExclude, alongside the search
        // text.
        picker.theExclude = lines_.itemIds();
        picker.setRows(out.rows);
        picker.exec();
        break;
    }
    }
}

void EntryWindow::quickCreate(const QString& code) {
    // The code typed in the grid prefills the new item's number box.
    TfrmA_In dialog(this);
    dialog.theFrom = kind_.quickCreateFrom;
    dialog.boxes()->edit(QStringLiteral("theNum"))->setText(code);
    connect(&dialog, &TfrmA_In::created, this, [this](const Article& article) {
        // Cells go to columns 1 to n in order, and the last cell also into the kind's item column;
        // example: four cells fill columns 1 to 4 and the fourth is also the line's item ID.
        const QStringList cells = article.lineCells();
        QHash<int, QString> line;
        for (int i = 0; i < cells.size(); ++i)
            line.insert(i + 1, cells[i]);
        line.insert(kind_.itemColumn, cells.last());
        putLine(line);
        // The new item is known: on to its figures, as after a lookup.
        lines_.setCurrent(lines_.row(), lines_.figureColumn());
    });
    dialog.exec();
}

void EntryWindow::putLine(const QHash<int, QString>& cells) {
    // Another item in place of the line's own (F3 on a filled line): none
    // of the old line's references stay.
    const int row = lines_.row();
    const QString item = cells.value(kind_.itemColumn);
    // The line is emptied only when the incoming cells carry an item ID different from the line's;
    // the same item, or no ID, is written over what the line already holds.
    if (lines_.hasItem(row) && !item.isEmpty() && item != lines_.itemId(row))
        lines_.clearLine(row);
    lines_.fill(row, cells);
    showLines();
}

void EntryWindow::nextLine() {
    // On the last line the cursor stays; otherwise it keeps its column one line down.
    if (lines_.row() < EntryLines::lastLine)
        lines_.setCurrent(lines_.row() + 1, lines_.column());
    showLines();
}

void EntryWindow::putSupplier(const SupplierChoice& s) {
    // Precondition: all five supplier boxes exist, since QHash::value gives nullptr for a key
    // never added.
    suppliers_.value(QStringLiteral("MName"))->setText(s.name);
    suppliers_.value(QStringLiteral("MPhone"))->setText(s.phone);
    suppliers_.value(QStringLiteral("MProson"))->setText(s.contact);
    suppliers_.value(QStringLiteral("MAddress"))->setText(s.address);
    suppliers_.value(QStringLiteral("MRemark"))->setText(s.remark);
    supplierId_ = s.id;
    grid_->setFocus();
}

void EntryWindow::putPerson(const QString& target, const QString& name, const QString& department) {
    // A target without a box still sets personTaken_; the department is kept only for targets
    // added with a department.
    if (QLineEdit* box = persons_.value(target))
        box->setText(name);
    if (departmentTargets_.contains(target))
        department_ = department;
    personTaken_ = true;
}

void EntryWindow::openPersonPicker(QLineEdit* box) {
    try {
        TfrmFindProson picker(*this, this);
        picker.theTarget = persons_.key(box);
        picker.theSearch = box->text();
        picker.myRef();
        // Reset just before exec, so only a person written during this picker's run moves the
        // focus on.
        personTaken_ = false;
        picker.exec();
        // A person taken: on to what is still to fill.
        if (personTaken_)
            nextToFill(box)->setFocus();
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

void EntryWindow::openSupplierPicker() {
    try {
        TfrmFind picker(supplierMode_, *this, this);
        // The picker opens with the suppliers matching what the supplier name box holds now.
        picker.setRows(
            PickerQueries::suppliers(DM().db(), suppliers_.value(QStringLiteral("MName"))->text()));
        picker.exec();
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}
