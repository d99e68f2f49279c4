/*
 * Shows a dialog that lists the items or persons not used on any undeleted document of one header
 * table, optionally within a date range. itemsFilter or personsFilter build the NOT IN condition
 * that goes into filter_. statement() appends that condition to the fixed SELECT, whose WHERE
 * (ID>0) lets it begin with AND. On the first show myRef runs the query and fills the grid and
 * count. exportList writes the loaded rows to a plain sheet and opens it.
 */
#include "reports/StatisticsDrillDown.h"

#include "data/TfrmDM.h"
#include "platform/sheet/SheetLauncher.h"
#include "widgets/RowSetModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString itemsSql = QStringLiteral(
    "SELECT theNum AS 物品编码, AType AS 物品分类, AName AS 物品名称, AStandard AS 规格型号, "
    "AUnit AS 单位, APrice AS 单价, Remark AS 备注 FROM UArticle WHERE (ID>0) ");
const QString personsSql = QStringLiteral(
    "SELECT DName AS 部门名称, PName AS 人员姓名, theJob AS 职务, thePhone AS 联系方式, "
    "theIDCard AS 身份证号, theAddress AS 住址, Remark AS 备注 FROM SPerson WHERE (ID>0) ");

// The range is added only when from is given, and to is bound in the same step. Its two values
// follow whatever parameters the condition already holds.
void addDates(SqlCondition& c, const QString& from, const QString& to) {
    if (!from.isEmpty())
        c.add(QStringLiteral(" AND (myDate>=?) AND (myDate<=?)"), {from, to});
}
} // namespace

StatisticsDrillDown::StatisticsDrillDown(Subject subject, QWidget* parent)
    : QDialog(parent), subject_(subject) {
    // The object name depends only on the subject: TfrmW_A for items, TfrmW_P for persons.
    setObjectName(subject == Subject::Items ? QStringLiteral("TfrmW_A")
                                            : QStringLiteral("TfrmW_P"));
    setSizeGripEnabled(true);
    resize(760, 460);
    model_ = new RowSetModel(this);
    grid_ = new SortableGrid(this);
    grid_->setObjectName(QStringLiteral("drillGrid"));
    grid_->setRowSetModel(model_);
    grid_->setTitleSort(true);
    count_ = new QLabel(QStringLiteral("数量："), this);
    count_->setObjectName(QStringLiteral("countLabel"));
    export_ = new QPushButton(QStringLiteral("Excel"), this);
    export_->setObjectName(QStringLiteral("exportButton"));
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("exitButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(count_, 1);
    row->addWidget(export_);
    row->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(row);
    connect(export_, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { exportList(); }));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

SqlCondition StatisticsDrillDown::itemsFilter(const QString& header, const QString& from,
                                              const QString& to) {
    // The line table is named after the header, with _Bill appended: for example "CG" gives
    // "CG_Bill".
    const QString l = header + QStringLiteral("_Bill");
    SqlCondition c;
    // AID IS NOT NULL: one line without an item must not empty the list.
    c.add(QStringLiteral(" AND (ID NOT IN (SELECT AID FROM %1 INNER JOIN %2 ON %1.theNum = "
                         "%2.theNum WHERE (%2.theDel = 0) AND (%1.theDel = 0) "
                         "AND (AID IS NOT NULL)")
              .arg(header, l));
    addDates(c, from, to);
    c.add(QStringLiteral("))"));
    return c;
}

SqlCondition StatisticsDrillDown::personsFilter(const QString& header, const QString& from,
                                                const QString& to) {
    SqlCondition c;
    // Persons are matched by name, against theLYPro on undeleted headers only.
    c.add(QStringLiteral(" AND (PName NOT IN (SELECT theLYPro FROM %1 WHERE (theDel = 0) "
                         "AND (theLYPro IS NOT NULL)")
              .arg(header));
    addDates(c, from, to);
    c.add(QStringLiteral("))"));
    return c;
}

QString StatisticsDrillDown::statement() const {
    // The SELECT and the filter are joined as text, while the values stay in filter_.params for
    // the ? placeholders.
    return (subject_ == Subject::Items ? itemsSql : personsSql) + filter_.text;
}

void StatisticsDrillDown::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        // The query runs at the first show, not in the constructor, so it uses whatever filter_
        // holds by then. Later shows do not reload.
        SlotGuard::run(this, [this] { myRef(); });
    }
}

void StatisticsDrillDown::myRef() {
    model_->setRowSet(DM().db().query(statement(), filter_.params));
    if (subject_ == Subject::Items) {
        grid_->setColumnWidthByName(QStringLiteral("单价"), 80);
        grid_->setColumnWidthByName(QStringLiteral("备注"), 100);
    } else {
        grid_->setColumnWidthByName(QStringLiteral("联系方式"), 160);
        grid_->setColumnWidthByName(QStringLiteral("住址"), 160);
        grid_->setColumnWidthByName(QStringLiteral("备注"), 100);
    }
    // The count shows the number of rows loaded, one per item or person listed.
    count_->setText(QStringLiteral("数量：%1").arg(model_->rowSet().count()));
}

QString StatisticsDrillDown::exportList(const QString& path) {
    SheetLayout layout;
    // The export writes all loaded columns, with every cell taken as the grid's text.
    layout.plain = true;
    layout.title = subject_ == Subject::Items ? QStringLiteral("物品信息")
                                              : QStringLiteral("人员信息");
    const RowSet& rows = model_->rowSet();
    for (const QString& c : rows.columns())
        layout.columns << SheetColumn{c};
    QList<QVariantList> out;
    for (int r = 0; r < rows.count(); ++r) {
        QVariantList row;
        for (int c = 0; c < rows.columns().size(); ++c)
            row << rows.text(r, c);
        out << row;
    }
    return SheetLauncher::exportAndOpen(this, layout, out, path);
}
