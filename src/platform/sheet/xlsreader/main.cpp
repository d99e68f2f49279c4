// lansui-xls: reads one worksheet of an .xls file and writes its rows to
// standard output (see XlsHelperProtocol.h).  The program runs it in a child
// process, so that whatever the reading library does with a strange file
// stays in here.
//
//   lansui-xls FILE SHEET

#include "BiffBooleans.h"
#include "platform/sheet/FreexlSheet.h"
#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/XlsHelperProtocol.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <new>

namespace {

using Booleans = QMap<int, QList<QPair<int, bool>>>; // row from 0 -> (column, value)

Booleans byRow(const QHash<QPair<int, int>, bool>& cells) {
    Booleans out;
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        out[it.key().first].append({it.key().second, it.value()});
    return out;
}

// Yes/no cells read as in .xlsx files: over the library's 1 and 0, and where
// it gave nothing (a formula's result).
void applyBooleans(SheetCells& cells, const QList<QPair<int, bool>>& booleans) {
    for (const auto& [column, value] : booleans) {
        const QString text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                         [](const SheetCell& c, int col) { return c.column < col; });
        if (at != cells.end() && at->column == column)
            at->text = text;
        else
            cells.insert(at, {column, text});
    }
}

void writeRow(QDataStream& stream, int line, const SheetCells& cells) {
    stream << qint32(line) << qint32(cells.size());
    for (const SheetCell& c : cells)
        stream << qint32(c.column) << c.text;
}

} // namespace

int main(int argc, char** argv) {
    QFile out;
    if (argc != 3 || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    QDataStream stream(&out);
    stream.setVersion(XlsHelperProtocol::streamVersion);

    bool answered = false; // the reply to opening is written
    try {
        QString error;
        const auto sheet = FreexlSheet::open(QFile::decodeName(argv[1]),
                                             QString::fromLocal8Bit(argv[2]), &error);
        stream << (sheet ? QString() : (error.isEmpty() ? sheetreaderror::damaged() : error));
        answered = true;
        if (!sheet)
            return 0;
        const Booleans booleans =
            byRow(BiffBooleans::read(QFile::decodeName(argv[1]), sheet->sheetIndex()));
        int line = 0;
        SheetCells cells;
        while (sheet->nextRow(line, cells)) {
            const auto b = booleans.constFind(line - 1);
            if (b != booleans.constEnd())
                applyBooleans(cells, *b);
            writeRow(stream, line, cells);
        }
        stream << XlsHelperProtocol::endOfRows << sheet->errorText();
    } catch (const std::bad_alloc&) {
        // Past the memory the program allows this helper: said in words,
        // whatever row the output had reached (the program stops reading at
        // the first row it cannot follow).
        if (answered)
            stream << XlsHelperProtocol::endOfRows;
        stream << sheetreaderror::helperOutOfMemory();
    }
    out.flush();
    return stream.status() == QDataStream::Ok ? 0 : 1;
}
