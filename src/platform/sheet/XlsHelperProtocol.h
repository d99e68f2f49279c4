#pragma once

#include <QDataStream>

// What lansui-xls writes on its standard output, in QDataStream form:
//   QString  error of opening (empty when the sheet is open)
//   then, when open, per row with a value:  qint32 line (>0), qint32 count,
//     and count times  qint32 column (A = 0), QString text  (in column order)
//   qint32 0 and QString error of reading (empty when all went well).
// Only cells with a value are written, so a row costs what it holds.
namespace XlsHelperProtocol {
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;
constexpr qint32 endOfRows = 0;
} // namespace XlsHelperProtocol
