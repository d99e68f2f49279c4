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

int main(int argc, char** argv) {
    QFile out;
    if (argc != 3 || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    QDataStream stream(&out);
    stream.setVersion(XlsHelperProtocol::streamVersion);

    QString error;
    const auto sheet =
        FreexlSheet::open(QFile::decodeName(argv[1]), QString::fromLocal8Bit(argv[2]), &error);
    stream << (sheet ? QString() : (error.isEmpty() ? sheetreaderror::damaged() : error));
    if (!sheet)
        return 0;
    const auto booleans = BiffBooleans::read(QFile::decodeName(argv[1]), sheet->sheetIndex());
    qint64 line = 0; // an .xls sheet has at most 65536 rows
    QStringList cells;
    while (sheet->nextRow(line, cells)) {
        for (int c = 0; c < cells.size(); ++c) {
            const auto b = booleans.constFind({int(line - 1), c});
            if (b != booleans.constEnd())
                cells[c] = *b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        }
        stream << qint32(line) << cells;
    }
    stream << XlsHelperProtocol::endOfRows << sheet->errorText();
    out.flush();
    return stream.status() == QDataStream::Ok ? 0 : 1;
}
