#pragma once

#include <QDataStream>

// What lansui-xls writes on its standard output, in QDataStream form:
//   QString  error of opening (empty when the sheet is open)
//   then, when open, per row with a value:  qint32 line (>0), QStringList cells
//   qint32 0 and QString error of reading (empty when all went well).
namespace XlsHelperProtocol {
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;
constexpr qint32 endOfRows = 0;
} // namespace XlsHelperProtocol
