/*
 * Builds an outgoing entry window from its OutgoingKind row and turns its boxes into a save plan.
 * The constructor creates every box, registers it under its kind-table name and then lays the
 * boxes out by the kind's groups. value() resolves the names used by checks and header columns,
 * and plan() refills the persistent plan from them on each call. A warehouse change either clears
 * the lines or reads their stock again, and the first show may fill the lines from a request.
 */
#include "documents/OutgoingWindow.h"

#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "documents/RequestLoad.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

OutgoingWindow::OutgoingWindow(const OutgoingKind& kind, QWidget* parent)
    : EntryWindow(*kind.entry, parent), outgoing_(kind), plan_(*kind.entry) {
    // Boxes are registered in boxes_ under the same names that the groups, checks and header
    // columns use; a group naming an unregistered box gets a null widget.
    for (const OutgoingKind::Person& p : kind.persons) {
        QLineEdit* person = addPersonBox(p.target, p.department);
        addField(p.field, person);
        boxes_.insert(p.field, person);
    }
    // Supplier boxes exist only for kinds with a supplier mode, so in the other kinds value()
    // finds no MName box.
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
        HeaderRows rows;
        for (const OutgoingKind::Row& row : group.second) {
            QList<QPair<QString, QWidget*>> cells;
            for (const auto& cell : row)
                cells << qMakePair(cell.first, boxes_.value(cell.second));
            rows << cells;
        }
        addHeaderGroup(group.first, rows);
    }
    setHelp(kind.helpLine());
    // Connected after the list is created, so index changes made while the constructor runs don't
    // reach warehouseChanged.
    connect(warehouse, &QComboBox::currentIndexChanged, this, &OutgoingWindow::warehouseChanged);
}

// The warehouse sources are handled before the box lookup, because the warehouse box is a combo
// and would give empty text below.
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
        // The supplier ID counts only while a name is shown: clearing MName makes the source empty
        // even if a supplier was picked earlier.
        return name && !name->text().trimmed().isEmpty() ? supplierId() : QString();
    }
    // Any other name reads a line edit's text; date boxes, combos and unknown names give an empty
    // string.
    if (const auto* box = qobject_cast<const QLineEdit*>(boxes_.value(source)))
        return box->text();
    return QString();
}

SavePlan& OutgoingWindow::plan() {
    // plan_ outlives each call, so both lists are cleared first; otherwise every save attempt
    // would append duplicate checks and columns.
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
        // An empty ID becomes 0 through toLongLong, so with no supplier picked MID is written as
        // 0.
        plan_.headerValues << qMakePair(column.first, id ? QVariant(v.toLongLong()) : QVariant(v));
    }
    return plan_;
}

void OutgoingWindow::warehouseChanged() {
    // The loss kind empties all lines and shows them, with no stock read.
    if (outgoing_.emptyOnWarehouseChange) {
        lines().reset();
        showLines();
        return;
    }
    try {
        const QString sid = warehouseId(QStringLiteral("warehouse"));
        // rereadStock queries before writing any cell, so if the query throws, the lines keep
        // their old figures.
        const QList<int> missing = OutgoingLines::rereadStock(DM().db(), lines(), sid);
        showLines();
        // With no warehouse chosen every line is missing, so the warning is skipped; the lines are
        // shown first so that the zeros are visible behind the warning.
        if (missing.isEmpty() || sid.isEmpty())
            return;
        QStringList items;
        // One entry per missing line: its number, its code and its name.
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

void OutgoingWindow::showEvent(QShowEvent* event) {
    EntryWindow::showEvent(event);
    // Loads at most once per window, and only for kinds with a request link when a request number
    // is set.
    if (requestLoaded_ || theSQNum.isEmpty() || outgoing_.requestLink.isEmpty())
        return;
    // Set before loading, so a failed load is not tried again on the next show.
    requestLoaded_ = true;
    try {
        loadRequest();
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

void OutgoingWindow::loadRequest() {
    // What is still to be issued of each line, not what was asked for.
    const RequestLoad::Request request =
        RequestLoad::read(DM().db(), theSQNum, outgoing_.requestLink);
    // Header boxes are filled only when the request was found; the lines are filled either way,
    // from whatever the request holds.
    if (request.found) {
        // The requester is the person with a department: requisitioner, borrower.
        for (const OutgoingKind::Person& p : outgoing_.persons) {
            // The person with a department gets the requester, and the handler gets the request's
            // handler; any other person, such as the approver, is left as it is.
            if (p.department)
                putPerson(p.target, request.requester, request.department);
            else if (p.field == QLatin1String("handler"))
                putPerson(p.target, request.handler, QString());
        }
        remarkBox()->setText(request.remark);
    }
    // The stock figures belong to the warehouse chosen now; another one
    // chosen later reads them again.
    const QString sid = warehouseId(QStringLiteral("warehouse"));
    const EntryKind& k = kind();
    const QString days = RunDefaults::current().theGH;
    // Each loaded line also gets its item's stock in the chosen warehouse, or nothing when no
    // warehouse is chosen. Kinds with a days column also get the default borrow days. fill returns
    // how many request lines did not fit.
    const int left = RequestLoad::fill(lines(), request, [&](const RequestLoad::Line& line) {
        QHash<int, QString> cells;
        cells.insert(k.stockColumn,
                     sid.isEmpty() ? QString() : DM().myRetKCCount(sid, line.itemId));
        if (k.daysColumn >= 0)
            cells.insert(k.daysColumn, days);
        return cells;
    });
    showLines();
    // A request whose lines were all issued already loads nothing, so the user is told why the
    // grid stayed empty.
    if (request.lines.isEmpty() && request.doneLines > 0)
        prompt::info(this,
                     RequestLoad::nothingOutstandingText(theSQNum, outgoing_.requestLink));
    if (left > 0)
        prompt::warning(
            this, QStringLiteral("申请单中还有 %1 行物品没有载入：表格最多 99 行。").arg(left));
}
