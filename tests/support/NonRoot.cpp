/*
 * Reruns the current Qt test function in a child process that is not root, when this process runs
 * as root, and returns the child's exit code; a process that is not root gets nothing back. Each
 * wrapper program is tried in turn, unshare --user first and then setpriv with uid and gid 65534.
 * -1 stands for no usable wrapper, a timeout or a crash.
 */
#include "NonRoot.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <unistd.h>

namespace NonRoot {

std::optional<int> rerunIfRoot() {
    if (::geteuid() != 0)
        return std::nullopt;
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    // QtTest accepts function:tag as an argument, so the child runs only the current data row.
    if (const char* tag = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromLocal8Bit(tag);
    const QStringList self = {QCoreApplication::applicationFilePath(), function};
    const QList<QStringList> wrappers = {
        {QStringLiteral("unshare"), QStringLiteral("--user")},
        {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
         QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")},
    };
    for (const QStringList& wrapper : wrappers) {
        const QString program = QStandardPaths::findExecutable(wrapper.first());
        if (program.isEmpty())
            continue;
        // A wrapper may be unable to do its work here (no user namespaces
        // in some containers): try it on a program that does nothing first.
        QProcess probe;
        probe.start(program, wrapper.mid(1) + QStringList{QStringLiteral("true")});
        // A wrapper is skipped when it is missing, takes more than 30 seconds, or does not exit
        // normally with code 0 on true.
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(program, wrapper.mid(1) + self);
        // After 240 seconds the child is killed and waited for before -1 is returned.
        if (!child.waitForFinished(240000)) {
            child.kill();
            child.waitForFinished();
            return -1;
        }
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }
    return -1;
}

} // namespace NonRoot
