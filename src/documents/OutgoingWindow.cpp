#include "documents/OutgoingWindow.h"

#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

OutgoingWindow::OutgoingWindow(const OutgoingKind& kind, QWidget* parent)
    : EntryWindow(*kind.entry, parent), outgoing_(kind), plan_(*kind.entry) {
    for (const OutgoingKind::Person& p : kind.persons) {
        QLineEdit* person = addPersonBox(p.target, p.department);
        addField(p.field, person);
        boxes_.insert(p.field, person);
    }
    if (!kind.supplierMode.isEmpty()) {
        addSupplierBoxes(kind.supplierMode);
        for (const char* field : {"MName", "MPhone", "MProson", "MAddress", "MRemark"})
            boxes_.insert(QLatin1String(field), supplierBox(QLatin1String(field)));
        boxes_.insert(QStringLiteral("supplierHint"), supplierHint());
    }
    QComboBox* warehouse = addWarehouseList(QStringLiteral("warehouse"));
    boxes_.insert(QStringLiteral("warehouse"), warehouse);
    boxes_.insert(QStringLiteral("date"), dateBox());
    boxes_.insert(QStringLiteral("remark"), remarkBox());

    for (const auto& group : kind.groups) {
        addHeaderTitle(group.first);
        for (const OutgoingKind::Row& row : group.second) {
            QList<QPair<QString, QWidget*>> cells;
            for (const auto& cell : row)
                cells << qMakePair(cell.first, boxes_.value(cell.second));
            addHeaderRow(cells);
        }
    }
    setHelp(kind.helpLine());
    connect(warehouse, &QComboBox::currentIndexChanged, this, &OutgoingWindow::warehouseChanged);
}

QWidget* OutgoingWindow::firstBox() const {
    return boxes_.value(outgoing_.firstBox);
}

QString OutgoingWindow::value(const QString& source) const {
    const QString warehouse = QStringLiteral("warehouse");
    if (source == warehouse)
        return warehouseId(warehouse);
    if (source == QLatin1String("warehouseName"))
        return warehouseName(warehouse);
    if (source == QLatin1String("department"))
        return department();
    if (source == QLatin1String("supplier")) {
        const QLineEdit* name = supplierBox(QStringLiteral("MName"));
        return name && !name->text().trimmed().isEmpty() ? supplierId() : QString();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(boxes_.value(source)))
        return box->text();
    return QString();
}

SavePlan& OutgoingWindow::plan() {
    plan_.required.clear();
    for (const OutgoingKind::Check& c : outgoing_.checks)
        plan_.required << StockDocumentPlan::Required{value(c.source), c.message, c.field};
    plan_.warehouseId = value(QStringLiteral("warehouse"));
    plan_.documentDate = documentDate();
    plan_.remark = remarkBox()->text();
    plan_.requestLink = outgoing_.requestLink;
    plan_.headerValues.clear();
    for (const auto& column : outgoing_.headerColumns) {
        const QString v = value(column.second);
        // References are numbers; names and people are text.
        const bool id = column.second == QLatin1String("warehouse") ||
                        column.second == QLatin1String("supplier");
        plan_.headerValues << qMakePair(column.first, id ? QVariant(v.toLongLong()) : QVariant(v));
    }
    return plan_;
}

void OutgoingWindow::warehouseChanged() {
    if (outgoing_.emptyOnWarehouseChange) {
        lines().reset();
        showLines();
        return;
    }
    try {
        const QString sid = warehouseId(QStringLiteral("warehouse"));
        const QList<int> missing = OutgoingLines::rereadStock(DM().db(), lines(), sid);
        showLines();
        if (missing.isEmpty() || sid.isEmpty())
            return;
        QStringList items;
        for (int row : missing)
            items << QStringLiteral("第%1行 %2 %3")
                         .arg(row)
                         .arg(lines().cell(row, EntryLines::Code),
                              lines().cell(row, EntryLines::Name));
        prompt::warning(this, QStringLiteral("以下物品在 %1 中没有库存：\n%2")
                                  .arg(warehouseName(QStringLiteral("warehouse")),
                                       items.join(QLatin1Char('\n'))));
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}
