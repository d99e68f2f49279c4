#include "documents/TfrmFindArticle4.h"

#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "documents/PickerQueries.h"
#include "platform/Prompt.h"
#include "widgets/RowSetModel.h"

#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmFindArticle4::TfrmFindArticle4(LineReceiver& receiver, QWidget* parent)
    : LinePicker(QStringLiteral("TfrmFindArticle4"), QStringLiteral("借用 物品 查找"),
                 QSize(1000, 340), receiver, parent),
      requisition_(new QRadioButton(QStringLiteral("领用物品"), this)),
      borrow_(new QRadioButton(QStringLiteral("借用物品"), this)) {
    auto* strip = new QHBoxLayout;
    requisition_->setObjectName(QStringLiteral("RadioButton1"));
    borrow_->setObjectName(QStringLiteral("RadioButton2"));
    borrow_->setChecked(true);
    strip->addWidget(requisition_);
    strip->addWidget(borrow_);
    strip->addStretch();
    layout()->insertLayout(0, strip);
    // Set before any rows arrive: the opener hands over the first list
    // itself, and the grid applies widths and hidden columns by name to
    // every list it is given.
    setColumns({{"物品编码", 100},
                {"物品分类", 100},
                {"物品名称", 170},
                {"规格型号", 100},
                {"单位", 60},
                {"单价", 60},
                {"借用数量", 60},
                {"领用数量", 60},
                {"已归还数", 60},
                {"仓库名称", 80}},
               {"AID", "SID", "SYCount", "ID"});
    connect(requisition_, &QRadioButton::clicked, this, &TfrmFindArticle4::radioClicked);
    connect(borrow_, &QRadioButton::clicked, this, &TfrmFindArticle4::radioClicked);
}

QString TfrmFindArticle4::sourceTable() const {
    return requisition_->isChecked() ? PickerQueries::requisitionLines : PickerQueries::borrowLines;
}

void TfrmFindArticle4::myRef() {
    setRows(PickerQueries::openLines(DM().db(), sourceTable(), returner, search, theExclude));
}

void TfrmFindArticle4::radioClicked() {
    try {
        myRef();
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

QHash<int, QString> TfrmFindArticle4::cells(int row) const {
    return PickerQueries::openLineCells(model()->rowSet(), row, sourceTable());
}
