/*
 * Checks that PrivateFiles keeps its folder at mode 0700 and its files at 0600, and never writes
 * through a symbolic link planted in their place. init points PrivateFiles at a not yet existing
 * "private" folder inside a fresh temporary directory, and cleanup resets the setting. folder
 * creates that folder or tightens its mode, and refuses a link. createFile picks the next free
 * numbered name, and replaceFile swaps new content in where a link or an older file stood.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// lstat reports on a link itself rather than its target; the result is the permission bits only,
// or -1 when nothing exists at the path.
int modeOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// A marker in place of the contents makes a comparison fail visibly when the file cannot be
// opened.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Another user on the same computer may plant links or read loose files:
// everything the program hands to other programs must stay the user's own.
class TestPrivateFiles : public QObject {
    Q_OBJECT
private slots:
    // Each test gets its own temporary directory; assigning the unique_ptr deletes the previous
    // one, so links from an earlier test are gone.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        PrivateFiles::setFolder(dir_->filePath("private"));
    }
    void cleanup() { PrivateFiles::setFolder(QString()); }

    void folderIsMadePrivate() {
        QString error;
        const QString folder = PrivateFiles::folder(&error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        QCOMPARE(modeOf(folder), 0700);

        // A folder left open by an earlier version is tightened.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ExeOther));
        // The permissions just set amount to 0705, and calling folder again must bring them back
        // to 0700 on the same path.
        QCOMPARE(PrivateFiles::folder(&error), folder);
        QCOMPARE(modeOf(folder), 0700);
    }

    void folderThatIsALinkIsRefused() {
        // A link in place of the folder could point anywhere.
        const QString elsewhere = dir_->filePath("elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        const int before = modeOf(elsewhere);
        // The link takes the place of the folder before folder is first called.
        QVERIFY(QFile::link(elsewhere, dir_->filePath("private")));
        QString error;
        QCOMPARE(PrivateFiles::folder(&error), QString());
        QVERIFY2(error.contains("链接"), qPrintable(error));
        // The target's mode is unchanged, so no permission change went through the link.
        QCOMPARE(modeOf(elsewhere), before);
    }

    void exportNamesNeverFollowLinks() {
        QString error;
        const QString folder = PrivateFiles::folder(&error);
        const QString victim = dir_->filePath("db.edb");
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious");
        v.close();
        // The link occupies the plain name. createFile must skip it rather than open it, so it
        // creates "(2)", and the next call gets "(3)" because "(2)" now exists.
        QVERIFY(QFile::link(victim, folder + "/物品信息.xlsx"));

        const QString first = PrivateFiles::createFile(folder, "物品信息", "xlsx", &error);
        QCOMPARE(QFileInfo(first).fileName(), QString("物品信息 (2).xlsx"));
        QCOMPARE(modeOf(first), 0600);
        QCOMPARE(QFileInfo(first).size(), 0);
        const QString second = PrivateFiles::createFile(folder, "物品信息", "xlsx", &error);
        QCOMPARE(QFileInfo(second).fileName(), QString("物品信息 (3).xlsx"));
        QCOMPARE(contents(victim), QByteArray("precious"));

        // A folder that cannot be written gives the system's reason.
        QCOMPARE(PrivateFiles::createFile(dir_->filePath("missing"), "x", "xlsx", &error),
                 QString());
        // A folder that does not exist makes createFile return an empty path, and the error
        // includes the system text for ENOENT.
        QVERIFY2(error.contains(qt_error_string(ENOENT)), qPrintable(error));
    }

    void manualReplacesAPlantedLink() {
        QString error;
        const QString folder = PrivateFiles::folder(&error);
        const QString victim = dir_->filePath("db.edb");
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious");
        v.close();
        const QString manual = folder + "/lansui-manual.html";
        QVERIFY(QFile::link(victim, manual));

        QVERIFY2(
            PrivateFiles::replaceFile(folder, "lansui-manual.html", "<html>帮助</html>", &error),
            qPrintable(error));
        QCOMPARE(contents(victim), QByteArray("precious"));
        // The link itself is replaced by a regular file, while the file it pointed to keeps its
        // bytes.
        QVERIFY(!QFileInfo(manual).isSymLink());
        QCOMPARE(contents(manual), QByteArray("<html>帮助</html>"));
        QCOMPARE(modeOf(manual), 0600);
        // Written again, it is simply replaced and leaves nothing else behind.
        QVERIFY(PrivateFiles::replaceFile(folder, "lansui-manual.html", "new", &error));
        QCOMPARE(contents(manual), QByteArray("new"));
        // Hidden and system entries are counted too, so no temporary file from the replacement may
        // remain.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(TestPrivateFiles)
#include "tst_PrivateFiles.moc"
