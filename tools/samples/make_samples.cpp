// Writes the small sample sheets shipped in docs/samples/ for the item,
// person and supplier imports:
//
//   lansui_make_samples OUTPUT_FOLDER
//
// Each is an .xlsx with a Sheet1 whose first row holds the headers the
// import reads.
#include "platform/sheet/SheetWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QVariant>
#include <cstdio>

namespace {
// Writes rows[r][c] to sheet row r, column c, counting from zero. A Double or Int value becomes a
// number, and any other value becomes text. An empty string leaves the cell blank. Returns false
// if the file cannot be opened, and otherwise returns the result of close.
bool write(const QString& path, const QList<QVariantList>& rows) {
    SheetWriter w;
    if (!w.open(path))
        return false;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // Only real numeric variants count as numbers. A value given as a string, such as
            // "1001" or "0571-88000001", stays text, so its leading zero and dash are kept.
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
                w.writeNumber(r, c, v.toDouble(), SheetWriter::Style::None);
            else if (!v.toString().isEmpty())
                w.writeText(r, c, v.toString(), SheetWriter::Style::None);
        }
    }
    // A failure during close also counts as a failed write.
    return w.close();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exactly one argument, the output folder, is accepted.
    if (argc != 2) {
        std::fprintf(stderr, "usage: lansui_make_samples OUTPUT_FOLDER\n");
        return 2;
    }
    // The folder is not created here. If it does not exist, the first write fails and the program
    // exits with 1.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The first row holds the headers. The 单价 and 库存数量 columns use literal numbers, so they are
    // written as numeric cells.
    const QList<QVariantList> items = {
        {"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价", "库存数量", "备注"},
        {"BG-001", "办公用品", "订书机", "12号", "个", 18.5, 20, ""},
        {"BG-002", "办公用品", "长尾夹", "25mm", "盒", 6.8, 50, "12只装"},
        {"BG-003", "办公用品", "打印纸", "A4 70g", "包", 24, 100, "500张"},
        {"BG-004", "办公用品", "中性笔", "0.5mm 黑色", "支", 1.5, 200, ""},
        {"QJ-001", "清洁用品", "洗手液", "500ml", "瓶", 12, 30, ""},
        {"QJ-002", "清洁用品", "垃圾袋", "45×50cm", "卷", 5.5, 80, ""},
        {"DQ-001", "电器配件", "插线板", "五孔 3米", "个", 39, 10, ""},
        {"DQ-002", "电器配件", "LED灯管", "T8 1.2米", "支", 26, 40, ""},
    };
    // Work numbers and phone numbers are strings, so they are written as text. The empty
    // identity-number and address fields leave blank cells.
    const QList<QVariantList> persons = {
        {"工号", "部门名称", "人员姓名", "职务", "联系方式", "身份证号", "住址", "备注"},
        {"1001", "办公室", "张明", "主任", "13800000001", "", "", ""},
        {"1002", "办公室", "李红", "文员", "13800000002", "", "", ""},
        {"2001", "后勤部", "王强", "仓库管理员", "13800000003", "", "", ""},
        {"2002", "后勤部", "赵丽", "采购员", "13800000004", "", "", ""},
        {"3001", "教务处", "刘洋", "教师", "13800000005", "", "", ""},
    };
    const QList<QVariantList> suppliers = {
        {"商家名称", "电话号码", "联系人", "地址", "备注"},
        {"城东文具批发部", "0571-88000001", "陈经理", "城东路18号", ""},
        {"华北清洁用品有限公司", "010-66000002", "周女士", "北环路6号", "月结"},
        {"明亮电器商行", "021-55000003", "吴先生", "南京路200号", ""},
    };
    // Each entry refers to one of the lists above, which live until main returns.
    const struct {
        const char* name;
        const QList<QVariantList>& rows;
    } files[] = {{"物品导入样例.xlsx", items},
                 {"人员导入样例.xlsx", persons},
                 {"供应商导入样例.xlsx", suppliers}};
    for (const auto& f : files) {
        // The file names are UTF-8 literals, so they are decoded with fromUtf8.
        const QString path = out.filePath(QString::fromUtf8(f.name));
        // Stops at the first file that cannot be written. Files already written stay in place.
        if (!write(path, f.rows)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
