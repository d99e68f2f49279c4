#pragma once

#include "platform/report/ReportDesign.h"

// Two small forms shaped like the program's own: an A4 document with a
// ruled line table and a total, and a one-per-page item label.
namespace fixtures {

struct Column {
    const char* title;
    double left;
    double width;
    const char* value;
    HAlign align;
    NumberFormat format;
};

inline const QList<Column>& columns() {
    static const QList<Column> cols = {
        {"序号", 0, 10, "[myID]", HAlign::Centre, NumberFormat::General},
        {"物品编码", 10, 25, "[ANum]", HAlign::Centre, NumberFormat::General},
        {"物品名称", 35, 50, "[AName]", HAlign::Left, NumberFormat::General},
        {"单价", 85, 30, "[APrice]", HAlign::Right, NumberFormat::Money},
        {"数量", 115, 25, "[theCount]", HAlign::Right, NumberFormat::General},
        {"金额", 140, 25, "[theSum]", HAlign::Right, NumberFormat::Money},
        {"备注", 165, 25, "[Remark]", HAlign::Left, NumberFormat::General},
    };
    return cols;
}

inline ReportTable lineTable() {
    return ReportTable({"myID", "ANum", "AName", "APrice", "theCount", "theSum", "Remark"});
}

// lines: the line rows; header: one row with MName and theNum.
inline ReportDesign documentForm(const ReportTable& lines, const ReportTable& header) {
    ReportDesign d;
    d.name = QStringLiteral("物品采购入库单");
    ReportTable unit({"UName"});
    unit.addRow({QStringLiteral("岚穗测试单位")});
    ReportTable title({"theName"});
    title.addRow({QStringLiteral("物品采购入库单")});
    d.setSource("unit", unit);
    d.setSource("title", title);
    d.setSource("header", header);
    d.setSource("lines", lines);
    d.variables["PrintTime"] = QStringLiteral("2024-03-05 10:20:30");

    ReportBand& ph = d.addPageHeader(20);
    ph.addText({0, 2, 190, 7}, "[UName][theName]")
        .setFont("Arial", 16, true)
        .setAlign(HAlign::Centre)
        .setName("title");
    ph.addText({0, 10, 150, 5}, "商家名称：[header.MName]").setName("merchant");
    ph.addText({155, 10, 35, 5}, "编号：[theNum]").setAlign(HAlign::Right).setName("number");
    ReportBand& data = d.addData("lines", 5);
    for (const Column& c : columns()) {
        ph.addText({c.left, 15, c.width, 5}, QString::fromUtf8(c.title))
            .setAlign(HAlign::Centre, VAlign::Centre)
            .setFrame(AllSides)
            .setName("colTitle");
        data.addText({c.left, 0, c.width, 5}, QString::fromUtf8(c.value))
            .setAlign(c.align, VAlign::Centre)
            .setFormat(c.format)
            .setFrame(LeftSide | RightSide | BottomSide)
            .setName(QString::fromUtf8(c.value).mid(1).chopped(1));
    }

    ReportBand& f = d.addFooter(23);
    f.addText({0, 0, 10, 5}, "合计")
        .setAlign(HAlign::Centre, VAlign::Centre)
        .setFrame(BottomSide)
        .setName("totalLabel");
    f.addLine({0, 0}, {0, 5}); // the left edge, drawn as a rule of its own
    f.addText({10, 0, 105, 5}, QString()).setFrame(LeftSide | BottomSide);
    f.addText({115, 0, 25, 5}, "[SUM(theCount)]")
        .setAlign(HAlign::Right, VAlign::Centre)
        .setFrame(LeftSide | BottomSide)
        .setName("totalCount");
    f.addText({140, 0, 25, 5}, "[SUM(theSum)]")
        .setAlign(HAlign::Right, VAlign::Centre)
        .setFormat(NumberFormat::Money)
        .setFrame(LeftSide | RightSide | BottomSide)
        .setName("totalAmount");
    f.addText({165, 0, 25, 5}, QString()).setFrame(RightSide | BottomSide);
    f.addText({135, 10, 55, 5}, "打印时间：[PrintTime]").setName("printTime");
    f.addText({0, 18, 60, 5}, "采购人签字：_____________________").setName("signature");
    return d;
}

inline ReportTable headerRow(const QString& merchant, const QString& number) {
    ReportTable h({"MName", "theNum"});
    h.addRow({merchant, number});
    return h;
}

inline ReportTable itemTable() {
    return ReportTable({"theNum", "AType", "AName", "AStandard", "AUnit", "APrice"});
}

inline ReportDesign labelForm(const ReportTable& items) {
    ReportDesign d;
    d.name = QStringLiteral("物品标签");
    d.pageSize = QSizeF(60, 30);
    d.margins = QMarginsF(2, 2, 0, 0);
    d.setSource("items", items);
    ReportBand& b = d.addData("items", 28);
    b.addText({0, 0, 56, 5}, "名称：[AName]").setName("name");
    b.addText({0, 5, 28, 5}, "分类：[AType]");
    b.addText({28, 5, 28, 5}, "单位：[AUnit]");
    b.addText({0, 10, 28, 5}, "规格：[AStandard]");
    b.addText({28, 10, 28, 5}, "单价：[APrice]").setFormat(NumberFormat::Money).setName("price");
    b.addBarcode({0, 15, 34, 12}, "[theNum]").setName("code");
    return d;
}

} // namespace fixtures
