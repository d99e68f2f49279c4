/*
 * Builds the nine document kinds once from a table of literal rows and hands out that same list on
 * every call. make copies each row into a DocumentKind, turning the UTF-8 literals into QStrings.
 * byHeader and byCode scan the list in row order and return pointers into it, or nullptr when
 * nothing matches. headers lists the kinds' header tables in that same order.
 */
#include "data/DocumentKind.h"

namespace {

// The literals hold Chinese text, so they are read as UTF-8; an empty literal becomes an empty
// QString.
QString s(const char* text) { return QString::fromUtf8(text); }

// One row of the table below; keeps the table readable.
struct Row {
    const char* code;
    const char* header;
    const char* title;
    const char* caption;
    const char* window;
    // The row's one-character accelerator, '1' to '9' in table order.
    char accel;
    StockEffect stock;
    // Ledger texts for stock coming in and going out; a kind that moves stock only one way leaves
    // the other empty, and one without stock effect leaves both empty.
    const char* ledgerIn;
    const char* ledgerOut;
    // Transfer rows name two warehouses (source, then receiving); the return-in row has no header
    // warehouse but keeps SID on its lines.
    QStringList headerWarehouseNames;
    QStringList lineWarehouseIds;
    // Empty for the return-in row; DocumentCorrection::changePrice then writes APrice.
    const char* linePrice;
    const char* print;
    const char* menu;
    const char* lineList;
    const char* lineListCaption;
    const char* query;
    const char* queryCaption;
    const char* statistics;
    const char* statisticsCaption;
    // Each entry is "name TYPE...": the first word is the column name (DocumentCorrection looks
    // columns up by it), and the rest is a declared type that Dialect::columnType translates for
    // the server.
    QStringList headerColumns;
    QStringList lineColumns;
};

// A field-for-field copy with no checks; the Row is only the literal form of a DocumentKind.
DocumentKind make(const Row& r) {
    DocumentKind k;
    k.code = s(r.code);
    k.header = s(r.header);
    k.title = s(r.title);
    k.caption = s(r.caption);
    k.windowClass = s(r.window);
    k.accel = QChar::fromLatin1(r.accel);
    k.stock = r.stock;
    k.ledgerIn = s(r.ledgerIn);
    k.ledgerOut = s(r.ledgerOut);
    k.headerWarehouseNames = r.headerWarehouseNames;
    k.lineWarehouseIds = r.lineWarehouseIds;
    k.linePrice = s(r.linePrice);
    k.printFunction = s(r.print);
    k.entryMenuCode = s(r.menu);
    k.lineListWindow = s(r.lineList);
    k.lineListCaption = s(r.lineListCaption);
    k.queryWindow = s(r.query);
    k.queryCaption = s(r.queryCaption);
    k.statisticsWindow = s(r.statistics);
    k.statisticsCaption = s(r.statisticsCaption);
    k.headerColumns = r.headerColumns;
    k.lineColumns = r.lineColumns;
    return k;
}

} // namespace

const QList<DocumentKind>& DocumentKind::all() {
    // The function-local static is built by the lambda on the first call and then kept, so the
    // pointers byHeader and byCode return stay valid for the rest of the run.
    static const QList<DocumentKind> kinds = [] {
        // The order of these rows is the order all() and headers() return.
        const QList<Row> rows = {
            {"sq", "USQ", "物品申请单", "物品申请单", "TfrmSQ_In", '1', StockEffect::None, "", "",
             {}, {}, "APrice", "PrintSQ", "100", "TfrmYLB_SQ", "申请物品一览表", "TfrmSQ_Q",
             "物品申请查询", "", "",
             {"theSQPro VARCHAR(20)", "theBGPro VARCHAR(20)", "DName VARCHAR(50)"},
             {"APrice REAL", "theCG REAL DEFAULT 0", "theLY REAL DEFAULT 0",
              "theJY REAL DEFAULT 0"}},
            {"cg", "UIn_CG", "物品采购入库单", "采购入库单", "TfrmIN_CG", '2', StockEffect::In,
             "采购入库", "", {"SName"}, {"SID"}, "APrice", "PrintIn_CG", "102", "TfrmYLB_CG",
             "采购物品一览表", "TfrmIn_CG_Q", "采购入库查询", "TfrmTJ_CG", "采购入库统计",
             {"theCGPro VARCHAR(20)", "theBGPro VARCHAR(20)", "MID INTEGER", "SID INTEGER",
              "SName VARCHAR(20)"},
             {"APrice REAL", "SID INTEGER"}},
            {"th", "UOut_TH", "物品退货出库单", "退货出库单", "TfrmOut_TH", '3', StockEffect::Out,
             "", "退货出库", {"SName"}, {"SID"}, "APrice", "PrintOut_TH", "103", "TfrmYLB_TH",
             "退货物品一览表", "TfrmOut_TH_Q", "退货出库查询", "TfrmTJ_TH", "退货出库统计",
             {"theTHPro VARCHAR(20)", "theBGPro VARCHAR(20)", "MID INTEGER", "SID INTEGER",
              "SName VARCHAR(10)"},
             {"APrice REAL", "SID INTEGER"}},
            {"ly", "UOut_LY", "物品领用出库单", "领用出库单", "TfrmOut_LY", '4', StockEffect::Out,
             "", "领用出库", {"SName"}, {"SID"}, "thePrice", "PrintOut_LY", "105", "TfrmYLB_LY",
             "领用物品一览表", "TfrmOut_LY_Q", "领用出库查询", "TfrmTJ_LY", "领用出库统计",
             {"theLYPro VARCHAR(20)", "theBGPro VARCHAR(20)", "DName VARCHAR(50)",
              "SName VARCHAR(20)"},
             {"SID INTEGER", "thePrice REAL", "GHCount REAL DEFAULT 0"}},
            {"jy", "UOut_JC", "物品借用出库单", "借用出库单", "TfrmOut_JC", '5', StockEffect::Out,
             "", "借用出库", {"SName"}, {"SID"}, "thePrice", "PrintOut_JC", "106", "TfrmYLB_JC",
             "借用物品一览表", "TfrmOut_JC_Q", "借用出库查询", "TfrmTJ_JY", "借用出库统计",
             {"theLYPro VARCHAR(20)", "thePZPro VARCHAR(20)", "theBGPro VARCHAR(20)",
              "DName VARCHAR(50)", "SName VARCHAR(20)"},
             {"SID INTEGER", "thePrice REAL", "GHCount REAL DEFAULT 0", "theGH INTEGER"}},
            {"gh", "UIn_GH", "物品归还入库单", "归还入库单", "TfrmIn_GH", '6', StockEffect::In,
             "归还入库", "", {}, {"SID"}, "", "PrintIn_GH", "108", "TfrmYLB_GH",
             "归还物品一览表", "TfrmIn_GH_Q", "归还入库查询", "", "",
             {"theGHPro VARCHAR(20)", "theBGPro VARCHAR(20)"},
             {"SID INTEGER", "JYID INTEGER", "JYT VARCHAR(20)"}},
            {"db", "UDB", "物品调拨单", "物品调拨单", "TfrmDB_In", '7', StockEffect::Transfer,
             "调拨入库", "调拨出库", {"DBName", "RKName"}, {"DBID", "RKID"}, "thePrice", "PrintDB",
             "110", "TfrmYLB_DB", "调拨物品一览表", "TfrmDB_Q", "物品调拨查询", "", "",
             {"theBGPro VARCHAR(20)", "DBName VARCHAR(20)", "RKName VARCHAR(20)"},
             {"thePrice REAL", "DBID INTEGER", "RKID INTEGER"}},
            {"bs", "UOut_BS", "物品报损出库单", "报损出库单", "TfrmOut_BS", '8', StockEffect::Out,
             "", "报损出库", {"SName"}, {"SID"}, "thePrice", "PrintOut_BS", "112", "TfrmYLB_BS",
             "报损物品一览表", "TfrmOut_BS_Q", "报损出库查询", "TfrmTJ_BS", "报损出库统计",
             {"thePZPro VARCHAR(20)", "theBGPro VARCHAR(20)", "SName VARCHAR(20)"},
             {"SID INTEGER", "thePrice REAL"}},
            {"by", "UIn_BY", "物品报溢入库单", "报溢入库单", "TfrmIn_BY", '9', StockEffect::In,
             "报溢入库", "", {"SName"}, {"SID"}, "thePrice", "PrintIn_BY", "113", "TfrmYLB_BY",
             "报溢物品一览表", "TfrmIn_BY_Q", "报溢入库查询", "TfrmTJ_BY", "报溢入库统计",
             {"thePZPro VARCHAR(20)", "theBGPro VARCHAR(20)", "SName VARCHAR(20)"},
             {"SID INTEGER", "thePrice REAL"}},
        };
        QList<DocumentKind> out;
        for (const Row& r : rows)
            out << make(r);
        return out;
    }();
    return kinds;
}

// A linear scan of the nine kinds; an unknown header gives nullptr, and callers such as
// DocumentCorrection's isReturnable dereference byCode's result only for codes listed here.
const DocumentKind* DocumentKind::byHeader(const QString& header) {
    for (const DocumentKind& k : all())
        if (k.header == header)
            return &k;
    return nullptr;
}

const DocumentKind* DocumentKind::byCode(const QString& code) {
    for (const DocumentKind& k : all())
        if (k.code == code)
            return &k;
    return nullptr;
}

// Header table names in row order, from "USQ" to "UIn_BY".
QStringList DocumentKind::headers() {
    QStringList out;
    for (const DocumentKind& k : all())
        out << k.header;
    return out;
}
