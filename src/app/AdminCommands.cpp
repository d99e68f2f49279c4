#include "app/AdminCommands.h"

#include "app/AppInfo.h"
#include "app/Startup.h"
#include "app/TerminalInput.h"
#include "data/AppSettings.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/DatabaseMigration.h"
#include "data/LoginContext.h"
#include "data/PasswordHash.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Exit statuses: done, a problem found or a request refused, bad usage.
constexpr int ok = 0;
constexpr int failed = 1;
constexpr int usage = 2;

// Longest password the login window accepts.
constexpr int passwordLimit = 12;

const char* helpText =
    "用法: lansui-admin 命令 [--data-dir 文件夹] [参数]\n"
    "\n"
    "命令:\n"
    "  backup FILE          把数据库备份到文件 FILE（FILE "
    "是文件夹时，备份文件按今天的日期命名）。\n"
    "                       程序运行时也可以备份。\n"
    "  restore FILE         用备份文件 FILE 恢复数据库；原来的数据保存为\n"
    "                       Data/db.edb.before-restore-<日期时间>。程序运行时不能恢复。\n"
    "                       数据文件夹里还没有数据库，或者数据库已经打不开时，也可以恢复。\n"
    "  check                "
    "检查数据库的完整性，以及每个物品在每个仓库的库存是否与出入库流水一致；\n"
    "                       列出每一处不一致。一切正常时退出状态为 0。\n"
    "  reset-password USER  重新设置用户 USER 的登录密码。新密码从终端输入（不显示），\n"
    "                       或者从标准输入读取一行。\n"
    "  migrate --to 连接串  把整个数据库复制到一个空的 PostgreSQL 数据库（在一个事务中），\n"
    "                       然后比较两边每个表的行数和库存与流水的一致性。连接串如\n"
    "                       \"host=服务器 dbname=数据库 user=用户\"，不含密码：服务器要密码时\n"
    "                       从终端输入（不显示），或者取自 ~/.pgpass。迁移时程序不能运行。\n"
    "\n"
    "选项:\n"
    "  --data-dir 文件夹    使用这个数据文件夹（默认是程序设置中的数据文件夹）。\n"
    "  --to 连接串          migrate 的目标数据库。\n"
    "  -h, --help           显示本帮助。\n"
    "  -v, --version        显示版本。\n";

void say(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

int complain(const QString& text, int status = failed) {
    std::fprintf(stderr, "lansui-admin: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    return status;
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString figure(double v) {
    return QString::number(v, 'g', 12);
}

// Sets up the data folder of an existing database (never creates one).
bool useDataFolder(Startup& startup, const QString& dir) {
    if (dir.trimmed().isEmpty())
        return complain(QStringLiteral("数据文件夹不能为空。")), false;
    const QString file = QDir(dir).absoluteFilePath(QStringLiteral("Data/db.edb"));
    if (!QFileInfo(file).isFile())
        return complain(QStringLiteral("找不到数据库文件：%1").arg(native(file))), false;
    return startup.prepareDataFolder(dir);
}

// The key the folder's database opens with; a key change that a kill
// interrupted is finished or undone first, as the program does.
QString folderKey() {
    return DataFolder::databaseKey(LoginContext::current().AppPath);
}

int backup(Startup& startup, const QString& dir, const QString& fileArg) {
    if (!useDataFolder(startup, dir))
        return failed;
    QString target = QFileInfo(fileArg).absoluteFilePath();
    if (QFileInfo(target).isDir())
        target = DatabaseBackup::backupFileName(
            target, Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    try {
        DatabaseBackup::backup(Startup::databasePath(), target, folderKey());
    } catch (const DatabaseError& e) {
        return complain(QStringLiteral("数据备份失败！\n") + e.message());
    }
    say(QStringLiteral("数据备份成功：%1").arg(native(target)));
    return ok;
}

int restore(Startup& startup, const QString& dir, const QString& fileArg) {
    // A folder without a database (a new machine) or with one that no longer
    // opens can be restored into: that is what backups are for.  The lock
    // keeps the program (and another restore) off the folder.
    if (dir.trimmed().isEmpty())
        return complain(QStringLiteral("数据文件夹不能为空。"));
    if (!startup.prepareDataFolder(dir) || !startup.acquireInstanceLock())
        return failed;
    if (QFileInfo::exists(Startup::databasePath()) && !startup.openDatabase())
        complain(
            QStringLiteral("当前数据库无法打开；仍然用备份恢复，当前的数据库文件会保留下来。"));
    QString kept;
    try {
        kept = DatabaseBackup::restore(DM().db(), Startup::databasePath(),
                                       QFileInfo(fileArg).absoluteFilePath(), folderKey(),
                                       Clock::now());
    } catch (const DatabaseError& e) {
        return complain(QStringLiteral("数据恢复失败！\n") + e.message());
    }
    say(kept.isEmpty() ? QStringLiteral("数据恢复成功。")
                       : QStringLiteral("数据恢复成功。恢复前的数据保存在 %1。").arg(native(kept)));
    // The restored file opens as the program would open it (an older backup
    // is brought up to date here).
    return startup.openDatabase() ? ok : failed;
}

QString nameOf(Database& db, const QString& table, const QString& column, qint64 id) {
    // Table and column come from the fixed calls below.
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ID=?").arg(column, table), {id})
        .toString();
}

int check(Startup& startup, const QString& dir) {
    if (!useDataFolder(startup, dir))
        return failed;
    Database db;
    QStringList problems;
    QStringList lines;
    QList<StockDisagreement> stock;
    try {
        db.open(Startup::databasePath(), folderKey());
        problems = DatabaseBackup::integrityProblems(db);
        if (problems.isEmpty()) {
            stock = StockLedgerCheck::run(db);
            lines = StockLedgerCheck::lineProblems(db);
        }
        for (const QString& p : std::as_const(problems))
            complain(QStringLiteral("完整性检查：") + p);
        for (const QString& p : std::as_const(lines))
            complain(QStringLiteral("单据明细：") + p);
        for (const StockDisagreement& d : std::as_const(stock)) {
            const QString last = d.hasLedger ? figure(d.lastLedgerStock) : QStringLiteral("无");
            complain(
                QStringLiteral("库存与流水不一致：物品 %1（ID %2），仓库 %3（ID %4）："
                               "库存 %5（%6 行），流水合计 %7，最后一条流水的库存 %8")
                    .arg(nameOf(db, QStringLiteral("UArticle"), QStringLiteral("AName"), d.aid))
                    .arg(d.aid)
                    .arg(nameOf(db, QStringLiteral("SStorage"), QStringLiteral("SName"), d.sid))
                    .arg(d.sid)
                    .arg(figure(d.stock))
                    .arg(d.stockRows)
                    .arg(figure(d.ledgerSum))
                    .arg(last));
        }
    } catch (const DatabaseError& e) {
        return complain(QStringLiteral("检查没有完成：") + e.message());
    }
    const qsizetype found = problems.size() + lines.size() + stock.size();
    if (found > 0)
        return complain(QStringLiteral("检查发现 %1 个问题。").arg(found));
    say(QStringLiteral("检查通过：数据库完整，库存与出入库流水一致，单据明细的数量都大于 0。"));
    return ok;
}

int resetPassword(Startup& startup, const QString& dir, const QString& user) {
    if (!useDataFolder(startup, dir) || !startup.openDatabase())
        return failed;
    Database& db = DM().db();
    try {
        const RowSet rs = db.query(QStringLiteral("SELECT ID FROM SUser WHERE UName=?"), {user});
        if (rs.count() == 0)
            return complain(QStringLiteral("没有名为 %1 的用户。").arg(user));
        if (rs.count() > 1)
            return complain(QStringLiteral("有 %1 个名为 %2 的用户，请先在用户管理中改名。")
                                .arg(rs.count())
                                .arg(user));
        // A person is asked twice; a script gives the password as one line.
        const bool asked = TerminalInput::interactive();
        const QString password =
            TerminalInput::readSecret(asked ? QStringLiteral("新密码：") : QString());
        if (asked && password != TerminalInput::readSecret(QStringLiteral("再输入一次：")))
            return complain(QStringLiteral("两次输入的密码不一致，密码没有改变。"));
        // An empty line is no password: nothing typed, or a script's mistake.
        if (password.isEmpty())
            return complain(QStringLiteral("密码不能为空，密码没有改变。"));
        if (password.size() > passwordLimit)
            return complain(
                QStringLiteral("密码最多 %1 个字符，密码没有改变。").arg(passwordLimit));
        db.exec(QStringLiteral("UPDATE SUser SET UPass=? WHERE ID=?"),
                {PasswordHash::hash(password), rs.integer(0, QStringLiteral("ID"))});
    } catch (const DatabaseError& e) {
        return complain(QStringLiteral("密码没有改变：") + e.message());
    }
    say(QStringLiteral("用户 %1 的密码已重新设置。").arg(user));
    return ok;
}

// Pads to a width in terminal columns, where a Chinese character takes two.
QString padded(const QString& text, int columns, bool right = false) {
    int used = 0;
    for (const QChar c : text)
        used += c.unicode() >= 0x2E80 ? 2 : 1;
    const QString fill(std::max(0, columns - used), QLatin1Char(' '));
    return right ? fill + text : text + fill;
}

// Connects to the server, asking for the password when the server wants
// one that ~/.pgpass (or PGPASSWORD) did not give.
void connectServer(Database& db, const QString& conninfo) {
    try {
        db.connect(conninfo);
        return;
    } catch (const DatabaseError& e) {
        if (!e.isPasswordNeeded())
            throw;
    }
    // A person types it unseen; a script gives it as one line.
    const QString password = TerminalInput::readSecret(
        TerminalInput::interactive() ? QStringLiteral("PostgreSQL 服务器的密码：") : QString());
    if (password.isEmpty())
        throw DatabaseError(QStringLiteral("PostgreSQL 服务器要求密码，但没有输入密码。"));
    db.connect(conninfo, password);
}

// Progress lines for the tables that take a while.
class MigrationProgress {
public:
    void operator()(const QString& table, qint64 copied, qint64 total) {
        if (total < bigTable)
            return;
        if (copied == 0) {
            say(QStringLiteral("复制 %1（%2 行）……").arg(table).arg(total));
            next_ = step(total);
        } else if (copied >= next_ || copied == total) {
            say(QStringLiteral("  %1：%2 / %3 行").arg(table).arg(copied).arg(total));
            next_ = copied + step(total);
        }
    }

private:
    static constexpr qint64 bigTable = 20000;
    static qint64 step(qint64 total) { return std::max<qint64>(total / 10, bigTable); }
    qint64 next_ = 0;
};

int migrate(Startup& startup, const QString& dir, const QString& conninfo) {
    // A password on the command line is seen by every user of the computer.
    const QString refused =
        AppSettings::connectionRefusal(conninfo, QStringLiteral("命令行选项 --to "));
    if (!refused.isEmpty())
        return complain(refused);
    // The program stays off the folder: rows written to the file during or
    // after the copy would never reach the server.
    if (!useDataFolder(startup, dir) || !startup.acquireInstanceLock() || !startup.openDatabase())
        return failed;
    Database& source = DM().db();
    Database target;
    DatabaseMigration::Outcome outcome;
    try {
        connectServer(target, conninfo);
        DatabaseMigration migration(source, target);
        say(QStringLiteral("把 %1 迁移到%2")
                .arg(native(Startup::databasePath()), migration.targetName()));
        migration.setProgress(MigrationProgress());
        try {
            migration.copy();
        } catch (const DatabaseError& e) {
            return complain(QStringLiteral("迁移没有完成，目标数据库中没有写入任何内容：") +
                            e.message());
        }
        say(QStringLiteral("复制完成，正在核对……"));
        outcome = migration.verify();
    } catch (const DatabaseError& e) {
        return complain(QStringLiteral("迁移没有完成：") + e.message());
    }
    const auto line = [](const QString& what, const QString& file, const QString& server,
                         const QString& verdict) {
        say(padded(what, 20) + padded(file, 12, true) + padded(server, 12, true) +
            QStringLiteral("  ") + verdict);
    };
    const auto same = [](bool yes) {
        return yes ? QStringLiteral("一致") : QStringLiteral("不一致");
    };
    line(QStringLiteral("表"), QStringLiteral("数据库文件"), QStringLiteral("PostgreSQL"),
         QString());
    for (const DatabaseMigration::TableCount& c : std::as_const(outcome.counts))
        line(c.table, QString::number(c.source), QString::number(c.target), same(c.same()));
    line(QStringLiteral("库存与流水不一致处"), QString::number(outcome.sourceDisagreements),
         QString::number(outcome.targetDisagreements), same(outcome.sameDisagreements));
    if (!outcome.matches())
        return complain(QStringLiteral("迁移后的核对发现两边不一致，请检查上表。"));
    if (outcome.sourceDisagreements > 0)
        complain(QStringLiteral("数据库文件本身有 %1 处库存与流水不一致，已原样迁移；"
                                "可用 check 命令查看。")
                     .arg(outcome.sourceDisagreements));
    say(QStringLiteral("迁移成功：两边每个表的行数相同，库存与流水的核对结果相同。"));
    return ok;
}

} // namespace

int adminMain(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lansui"));
    QCoreApplication::setApplicationVersion(AppInfo::version);

    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("help"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("version"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("data folder"),
                                     QStringLiteral("DIR"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("server"),
                                QStringLiteral("CONNINFO"));
    parser.addOption(to);
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(parser.errorText() + QStringLiteral("\n") + QString::fromUtf8(helpText),
                        usage);
    if (parser.isSet(help)) {
        std::fputs(helpText, stdout);
        return ok;
    }
    if (parser.isSet(version)) {
        say(QStringLiteral("lansui-admin ") + AppInfo::version);
        return ok;
    }
    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    const bool alone = command == QLatin1String("check") || command == QLatin1String("migrate");
    const int wanted = alone ? 1 : 2;
    const bool known = command == QLatin1String("backup") || command == QLatin1String("restore") ||
                       command == QLatin1String("check") ||
                       command == QLatin1String("reset-password") ||
                       command == QLatin1String("migrate");
    // --to names the server for migrate and nothing else.
    const bool toRight = (command == QLatin1String("migrate")) == parser.isSet(to);
    if (!known || args.size() != wanted || !toRight)
        return complain((known ? QStringLiteral("命令 %1 的参数不对。").arg(command)
                         : command.isEmpty() ? QStringLiteral("缺少命令。")
                                             : QStringLiteral("未知命令：%1").arg(command)) +
                            QStringLiteral("\n") + QString::fromUtf8(helpText),
                        usage);

    AppSettings::tighten();
    Startup startup(Startup::Mode::CommandLine);
    const QString dir = parser.isSet(dataDir) ? parser.value(dataDir) : AppSettings::dataDir();
    if (command == QLatin1String("backup"))
        return backup(startup, dir, args[1]);
    if (command == QLatin1String("restore"))
        return restore(startup, dir, args[1]);
    if (command == QLatin1String("check"))
        return check(startup, dir);
    if (command == QLatin1String("migrate"))
        return migrate(startup, dir, parser.value(to));
    return resetPassword(startup, dir, args[1]);
}
