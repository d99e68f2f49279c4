#pragma once

#include <QString>

// Why a file operation failed, in words the user reads: Chinese first, the
// system's or the engine's own text after it in brackets.  Callers put the
// place that failed in front ("无法写入文件 X：" + reason).
namespace FileErrorText {
// An errno value.
QString ofErrno(int error);
// An engine result code (extended codes included) with the engine's text.
QString ofEngine(int code, const QString& engineText);
} // namespace FileErrorText
