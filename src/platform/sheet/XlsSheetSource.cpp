/*
 * Reads one .xls worksheet by running a helper program in a child process with address-space and
 * CPU limits, then decoding its QDataStream output into a list of rows as it arrives. load()
 * starts the helper, reads its output under a wall-clock deadline and feeds the bytes gathered so
 * far to decode(). decode() keeps its place in stage_ (Opening, then Rows, then Done) from one
 * call to the next, so a record split between two reads is finished on a later call. Each held row
 * is charged to the SheetBudget and the charge is given back when nextRow() hands that row out. An
 * error while opening makes open() fail; an error after rows have begun goes to endError_, which
 * nextRow() reports once the rows read before it have been handed out.
 */
#include "platform/sheet/XlsSheetSource.h"

#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/XlsHelperProtocol.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace {

// A function-local static, so the path set by setHelperPath() lasts for the whole program; an
// empty path means no override is set.
QString& helperOverride() {
    static QString path;
    return path;
}

} // namespace

// One shared set of limits, changed in place through this reference; load() copies it once when it
// starts.
XlsSheetSource::Limits& XlsSheetSource::limits() {
    static Limits l;
    return l;
}

// The first non-empty choice wins: the path set by setHelperPath(), then the environment variable,
// then the helper beside the application.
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
                                                     QString* error, SheetBudget* budget) {
    std::unique_ptr<XlsSheetSource> source(new XlsSheetSource);
    if (budget)
        source->budget_ = budget;
    if (!source->load(path, sheetName)) {
        if (error)
            *error = source->error_;
        return nullptr;
    }
    return source;
}

bool XlsSheetSource::load(const QString& path, const QString& sheetName) {
    const QString helper = helperPath();
    // Checked before starting the helper, so a helper that is absent or not executable gets the
    // specific message rather than a generic start failure.
    if (!QFileInfo(helper).isExecutable()) {
        error_ = sheetreaderror::helperMissing(helper);
        return false;
    }
    // A copy, so the child modifier below captures plain values by value.
    const Limits limit = limits();
    QProcess process;
    process.setProgram(helper);
    process.setArguments({path, sheetName});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // RLIMIT_AS caps the child's address space and RLIMIT_CPU caps its CPU seconds; a child that
    // passes either limit is ended by the system, and the exit-status check below then reports the
    // file as damaged.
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

    QByteArray pending;
    // The wall clock uses the same number of seconds as the CPU limit, so a helper that sits
    // blocked without using CPU is also stopped.
    QDeadlineTimer deadline(qint64(limit.seconds) * 1000);
    bool tooLong = false;
    bool stopped = false;
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            tooLong = true;
            break;
        }
        // Waits for at most one second at a time so the deadline is checked often; with 2500 ms
        // left, step is 1000.
        const int step = int(qMin<qint64>(deadline.remainingTime(), 1000));
        // A child that closed its output but lives on is waited for, not polled.
        if (!process.waitForReadyRead(step) && process.state() != QProcess::NotRunning)
            process.waitForFinished(qMin(step, 100));
        pending += process.readAllStandardOutput();
        if (!decode(pending)) {
            stopped = true;
            break;
        }
    }
    // When decode() stopped with only endError_ set, error_ is still empty, so the source opens
    // and hands out the rows read before the problem.
    if (tooLong || stopped) {
        process.kill();
        process.waitForFinished();
        if (tooLong)
            error_ = sheetreaderror::tooSlow(limit.seconds);
        return error_.isEmpty();
    }
    // Collects whatever output arrived between the last read and the child's exit.
    pending += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit) {
        // Killed by a signal: a crash on the file or past a limit.
        error_ = sheetreaderror::damaged();
        return false;
    }
    if (!decode(pending))
        return error_.isEmpty();
    if (stage_ == Stage::Opening) {
        error_ = sheetreaderror::damaged();
        return false;
    }
    // The helper ended before saying it was done, or said it failed.
    if (stage_ != Stage::Done || process.exitCode() != 0)
        endError_ = sheetreaderror::damaged();
    return true;
}

bool XlsSheetSource::decode(QByteArray& pending) {
    QBuffer buffer(&pending);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(XlsHelperProtocol::streamVersion);
    bool more = true;
    while (more && stage_ != Stage::Done) {
        // If the buffer ends partway through a record, the read goes past the end and the commit
        // fails, which rewinds the stream to the start of that record so it can be finished on the
        // next call.
        in.startTransaction();
        if (stage_ == Stage::Opening) {
            QString openError;
            in >> openError;
            if (!(more = in.commitTransaction()))
                break;
            if (!openError.isEmpty()) {
                error_ = openError;
                return false;
            }
            stage_ = Stage::Rows;
            continue;
        }
        qint32 line = 0;
        in >> line;
        if (line == XlsHelperProtocol::endOfRows) {
            in >> endError_;
            if ((more = in.commitTransaction()))
                stage_ = Stage::Done;
            continue;
        }
        qint32 count = 0;
        in >> count;
        // An .xls sheet has at most 65536 rows and 256 columns.
        if (in.status() == QDataStream::Ok && (line < 0 || count < 0 || count > 65536)) {
            in.abortTransaction();
            endError_ = sheetreaderror::damaged();
            return false;
        }
        Row row{line, {}, 0};
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            qint32 column = 0;
            QString text;
            in >> column >> text;
            row.cells.append({column, std::move(text)});
        }
        if (!(more = in.commitTransaction()))
            break;
        // The cost is computed only after the commit, so an incomplete row is never charged to the
        // budget.
        row.cost = SheetBudget::cost(row.cells);
        if (!budget_->take(row.cost)) {
            endError_ = sheetreaderror::tooMuchData(budget_->limit());
            return false;
        }
        rows_ << std::move(row);
    }
    // After a failed commit, buffer.pos() is the start of the incomplete record, so only that
    // record stays in pending.
    pending.remove(0, buffer.pos());
    // What is left is at most one incomplete record, so a single record larger than pendingBytes
    // is treated as damaged.
    if (pending.size() > limits().pendingBytes) {
        endError_ = sheetreaderror::damaged();
        return false;
    }
    return true;
}

bool XlsSheetSource::nextRow(int& line, SheetCells& cells) {
    if (next_ < rows_.size()) {
        Row& row = rows_[next_++];
        line = row.line;
        cells = std::move(row.cells);
        // Handed on: whoever keeps it counts it now.
        budget_->give(row.cost);
        return true;
    }
    // An empty endError_ means the helper finished cleanly.
    error_ = endError_;
    return false;
}
