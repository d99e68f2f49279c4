// Export of a big list: 100,000 rows x 15 columns in the framed layout with a
// total row, then the same file read back row by row.  Prints the time of
// each step and the peak memory of the process.
#include "platform/sheet/SheetExport.h"
#include "platform/sheet/SheetReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rowCount = argc > 1 ? QString(argv[1]).toInt() : 100000;

    SheetLayout layout;
    layout.unitName = "岚穗示范单位";
    layout.title = "借用物品一览表";
    layout.totalRow = true;
    layout.landscape = true;
    layout.webAddress = "www.lansui.example";
    layout.columns = {{"编号", 8, true},
                      {"借用日期", 8, true},
                      {"部门名称", 8},
                      {"借用人", 8},
                      {"批准人", 8},
                      {"出库仓库", 8},
                      {"物品编码", 10, true},
                      {"物品分类", 8},
                      {"物品名称", 20},
                      {"规格型号", 10},
                      {"单位", 8},
                      {"单价", 8},
                      {"借用数量", 8, false, true},
                      {"金额", 8, false, true},
                      {"备注", 8}};

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.xlsx");
    QElapsedTimer timer;
    timer.start();
    SheetExport out(layout);
    if (!out.begin(path)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return 1;
    }
    QVariantList row;
    for (int i = 0; i < rowCount; ++i) {
        const double price = 0.5 + (i % 400) * 0.25;
        const int count = 1 + i % 17;
        row = {QString("24%1").arg(i, 8, 10, QChar('0')),
               QString("2024-%1-%2")
                   .arg(1 + i % 12, 2, 10, QChar('0'))
                   .arg(1 + i % 28, 2, 10, QChar('0')),
               "行政部",
               QString("职员%1").arg(i % 300),
               "张主任",
               "一号仓库",
               QString("%1").arg(i % 5000, 6, 10, QChar('0')),
               "办公用品",
               QString("物品名称%1").arg(i % 5000),
               "A4 80g",
               "包",
               QString::number(price),
               QString::number(count),
               QString::number(price * count),
               i % 7 ? "" : "加急"};
        out.addRow(row);
    }
    if (!out.finish()) {
        std::fprintf(stderr, "writing failed\n");
        return 1;
    }
    const qint64 writeMs = timer.restart();
    const qint64 size = QFileInfo(path).size();
    const long writePeak = peakMemoryMb();

    SheetReader reader;
    if (!reader.open(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(reader.errorText()));
        return 1;
    }
    SheetRow read;
    int rowsRead = 0;
    while (reader.next(read))
        ++rowsRead;
    const qint64 readMs = timer.elapsed();

    std::printf("export %d rows x %lld columns: %lld ms, file %.1f MB, peak memory %ld MB\n",
                rowCount, static_cast<long long>(layout.columns.size()), writeMs, size / 1048576.0,
                writePeak);
    std::printf("read back %d rows (title row as header): %lld ms, peak memory %ld MB\n", rowsRead,
                readMs, peakMemoryMb());
    return 0;
}
