#include "queries/DocumentForms.h"

#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreview.h"
#include "queries/PrintFormKind.h"

#include <stdexcept>

namespace {

constexpr double rowHeight = 5; // every field, column title, line and total row

ReportTable toTable(const RowSet& rows) {
    ReportTable t(rows.columns());
    for (int r = 0; r < rows.count(); ++r) {
        QVariantList values;
        for (int c = 0; c < rows.columns().size(); ++c)
            values.append(rows.value(r, c));
        t.addRow(values);
    }
    return t;
}

const PrintFormKind& kindOf(const QString& table) {
    const PrintFormKind* kind = PrintFormKind::find(table);
    if (!kind)
        throw std::invalid_argument("not a document table: " + table.toStdString());
    return *kind;
}

void addFields(ReportBand& band, const QList<PrintField>& fields, const QString& name) {
    for (const PrintField& f : fields)
        band.addText({f.left, f.row, f.width, rowHeight}, f.text)
            .setAlign(f.align, VAlign::Centre)
            .setName(name);
}

// The first footer row: "合计" under 序号, the sums under their columns, and
// the columns between them merged into empty cells; 备注 stays a cell of its own.
void addTotalRow(ReportBand& band, const QList<PrintColumn>& columns) {
    const int n = int(columns.size());
    int i = 0;
    while (i < n) {
        int last = i;
        if (i > 0 && !columns[i].total)
            while (last + 1 < n - 1 && !columns[last + 1].total)
                ++last;
        const PrintColumn& c = columns[i];
        const double width = columns[last].left + columns[last].width - c.left;
        ReportSides sides = LeftSide | BottomSide;
        if (last == n - 1)
            sides |= RightSide;
        ReportItem& cell = band.addText({c.left, 0, width, rowHeight}, QString());
        cell.setFrame(sides).setAlign(HAlign::Right, VAlign::Centre);
        if (i == 0) {
            cell.text = QStringLiteral("合计");
            cell.setAlign(HAlign::Centre, VAlign::Centre).setName(QStringLiteral("合计"));
        } else if (c.total) {
            cell.text = QStringLiteral("[SUM(%1)]").arg(c.field);
            cell.setFormat(c.format).setName(QStringLiteral("合计") + c.title);
        }
        i = last + 1;
    }
}

ReportDesign buildForm(const PrintFormKind& kind, const ReportTable& unit, const ReportTable& title,
                       const ReportTable& header, const ReportTable& lines) {
    ReportDesign d;
    d.name = QStringLiteral("%1 %2").arg(title.value(0, QStringLiteral("theName")).toString(),
                                         header.value(0, QStringLiteral("theNum")).toString());
    d.setSource(QStringLiteral("unit"), unit);
    d.setSource(QStringLiteral("title"), title);
    d.setSource(QStringLiteral("header"), header);
    d.setSource(QStringLiteral("lines"), lines);
    d.variables[QStringLiteral("PrintTime")] =
        Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));

    ReportBand& top = d.addPageHeader(kind.pageHeaderHeight());
    top.addText({0, kind.titleTop, d.printableWidth(), 7},
                QStringLiteral("[unit.UName][title.theName]"))
        .setFont(QStringLiteral("Arial"), 16, true)
        .setAlign(HAlign::Centre, VAlign::Centre)
        .setName(QStringLiteral("title"));
    addFields(top, kind.header, QStringLiteral("header"));

    ReportBand& line = d.addData(QStringLiteral("lines"), rowHeight);
    for (const PrintColumn& c : kind.columns) {
        top.addText({c.left, kind.columnRow, c.width, rowHeight}, c.title)
            .setAlign(HAlign::Centre, VAlign::Centre)
            .setFrame(AllSides)
            .setName(QStringLiteral("columnTitle"));
        line.addText({c.left, 0, c.width, rowHeight}, QLatin1Char('[') + c.field + QLatin1Char(']'))
            .setAlign(c.align, VAlign::Centre)
            .setFormat(c.format)
            .setFrame(LeftSide | RightSide | BottomSide)
            .setName(c.title);
    }

    ReportBand& bottom = d.addFooter(kind.footerHeight);
    addTotalRow(bottom, kind.columns);
    addFields(bottom, kind.footer, QStringLiteral("footer"));
    return d;
}

} // namespace

ReportTable DocumentForms::PrintUnit() {
    return toTable(DM().db().query(QStringLiteral("SELECT * FROM SUnit")));
}

ReportTable DocumentForms::PrintDJ(const QString& table) {
    return toTable(DM().db().query(QStringLiteral("SELECT * FROM SDJ WHERE (theT = ?)"), {table}));
}

QStringList DocumentForms::kinds() {
    QStringList out;
    for (const PrintFormKind& k : PrintFormKind::all())
        out << k.table;
    return out;
}

bool DocumentForms::isKind(const QString& table) {
    return PrintFormKind::find(table) != nullptr;
}

ReportDesign DocumentForms::design(const QString& table, const QString& number) {
    const PrintFormKind& kind = kindOf(table);
    Database& db = DM().db();
    const ReportTable header = toTable(db.query(kind.headerSql, {number}));
    ReportTable lines = toTable(db.query(kind.lineSql, {number}));
    if (!kind.amountPrice.isEmpty()) {
        const int price = lines.column(kind.amountPrice);
        const int count = lines.column(QStringLiteral("theCount"));
        lines.addColumn(QStringLiteral("theSum"), [&](int row) -> QVariant {
            const QVariant p = lines.value(row, price);
            const QVariant q = lines.value(row, count);
            if (p.isNull() || q.isNull())
                return QVariant();
            return p.toDouble() * q.toDouble();
        });
    }
    return buildForm(kind, PrintUnit(), PrintDJ(table), header, lines);
}

ReportDocument DocumentForms::document(const QString& table, const QString& number) {
    return ReportLayout::build(design(table, number));
}

ReportDesign DocumentForms::labelDesign(const SqlCondition& condition) {
    ReportDesign d;
    d.name = QStringLiteral("物品标签");
    d.pageSize = QSizeF(60, 30);
    d.margins = QMarginsF(2, 2, 0, 0);
    d.setSource(QStringLiteral("items"),
                toTable(DM().db().query(QStringLiteral("SELECT * FROM UArticle WHERE (ID>0) ") +
                                            condition.text,
                                        condition.params)));
    // One label fills the page's 28 mm, so each item gets a page of its own.
    ReportBand& label = d.addData(QStringLiteral("items"), 28);
    label.addText({0, 0, 56, rowHeight}, QStringLiteral("名称：[AName]")).setName("name");
    label.addText({0, 5, 28, rowHeight}, QStringLiteral("分类：[AType]")).setName("type");
    label.addText({28, 5, 28, rowHeight}, QStringLiteral("单位：[AUnit]")).setName("unit");
    label.addText({0, 10, 28, rowHeight}, QStringLiteral("规格：[AStandard]")).setName("standard");
    label.addText({28, 10, 28, rowHeight}, QStringLiteral("单价：[APrice]"))
        .setFormat(NumberFormat::Money)
        .setName("price");
    label.addBarcode({0, 15, 34, 12}, QStringLiteral("[theNum]"), 2.0, true).setName("code");
    return d;
}

void DocumentForms::print(const QString& table, const QString& number, QWidget* parent) {
    ReportPreview::show(document(table, number), parent);
}

void DocumentForms::PrintSQ(const QString& number, QWidget* parent) {
    print(QStringLiteral("USQ"), number, parent);
}
void DocumentForms::PrintIn_CG(const QString& number, QWidget* parent) {
    print(QStringLiteral("UIn_CG"), number, parent);
}
void DocumentForms::PrintOut_TH(const QString& number, QWidget* parent) {
    print(QStringLiteral("UOut_TH"), number, parent);
}
void DocumentForms::PrintOut_LY(const QString& number, QWidget* parent) {
    print(QStringLiteral("UOut_LY"), number, parent);
}
void DocumentForms::PrintOut_JC(const QString& number, QWidget* parent) {
    print(QStringLiteral("UOut_JC"), number, parent);
}
void DocumentForms::PrintIn_GH(const QString& number, QWidget* parent) {
    print(QStringLiteral("UIn_GH"), number, parent);
}
void DocumentForms::PrintDB(const QString& number, QWidget* parent) {
    print(QStringLiteral("UDB"), number, parent);
}
void DocumentForms::PrintOut_BS(const QString& number, QWidget* parent) {
    print(QStringLiteral("UOut_BS"), number, parent);
}
void DocumentForms::PrintIn_BY(const QString& number, QWidget* parent) {
    print(QStringLiteral("UIn_BY"), number, parent);
}

void DocumentForms::PrintWPTM(const SqlCondition& condition, QWidget* parent) {
    ReportPreview::show(labelDesign(condition), parent);
}

bool DocumentForms::exportPdf(const QString& table, const QString& number, const QString& fileName,
                              QString* error) {
    return ReportPainter::exportPdf(document(table, number), fileName, error);
}
