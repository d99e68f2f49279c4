#pragma once

// The large database the suites measure is copied into a temporary data
// folder first, so that a run never changes the generated file.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace LargeCopy {

// Copies DATA-DIR/Data/db.edb into work/Data; returns the copy's path, or
// an empty text (with a line on stderr) when it cannot.
inline QString into(const QTemporaryDir& work, const QString& source) {
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    const QString path = work.path() + QStringLiteral("/Data/db.edb");
    if (!QFile::copy(source + QStringLiteral("/Data/db.edb"), path)) {
        std::fprintf(stderr, "cannot copy %s/Data/db.edb\n", qPrintable(source));
        return QString();
    }
    return path;
}

} // namespace LargeCopy
