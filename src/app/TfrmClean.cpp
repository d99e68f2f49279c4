/*
 * Dialog with one check box per DataClearing group that empties the ticked groups. The first
 * documentGroups groups go into a five-column grid in the 业务数据 box, and the rest go into one row
 * in the 基础数据 box. Clearing warns about and asks about each ticked box in turn, collects the
 * confirmed captions, and passes them to DataClearing::clear in one call. A DatabaseError keeps
 * the dialog open; success ends the program.
 */
#include "app/TfrmClean.h"

#include "data/DataClearing.h"
#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/DialogButtons.h"
#include "widgets/SlotGuard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The business groups come first, five to a row; the base data follow.
constexpr int documentGroups = 9;
} // namespace

TfrmClean::TfrmClean(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmClean"));
    setWindowTitle(QStringLiteral("数据清空"));
    auto* documents = new QGroupBox(QStringLiteral("业务数据"), this);
    auto* base = new QGroupBox(QStringLiteral("基础数据"), this);
    auto* documentGrid = new QGridLayout(documents);
    auto* baseRow = new QHBoxLayout(base);
    const QList<DataClearing::Group>& groups = DataClearing::groups();
    for (int i = 0; i < groups.size(); ++i) {
        // Example: group 7 goes to grid row 7/5 = 1, column 7%5 = 2; group 9 and later go to the
        // base row.
        auto* box = new QCheckBox(groups[i].caption, i < documentGroups ? documents : base);
        // The object name carries the group's index, matching its position in boxes_.
        box->setObjectName(QStringLiteral("box%1").arg(i));
        if (i < documentGroups)
            documentGrid->addWidget(box, i / 5, i % 5);
        else
            baseRow->addWidget(box);
        boxes_ << box;
    }
    baseRow->addStretch(1);

    QHBoxLayout* buttons =
        DialogButtons::row(this, QStringLiteral("清空"), QStringLiteral("clearButton"), &BitBtn1,
                           &BitBtn2, DialogButtons::Default::Action);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(documents);
    layout->addWidget(base);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn1Click(); }));
}

void TfrmClean::BitBtn1Click() {
    QStringList confirmed;
    // Boxes are asked about in group order. A declined box is simply left out, and groups are
    // named to DataClearing by caption, not by index.
    for (QCheckBox* box : std::as_const(boxes_)) {
        if (!box->isChecked())
            continue;
        prompt::info(this, QStringLiteral("您正在清空 全部 ") + box->text() +
                               QStringLiteral(" 数据，请谨慎操作！"));
        if (prompt::question(this, QStringLiteral("确认要清空吗？该清空将不可恢复！"),
                             QStringLiteral("清空"), false))
            confirmed << box->text();
    }
    try {
        // Runs even when nothing was confirmed, passing an empty list.
        DataClearing::clear(DM().db(), confirmed);
    } catch (const DatabaseError& e) {
        // Nothing was emptied: the dialog stays for another try.
        prompt::error(this, QStringLiteral("数据清空失败，没有清空任何数据。\n") + e.message());
        return;
    }
    prompt::info(this, QStringLiteral("数据清空成功，请重新打开软件！"));
    accept();
    // Everything read at the start may name what is gone: the program ends.
    QCoreApplication::exit(0);
}
