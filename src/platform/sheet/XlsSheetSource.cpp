#include "platform/sheet/XlsSheetSource.h"

#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/XlsHelperProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace {

QString& helperOverride() {
    static QString path;
    return path;
}

} // namespace

XlsSheetSource::Limits& XlsSheetSource::limits() {
    static Limits l;
    return l;
}

QString XlsSheetSource::helperPath() {
    if (!helperOverride().isEmpty())
        return helperOverride();
    // Test programs live elsewhere in the build; they are told where it is.
    const QString fromEnvironment = qEnvironmentVariable("LANSUI_XLS_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lansui-xls"));
}

void XlsSheetSource::setHelperPath(const QString& path) {
    helperOverride() = path;
}

std::unique_ptr<XlsSheetSource> XlsSheetSource::open(const QString& path, const QString& sheetName,
                                                     QString* error) {
    std::unique_ptr<XlsSheetSource> source(new XlsSheetSource);
    if (!source->load(path, sheetName)) {
        if (error)
            *error = source->error_;
        return nullptr;
    }
    return source;
}

bool XlsSheetSource::load(const QString& path, const QString& sheetName) {
    const QString helper = helperPath();
    if (!QFileInfo(helper).isExecutable()) {
        error_ = sheetreaderror::helperMissing(helper);
        return false;
    }
    const Limits limit = limits();
    QProcess process;
    process.setProgram(helper);
    process.setArguments({path, sheetName});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([limit] {
    // Runs in the child between fork and exec: plain system calls only.
#if !defined(__SANITIZE_ADDRESS__)
        // (AddressSanitizer reserves far more address space than it uses.)
        const rlimit memory{rlim_t(limit.memoryBytes), rlim_t(limit.memoryBytes)};
        setrlimit(RLIMIT_AS, &memory);
#endif
        const rlimit cpu{rlim_t(limit.seconds), rlim_t(limit.seconds)};
        setrlimit(RLIMIT_CPU, &cpu);
    });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        error_ = sheetreaderror::helperMissing(helper);
        return false;
    }

    QByteArray output;
    QDeadlineTimer deadline(qint64(limit.seconds) * 1000);
    bool tooLong = false;
    bool tooMuch = false;
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            tooLong = true;
            break;
        }
        const int step = int(qMin<qint64>(deadline.remainingTime(), 1000));
        // A child that closed its output but lives on is waited for, not polled.
        if (!process.waitForReadyRead(step) && process.state() != QProcess::NotRunning)
            process.waitForFinished(qMin(step, 100));
        output += process.readAllStandardOutput();
        if (output.size() > limit.outputBytes) {
            tooMuch = true;
            break;
        }
    }
    if (tooLong || tooMuch) {
        process.kill();
        process.waitForFinished();
        error_ = tooLong ? sheetreaderror::tooSlow(limit.seconds) : sheetreaderror::damaged();
        return false;
    }
    output += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit) {
        // Killed by a signal: a crash on the file or past a limit.
        error_ = sheetreaderror::damaged();
        return false;
    }

    QDataStream in(output);
    in.setVersion(XlsHelperProtocol::streamVersion);
    QString openError;
    in >> openError;
    if (in.status() != QDataStream::Ok) {
        error_ = sheetreaderror::damaged();
        return false;
    }
    if (!openError.isEmpty()) {
        error_ = openError;
        return false;
    }
    for (;;) {
        qint32 line = 0;
        in >> line;
        if (in.status() != QDataStream::Ok) {
            // The helper ended before saying it was done.
            endError_ = sheetreaderror::damaged();
            break;
        }
        if (line == XlsHelperProtocol::endOfRows) {
            in >> endError_;
            break;
        }
        Row row{line, {}};
        in >> row.cells;
        rows_ << row;
    }
    if (in.status() != QDataStream::Ok || process.exitCode() != 0)
        endError_ = sheetreaderror::damaged();
    return true;
}

bool XlsSheetSource::nextRow(qint64& line, QStringList& cells) {
    if (next_ < rows_.size()) {
        Row& row = rows_[next_++];
        line = row.line;
        cells = std::move(row.cells);
        return true;
    }
    error_ = endError_;
    return false;
}
