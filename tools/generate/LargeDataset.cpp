/*
 * Builds a new encrypted database filled with ten years of generated stock-keeping data, and
 * checks such a database for internal agreement. generate creates the file under a temporary name
 * and lets a Generator write master data, then day by day the documents with their lines and one
 * ledger row per stock movement, then the final stock rows; it renames the file only when all of
 * that succeeded. Generator keeps stock on hand in memory and draws outgoing quantities from it,
 * and borrow and requisition lines schedule return-in documents on later days. checkConsistency
 * re-reads ledger, stock, returned quantities and document lines and lists the disagreements it
 * finds.
 */
#include "LargeDataset.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/GetPY.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace LargeDataset {

namespace {

// A small generator of our own, so that the same seed gives the same data
// with every compiler and library (the standard distributions do not).
class Random {
public:
    explicit Random(quint64 seed) : state_(seed) {}
    quint64 next() {
        // Each call moves the state on by a fixed increment and scrambles a copy of it with
        // xor-shifts and multiplications, so the sequence depends only on the seed.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int range(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    // The top 53 bits of next() divided by 2^53 give a value in [0, 1) that never reaches 1, which
    // popularItem relies on.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    bool chance(double p) { return unit() < p; }
    // The vector must not be empty, since its size is the divisor; every vector passed here is
    // filled before use.
    template <typename T> const T& pick(const std::vector<T>& v) {
        return v[size_t(next() % v.size())];
    }

private:
    // Starts as the seed and is advanced by every next(), so the order of all random calls decides
    // the data.
    quint64 state_;
};

// One prepared INSERT, bound value by value and run many times.
class Insert {
public:
    // For columns {a, b} on table T the statement is "INSERT INTO T (a, b) VALUES (?, ?)". Callers
    // must then bind exactly as many values as there are columns, in column order, before each
    // run().
    Insert(sqlite3* db, const QString& table, const QStringList& columns) : db_(db) {
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")),
                                     QStringList(columns.size(), QStringLiteral("?"))
                                         .join(QStringLiteral(", ")));
        const QByteArray text = sql.toUtf8();
        // Any prepare failure, such as an unknown table or column, throws DatabaseError with
        // SQLite's message.
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Insert() { sqlite3_finalize(st_); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is destroyed when
    // this returns.
    Insert& text(const QString& v) {
        const QByteArray b = v.toUtf8();
        // n_ is pre-incremented, so the first bind after a run() goes to parameter 1; binding more
        // values than there are columns makes SQLite return an error, which check() turns into an
        // exception.
        check(sqlite3_bind_text(st_, ++n_, b.constData(), int(b.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Insert& integer(qint64 v) {
        check(sqlite3_bind_int64(st_, ++n_, v));
        return *this;
    }
    Insert& real(double v) {
        check(sqlite3_bind_double(st_, ++n_, v));
        return *this;
    }
    // Runs the statement; returns the new row's ID.
    qint64 run() {
        // Anything but SQLITE_DONE, for example a constraint violation, throws; the statement is
        // then left unreset.
        if (sqlite3_step(st_) != SQLITE_DONE)
            fail();
        // Reset lets the same statement run again for the next row; bound values stay until they
        // are rebound, and every caller rebinds all of them.
        sqlite3_reset(st_);
        n_ = 0;
        // The last inserted row ID is not changed by the reset, so this still reports the row just
        // written. Callers use it as a new warehouse ID or as the line ID that a later return-in
        // line points to.
        return sqlite3_last_insert_rowid(db_);
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() { throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db_))); }

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    // Index of the last bound parameter; 0 means the next bind goes to parameter 1.
    int n_ = 0;
};

// Runs one or more SQL statements with no result rows. The error text is copied before
// sqlite3_free releases it, and a failure throws DatabaseError carrying that text, which may be
// empty.
void execRaw(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    const QString text = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw DatabaseError(text);
}

// Empty parts are skipped, so the spaces at the joins of the concatenated literals never produce
// empty words.
QStringList words(const char* utf8) {
    return QString::fromUtf8(utf8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Rounds base times scale and keeps the result at least minimum. For example, scaled(20000, 0.001,
// 50) rounds to 20 and gives 50, while scaled(20000, 1.5, 50) gives 30000.
int scaled(double base, double scale, int minimum) {
    return std::max(minimum, int(std::lround(base * scale)));
}

struct Person {
    QString name;
    QString department;
};

// A line that can be returned later (borrow and requisition lines).
struct ReturnLine {
    // Row ID of the UOut_LY_Bill or UOut_JC_Bill line, written to the return-in line's JYID
    // column.
    qint64 lineId;
    bool borrow; // UOut_JC_Bill, else UOut_LY_Bill
    int aid;
    int sid;
    int quantity;
};

// One return-in document to write: the person who brings the items back and the lines returned
// together.
struct ReturnEvent {
    QString person;
    std::vector<ReturnLine> lines;
};

// Indexed by the borrow flag (0 for requisition, 1 for borrow), both when return-in lines name
// their source table and when checkConsistency walks those tables.
const char* const lineTablesReturned[2] = {"UOut_LY_Bill", "UOut_JC_Bill"};

// Holds every piece of state the generation needs. run() must be called once, and the document
// methods assume masterData() has filled the items, warehouses, persons and stock arrays.
class Generator {
public:
    Generator(const Options& o, sqlite3* db) : o_(o), db_(db), rnd_(o.seed) {}

    Summary run();

private:
    void masterData();
    void documents();
    void writeStock();

    // Stock on hand, kept in memory while the documents are written.
    qint64& stock(int aid, int sid) { return stock_[size_t(aid - 1) * warehouses_ + (sid - 1)]; }
    // Applies in minus out to the stock of (aid, sid), keeps the per-warehouse sets of items in
    // stock in step, and writes one UWList ledger row carrying the balance after the movement.
    void move(const QString& kind, const QString& number, int sid, int aid, qint64 in,
              qint64 out);
    // A random item with stock in the warehouse, 0 when there is none.
    int itemWithStock(int sid);
    // Returns an item ID from 1 to created_, favouring low IDs.
    int popularItem();

    // Returns the next document number of a table for the current day.
    QString newNumber(const QString& table);
    // Writes a header row with the six columns common to all documents, followed by the extra
    // columns that extraValues binds, and returns its number.
    QString header(const QString& table, const QStringList& extraColumns,
                   const std::function<void(Insert&)>& extraValues, int del = 0);
    const Person& person() { return rnd_.pick(persons_); }

    void request();
    void purchase();
    void simpleOut(const QString& table, const QString& kind);
    void simpleIn(const QString& table, const QString& kind);
    void requisitionOrBorrow(bool borrow);
    void returnIn(const ReturnEvent& e);
    void transfer();

    // Both insert lookups share inserts_, keyed by table name, so the column list given on a
    // table's first use is kept for all later rows of that table.
    Insert& lineInsert(const QString& table, const QStringList& extra);
    Insert& headerInsert(const QString& table, const QStringList& extra);

    const Options& o_;
    sqlite3* db_;
    Random rnd_;
    Summary s_;

    int items_ = 0;
    // Set again from the warehouse list in masterData; every flat pair index and the writeStock
    // decoding depend on it.
    int warehouses_ = 10;
    int days_ = 0;
    int today_ = 0; // day index from the first day
    QString todayText_;
    QString todayShort_;
    QDate first_;
    const QString user_ = QStringLiteral("系统管理员");

    // Non-decreasing along the item IDs, which lets documents() advance created_ with a single
    // forward scan.
    std::vector<int> itemDay_;       // creation day of each item (index aid-1)
    std::vector<double> itemPrice_;  // index aid-1
    // Only items 1 to created_ are used by popularItem on a given day.
    int created_ = 0;                // items created by today
    std::vector<QString> warehouseNames_;
    std::vector<Person> persons_;
    int suppliers_ = 0;

    // Flat (aid, sid) table: index (aid-1)*warehouses_ + (sid-1). With 10 warehouses, item 3 in
    // warehouse 2 is at index 21.
    std::vector<qint64> stock_;
    std::vector<int> stockOrder_; // pairs in the order of their first movement
    // Marks pairs already in stockOrder_, so each pair is listed once.
    std::vector<char> stockSeen_;
    std::vector<std::vector<int>> positive_; // per warehouse: items with stock > 0
    std::vector<int> positivePos_;           // pair -> index in positive_, -1 when absent

    // The key is the table name followed by yymmdd, so the counters restart for each table on each
    // day.
    QHash<QString, int> numbers_; // table + date -> documents so far
    // Keyed by day index; documents() writes each day's events and erases the entry. Only events
    // due before the last day are ever stored.
    std::map<int, std::vector<ReturnEvent>> returns_;
    // Each Insert is heap-allocated and map nodes do not move, so references handed out stay valid
    // while more tables are added.
    std::map<QString, std::unique_ptr<Insert>> inserts_;
    // Created in documents() before any movement; move() writes through it.
    std::unique_ptr<Insert> ledger_;
};

// The common header columns come first, which is the order header() binds them in.
Insert& Generator::headerInsert(const QString& table, const QStringList& extra) {
    auto& slot = inserts_[table];
    if (!slot)
        slot = std::make_unique<Insert>(db_, table,
                                        QStringList{"theNum", "myDate", "theDate", "theUser",
                                                    "Remark", "theDel"} +
                                            extra);
    return *slot;
}

// Every line caller binds these six values first (document number, item, quantity, empty remark,
// line number, deleted flag) and then its extra columns in the order listed.
Insert& Generator::lineInsert(const QString& table, const QStringList& extra) {
    auto& slot = inserts_[table];
    if (!slot)
        slot = std::make_unique<Insert>(
            db_, table, QStringList{"theNum", "AID", "theCount", "Remark", "myID", "theDel"} + extra);
    return *slot;
}

QString Generator::newNumber(const QString& table) {
    // As NewNum numbers them: the date as yymmdd, then the day's sequence.
    const int n = ++numbers_[table + todayShort_];
    // The sequence is padded to four digits and never cut, so the fifth document of a day gives
    // yymmdd followed by 0005, and document 10000 would give five digits.
    QString seq = QString::number(n);
    if (seq.size() < 4)
        seq = QString(4 - seq.size(), QLatin1Char('0')) + seq;
    return todayShort_ + seq;
}

QString Generator::header(const QString& table, const QStringList& extraColumns,
                          const std::function<void(Insert&)>& extraValues, int del) {
    const QString number = newNumber(table);
    Insert& ins = headerInsert(table, extraColumns);
    // The current day goes to both myDate and theDate, the remark is empty and del marks the
    // document deleted when 1.
    ins.text(number).text(todayText_).text(todayText_).text(user_).text(QString()).integer(del);
    // extraValues must bind exactly the extra columns, in the order given in extraColumns.
    extraValues(ins);
    // The header is written before its lines, and the s_.documents count rises only once that
    // write succeeded.
    ins.run();
    ++s_.documents;
    return number;
}

void Generator::move(const QString& kind, const QString& number, int sid, int aid, qint64 in,
                     qint64 out) {
    qint64& w = stock(aid, sid);
    w += in - out;
    // Same flat index as stock(); it addresses stockSeen_, stockOrder_ and positivePos_.
    const size_t pair = size_t(aid - 1) * warehouses_ + (sid - 1);
    // The first movement of a pair fixes its place in stockOrder_, and writeStock writes the UWare
    // rows in that order.
    if (!stockSeen_[pair]) {
        stockSeen_[pair] = 1;
        stockOrder_.push_back(int(pair));
    }
    // Keep the set of items with stock per warehouse up to date.
    std::vector<int>& set = positive_[size_t(sid - 1)];
    int& pos = positivePos_[pair];
    // An item enters the warehouse set when its stock turns positive and is removed when it falls
    // to zero or below.
    if (w > 0 && pos < 0) {
        pos = int(set.size());
        set.push_back(aid);
    } else if (w <= 0 && pos >= 0) {
        // Swap-and-pop: the last item takes the freed slot and its recorded position is updated.
        // For example, removing set[1] from {7, 4, 9} gives {7, 9}, and item 9's position becomes
        // 1.
        const int last = set.back();
        set[size_t(pos)] = last;
        positivePos_[size_t(last - 1) * warehouses_ + (sid - 1)] = pos;
        set.pop_back();
        pos = -1;
    }
    // The bound values follow the column order given in documents(): kind, number, warehouse,
    // item, in, out, date, user, and the balance w after this movement.
    ledger_->text(kind).text(number).integer(sid).integer(aid).real(double(in)).real(double(out))
        .text(todayText_).text(user_).real(double(w));
    ledger_->run();
    ++s_.ledgerRows;
}

// Uniform over the items currently in stock in that warehouse; a return of 0 stops pickOut.
int Generator::itemWithStock(int sid) {
    const std::vector<int>& set = positive_[size_t(sid - 1)];
    return set.empty() ? 0 : rnd_.pick(set);
}

int Generator::popularItem() {
    // Some items move far more often than others.
    const double u = rnd_.unit();
    // Squaring u pushes the picks towards older, lower IDs. With created_ = 100, u = 0.5 gives 25
    // and item 26, while u = 0.9 gives 81 and item 82. Since item 1 is created on day 0, created_
    // is at least 1 here.
    return 1 + std::min(created_ - 1, int(u * u * created_));
}

// Master data is committed in its own transaction; documents() and writeStock() open and commit
// their own.
Summary Generator::run() {
    const int years = 10;
    // The span ends on o_.end and starts the day after the same date ten years earlier, so it
    // covers ten whole years.
    first_ = o_.end.addYears(-years).addDays(1);
    // Inclusive day count, so today_ runs from 0 to days_-1 and the last index is o_.end.
    days_ = int(first_.daysTo(o_.end)) + 1;
    execRaw(db_, QStringLiteral("BEGIN"));
    masterData();
    execRaw(db_, QStringLiteral("COMMIT"));
    documents();
    writeStock();
    return s_;
}

// Writes categories, warehouses, departments, persons, suppliers and items, and sizes the stock
// arrays. Counts follow o_.scale with lower limits, and the names built here are remembered for
// later rows.
void Generator::masterData() {
    const double sc = o_.scale;
    items_ = scaled(20000, sc, 50);
    const int categories = scaled(200, sc, 5);
    const int departments = scaled(30, sc, 3);
    const int persons = scaled(500, sc, 10);
    suppliers_ = scaled(300, sc, 3);

    // Categories.
    const QStringList groups = words("办公用品 电脑耗材 劳保用品 清洁用品 五金工具 电工器材 "
                                     "印刷用品 家具 厨房用品 医疗用品 车辆配件 仪器仪表 "
                                     "包装材料 文体用品 照明器材 消防器材 水暖器材 安防设备 "
                                     "通讯器材 化学试剂");
    std::vector<QString> categoryNames;
    {
        Insert ins(db_, QStringLiteral("UAType"), {"theName", "Remark"});
        for (int i = 0; i < categories; ++i) {
            // There are 20 group words, each followed by a two-digit round number: i = 0 gives the
            // first word plus 01, and i = 20 gives the first word plus 02.
            const QString name = groups[i % groups.size()] +
                                 QStringLiteral("%1").arg(i / groups.size() + 1, 2, 10, QLatin1Char('0'));
            ins.text(name).text(QString()).run();
            categoryNames.push_back(name);
        }
    }

    // Warehouses: the new file's own "物品仓库" (ID 1) and nine more, all
    // granted to the administrator.
    warehouseNames_ = {QStringLiteral("物品仓库")};
    {
        // The nine new warehouses come after warehouse 1. Other code looks a warehouse's name up
        // at index sid-1, so the positions in warehouseNames_ must match the IDs these rows
        // receive.
        const QStringList names = words("东区仓库 西区仓库 南区仓库 北区仓库 中心仓库 备件仓库 "
                                        "耗材仓库 工具仓库 设备仓库");
        Insert ins(db_, QStringLiteral("SStorage"), {"SName", "Remark", "thePY"});
        Insert grant(db_, QStringLiteral("SLW"), {"UID", "SID", "SName"});
        for (const QString& n : names) {
            // The ID returned by the SStorage insert is used for the SLW row, which grants the
            // warehouse to user ID 1.
            const qint64 sid = ins.text(n).text(QString()).text(GetPY(n)).run();
            grant.integer(1).integer(sid).text(n).run();
            warehouseNames_.push_back(n);
        }
    }
    // Normally 10, and from here on used as the row width of the flat pair tables.
    warehouses_ = int(warehouseNames_.size());

    // Departments and persons.
    const QStringList deptWords = words("行政 财务 人事 采购 销售 生产 质检 研发 设备 后勤 "
                                        "仓储 信息 安保 物流 工程");
    std::vector<QString> deptNames;
    {
        Insert ins(db_, QStringLiteral("SDepartment"), {"DName", "Remark", "thePY"});
        for (int i = 0; i < departments; ++i) {
            // Department words cycle in order; from the sixteenth department on, a round prefix is
            // added, so i = 15 gives 第2 plus the first word plus 部.
            QString name = deptWords[i % deptWords.size()] + QStringLiteral("部");
            if (i >= deptWords.size())
                name = QStringLiteral("第%1").arg(i / deptWords.size() + 1) + name;
            ins.text(name).text(QString()).text(GetPY(name)).run();
            deptNames.push_back(name);
        }
    }
    {
        const QStringList surnames = words("王 李 张 刘 陈 杨 赵 黄 周 吴 徐 孙 胡 朱 高 林 何 "
                                           "郭 马 罗 梁 宋 郑 谢 韩 唐 冯 于 董 萧");
        const QStringList given = words("伟 芳 娜 敏 静 丽 强 磊 军 洋 勇 艳 杰 涛 明 超 秀 "
                                        "霞 平 刚 桂 英 华 玉 兰 文 斌 波 宁 凯");
        const QStringList jobs = words("职员 主管 经理 技术员 保管员 司机");
        Insert ins(db_, QStringLiteral("SPerson"),
                   {"theNum", "DName", "PName", "theJob", "thePhone", "theIDCard", "theAddress",
                    "Remark", "thePY"});
        // Names are drawn at random and may repeat; departments are handed out in turn, so person
        // i belongs to department i modulo the department count.
        for (int i = 0; i < persons; ++i) {
            QString name = surnames[rnd_.range(0, int(surnames.size()) - 1)] +
                           given[rnd_.range(0, int(given.size()) - 1)];
            if (rnd_.chance(0.6))
                name += given[rnd_.range(0, int(given.size()) - 1)];
            const QString dept = deptNames[size_t(i) % deptNames.size()];
            // theNum is P followed by the five-digit index from 1, and the phone is 13 followed by
            // nine random digits.
            ins.text(QStringLiteral("P%1").arg(i + 1, 5, 10, QLatin1Char('0')))
                .text(dept)
                .text(name)
                .text(jobs[rnd_.range(0, int(jobs.size()) - 1)])
                .text(QStringLiteral("13%1").arg(rnd_.range(100000000, 999999999)))
                .text(QString())
                .text(QString())
                .text(QString())
                .text(GetPY(name))
                .run();
            persons_.push_back({name, dept});
        }
    }

    // Suppliers.
    {
        const QStringList cities = words("北京 上海 广州 深圳 杭州 南京 苏州 成都 武汉 西安 "
                                         "天津 重庆 长沙 郑州 济南 青岛");
        const QStringList trades = words("宏达 华信 鑫源 恒通 正泰 金鼎 瑞丰 天诚 永盛 博远");
        Insert ins(db_, QStringLiteral("UMerchant"),
                   {"MName", "MPhone", "MProson", "MAddress", "Remark", "thePY"});
        for (int i = 0; i < suppliers_; ++i) {
            // 16 cities times 10 trade words give 160 distinct names. Past that, a round number is
            // appended: i = 16 uses the first city with the second trade word, and i = 160 repeats
            // the first name with 2 on the end.
            const QString name = cities[i % cities.size()] + trades[(i / cities.size()) % trades.size()] +
                                 QStringLiteral("商贸有限公司") +
                                 (i >= cities.size() * trades.size()
                                      ? QString::number(i / (cities.size() * trades.size()) + 1)
                                      : QString());
            ins.text(name)
                .text(QStringLiteral("0%1").arg(rnd_.range(10000000, 99999999)))
                .text(persons_[size_t(i) % persons_.size()].name)
                .text(cities[i % cities.size()] + QStringLiteral("市"))
                .text(QString())
                .text(GetPY(name))
                .run();
        }
    }

    // Items: most exist from the first year, the rest arrive over the years,
    // in the order of their IDs.
    {
        const QStringList kinds = words("黑色 蓝色 红色 白色 不锈钢 塑料 木制 铝合金 加厚 "
                                        "便携式 多功能 高强度 防水 无线 静音 节能 重型 迷你");
        const QStringList things = words("签字笔 文件夹 打印纸 订书机 剪刀 胶带 计算器 笔记本 "
                                         "螺丝刀 扳手 电钻 手套 口罩 灯泡 插座 电池 硒鼓 墨盒 "
                                         "U盘 鼠标 键盘 显示器 椅子 档案柜 白板 扫把 拖把 "
                                         "垃圾袋 洗手液 抹布 安全帽 工作服 万用表 卷尺 水管 阀门");
        const QStringList units = words("个 支 把 包 盒 箱 台 件 套 卷 只 双");
        Insert ins(db_, QStringLiteral("UArticle"),
                   {"theNum", "AType", "AName", "AStandard", "AUnit", "APrice", "FJCount",
                    "Remark", "YJMin", "YJMax", "theYJ", "thePY", "theDate"});
        // The first 60% of items are spread over the first 365 days and the rest over the
        // remaining days.
        const int early = items_ * 6 / 10;
        QHash<int, int> perDay;
        for (int i = 0; i < items_; ++i) {
            // With 20000 items, early is 12000: item index 6000 gets day 182, and index 12000 gets
            // day 365. The second formula stays below days_ for the last item, so every item
            // appears within the span.
            const int day = i < early ? int(qint64(i) * 365 / early)
                                      : 365 + int(qint64(i - early) * (days_ - 365) /
                                                  std::max(1, items_ - early));
            itemDay_.push_back(day);
            const QDate date = first_.addDays(day);
            // Item numbers are the creation day as yymmdd plus a four-digit count of items created
            // that day, like document numbers.
            const int seq = ++perDay[day];
            QString s = QString::number(seq);
            if (s.size() < 4)
                s = QString(4 - s.size(), QLatin1Char('0')) + s;
            const QString name = kinds[rnd_.range(0, int(kinds.size()) - 1)] +
                                 things[rnd_.range(0, int(things.size()) - 1)];
            // Prices run from 0.50 to 2000.00 in whole cents and are reused on every document line
            // for that item.
            const double price = double(rnd_.range(50, 200000)) / 100.0;
            itemPrice_.push_back(price);
            // About 30% of items get alert limits of 10 to 80 and 300 to 900; the rest get 9 and
            // 99 with the flag set to 否.
            const bool alert = rnd_.chance(0.3);
            ins.text(date.toString(QStringLiteral("yyMMdd")) + s)
                .text(categoryNames[size_t(rnd_.range(0, categories - 1))])
                .text(name)
                .text(QStringLiteral("%1-%2").arg(QChar(u'A' + rnd_.range(0, 25))).arg(rnd_.range(1, 999)))
                .text(units[rnd_.range(0, int(units.size()) - 1)])
                .real(price)
                .integer(0)
                .text(QString())
                .integer(alert ? rnd_.range(10, 80) : 9)
                .integer(alert ? rnd_.range(300, 900) : 99)
                .text(alert ? QStringLiteral("是") : QStringLiteral("否"))
                .text(GetPY(name))
                .text(date.toString(QStringLiteral("yyyy-MM-dd")))
                .run();
        }
    }

    // Start-up alerts on, as a site that uses them has them.
    execRaw(db_, QStringLiteral("UPDATE SMRX SET theTX = 1, YJMin = 1, YJMax = 1 WHERE ID = 1"));

    // Every pair starts with no stock, not yet seen and in no warehouse set.
    const size_t pairs = size_t(items_) * warehouses_;
    stock_.assign(pairs, 0);
    stockSeen_.assign(pairs, 0);
    positivePos_.assign(pairs, -1);
    positive_.assign(size_t(warehouses_), {});
}

// Writes a request document and its lines. Requests never move stock, and items may repeat within
// one request.
void Generator::request() {
    const Person& p = person();
    const Person& h = person();
    // A deleted request (1%) has theDel set on its header and on all its lines.
    const bool deleted = rnd_.chance(0.01);
    const QString num = header(QStringLiteral("USQ"), {"theSQPro", "theBGPro", "DName"},
                               [&](Insert& i) { i.text(p.name).text(h.name).text(p.department); },
                               deleted ? 1 : 0);
    Insert& line = lineInsert(QStringLiteral("USQ_Bill"), {"APrice", "theCG", "theLY", "theJY"});
    const int n = rnd_.range(1, 30);
    for (int k = 1; k <= n; ++k) {
        const int aid = popularItem();
        const int qty = rnd_.range(1, 50);
        // Most requests were bought or handed out since.
        const int r = rnd_.range(0, 9);
        // theCG, theLY and theJY get the full quantity for r of 0 to 4, for r = 5 and for r = 6,
        // so half of the lines are marked as bought and 30% get none of the three.
        line.text(num).integer(aid).real(qty).text(QString()).integer(k).integer(deleted ? 1 : 0)
            .real(itemPrice_[size_t(aid - 1)])
            .real(r < 5 ? qty : 0)
            .real(r == 5 ? qty : 0)
            .real(r == 6 ? qty : 0)
            .run();
        ++s_.lines;
    }
}

void Generator::purchase() {
    const Person& p = person();
    const Person& h = person();
    // Warehouse 1 is chosen 30% of the time plus its share of the uniform draw, so it receives the
    // most purchases.
    const int sid = rnd_.chance(0.3) ? 1 : rnd_.range(1, warehouses_);
    const int mid = rnd_.range(1, suppliers_);
    const QString num = header(QStringLiteral("UIn_CG"),
                               {"theCGPro", "theBGPro", "MID", "SID", "SName"}, [&](Insert& i) {
                                   i.text(p.name).text(h.name).integer(mid).integer(sid).text(
                                       warehouseNames_[size_t(sid - 1)]);
                               });
    Insert& line = lineInsert(QStringLiteral("UIn_CG_Bill"), {"APrice", "SID"});
    const int n = rnd_.range(10, 60);
    std::vector<int> used;
    for (int k = 1; k <= n; ++k) {
        const int aid = popularItem();
        // Repeated items are skipped, so a purchase can have fewer than n lines. Line numbers use
        // used.size(), so they stay consecutive.
        if (std::find(used.begin(), used.end(), aid) != used.end())
            continue;
        used.push_back(aid);
        const int qty = rnd_.range(10, 200);
        line.text(num).integer(aid).real(qty).text(QString()).integer(int(used.size())).integer(0)
            .real(itemPrice_[size_t(aid - 1)])
            .integer(sid)
            .run();
        ++s_.lines;
        // Each purchase line adds its quantity to stock and writes a ledger row.
        move(QStringLiteral("采购入库"), num, sid, aid, qty, 0);
    }
}

// Picks up to n distinct items with stock in the warehouse, with a quantity
// each that the stock covers.
static std::vector<std::pair<int, int>> pickOut(Random& rnd, int n,
                                                const std::function<int()>& candidate,
                                                const std::function<qint64(int)>& onHand,
                                                int maxQty) {
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < n; ++k) {
        // Stock is not changed while picking; dropping repeated items keeps one item from being
        // counted twice against the same stock.
        const int aid = candidate();
        if (aid == 0)
            break;
        if (std::any_of(out.begin(), out.end(), [aid](const auto& x) { return x.first == aid; }))
            continue;
        const qint64 have = onHand(aid);
        // The candidate comes from the in-stock set, so have is at least 1 and the quantity is
        // between 1 and min(have, maxQty). Since every outgoing quantity is drawn here, no issue
        // takes more than the stock on hand.
        out.push_back({aid, rnd.range(1, int(std::min<qint64>(have, maxQty)))});
    }
    return out;
}

// Writes a return or loss document that takes stock out of one warehouse. When that warehouse has
// no stock, no document is written, but documents() still counts the attempt.
void Generator::simpleOut(const QString& table, const QString& kind) {
    const int sid = rnd_.range(1, warehouses_);
    auto lines = pickOut(
        rnd_, rnd_.range(1, 10), [&] { return itemWithStock(sid); }, [&](int aid) { return stock(aid, sid); }, 20);
    if (lines.empty())
        return;
    const Person& p = person();
    const Person& h = person();
    const QString sname = warehouseNames_[size_t(sid - 1)];
    QString num;
    QString priceColumn;
    // Only UOut_TH names a supplier, and its lines keep the price in APrice instead of thePrice.
    if (table == QLatin1String("UOut_TH")) {
        const int mid = rnd_.range(1, suppliers_);
        num = header(table, {"theTHPro", "theBGPro", "MID", "SID", "SName"}, [&](Insert& i) {
            i.text(p.name).text(h.name).integer(mid).integer(sid).text(sname);
        });
        priceColumn = QStringLiteral("APrice");
    } else {
        num = header(table, {"thePZPro", "theBGPro", "SID", "SName"},
                     [&](Insert& i) { i.text(p.name).text(h.name).integer(sid).text(sname); });
        priceColumn = QStringLiteral("thePrice");
    }
    // The line table is the header table name followed by _Bill, which gives it a separate entry
    // in inserts_.
    Insert& line = lineInsert(table + QStringLiteral("_Bill"), {priceColumn, "SID"});
    int k = 0;
    for (const auto& [aid, qty] : lines) {
        line.text(num).integer(aid).real(qty).text(QString()).integer(++k).integer(0)
            .real(itemPrice_[size_t(aid - 1)])
            .integer(sid)
            .run();
        ++s_.lines;
        move(kind, num, sid, aid, 0, qty);
    }
}

// Writes a surplus document that adds random popular items to one warehouse. Items may repeat, and
// each line moves stock separately.
void Generator::simpleIn(const QString& table, const QString& kind) {
    const int sid = rnd_.range(1, warehouses_);
    const Person& p = person();
    const Person& h = person();
    const QString num =
        header(table, {"thePZPro", "theBGPro", "SID", "SName"}, [&](Insert& i) {
            i.text(p.name).text(h.name).integer(sid).text(warehouseNames_[size_t(sid - 1)]);
        });
    Insert& line = lineInsert(table + QStringLiteral("_Bill"), {"thePrice", "SID"});
    const int n = rnd_.range(1, 10);
    // Quantities are 1 to 10. No stock check is needed because these lines only add stock.
    for (int k = 1; k <= n; ++k) {
        const int aid = popularItem();
        const int qty = rnd_.range(1, 10);
        line.text(num).integer(aid).real(qty).text(QString()).integer(k).integer(0)
            .real(itemPrice_[size_t(aid - 1)])
            .integer(sid)
            .run();
        ++s_.lines;
        move(kind, num, sid, aid, qty, 0);
    }
}

void Generator::requisitionOrBorrow(bool borrow) {
    // Warehouse 1 gets about 30% plus its uniform share, as in purchase().
    const int sid = rnd_.chance(0.3) ? 1 : rnd_.range(1, warehouses_);
    auto lines = pickOut(
        rnd_, borrow ? rnd_.range(1, 15) : rnd_.range(1, 36), [&] { return itemWithStock(sid); },
        [&](int aid) { return stock(aid, sid); }, borrow ? 5 : 20);
    if (lines.empty())
        return;
    const Person& p = person();
    const Person& a = person();
    const Person& h = person();
    const QString sname = warehouseNames_[size_t(sid - 1)];
    const QString table = borrow ? QStringLiteral("UOut_JC") : QStringLiteral("UOut_LY");
    const QString num =
        borrow ? header(table, {"theLYPro", "thePZPro", "theBGPro", "DName", "SID", "SName"},
                        [&](Insert& i) {
                            i.text(p.name).text(a.name).text(h.name).text(p.department).integer(sid)
                                .text(sname);
                        })
               : header(table, {"theLYPro", "theBGPro", "DName", "SID", "SName"}, [&](Insert& i) {
                     i.text(p.name).text(h.name).text(p.department).integer(sid).text(sname);
                 });
    Insert& line = borrow ? lineInsert(QStringLiteral("UOut_JC_Bill"),
                                       {"SID", "thePrice", "GHCount", "theGH"})
                          : lineInsert(QStringLiteral("UOut_LY_Bill"), {"SID", "thePrice", "GHCount"});

    // When the items come back.  A borrower brings a document's items back
    // together; a few never come back or only in part.  Requisitioned items
    // rarely come back.
    const int dueDays = borrow ? (rnd_.chance(0.5) ? 7 : rnd_.range(1, 4) * 10) : 0;
    // A borrowing comes back within ten days after its due days, and a requisition within 60 days;
    // both can fall past the last generated day.
    const int backDay = today_ + (borrow ? rnd_.range(1, dueDays + 10) : rnd_.range(1, 60));
    ReturnEvent event{p.name, {}};
    int k = 0;
    for (const auto& [aid, qty] : lines) {
        int back = 0;
        const double r = rnd_.unit();
        // Borrowed lines come back whole 97% of the time, half 1.5% (which is 0 for a quantity of
        // 1) and not at all 1.5%. Requisitioned lines come back in 1% of cases with half the
        // quantity, at least 1.
        if (borrow)
            back = r < 0.97 ? qty : (r < 0.985 ? qty / 2 : 0);
        else
            back = r < 0.01 ? std::max(1, qty / 2) : 0;
        // Only returns that fall inside the generated span are recorded, so GHCount always equals
        // what later return-in lines bring back, which checkConsistency checks.
        const bool realised = back > 0 && backDay < days_;
        // Extra values follow the order of the column list: SID, thePrice, GHCount, and for
        // borrowings theGH, which is bound just below.
        line.text(num).integer(aid).real(qty).text(QString()).integer(++k).integer(0)
            .integer(sid)
            .real(itemPrice_[size_t(aid - 1)])
            .real(realised ? back : 0);
        if (borrow)
            line.integer(dueDays);
        // The new line's row ID is kept so that the return-in line can point back to it.
        const qint64 id = line.run();
        ++s_.lines;
        move(borrow ? QStringLiteral("借用出库") : QStringLiteral("领用出库"), num, sid, aid, 0, qty);
        if (realised)
            event.lines.push_back({id, borrow, aid, sid, back});
    }
    // Several events can fall on the same day; each one becomes its own return-in document.
    if (!event.lines.empty())
        returns_[backDay].push_back(std::move(event));
}

// Writes one return-in document for a due event. Each line points back to its source line through
// JYID and JYT and adds the returned quantity to the warehouse it left.
void Generator::returnIn(const ReturnEvent& e) {
    const Person& h = person();
    const QString num = header(QStringLiteral("UIn_GH"), {"theGHPro", "theBGPro"},
                               [&](Insert& i) { i.text(e.person).text(h.name); });
    Insert& line = lineInsert(QStringLiteral("UIn_GH_Bill"), {"SID", "JYID", "JYT"});
    int k = 0;
    for (const ReturnLine& r : e.lines) {
        line.text(num).integer(r.aid).real(r.quantity).text(QString()).integer(++k).integer(0)
            .integer(r.sid)
            .integer(r.lineId)
            .text(QLatin1String(lineTablesReturned[r.borrow ? 1 : 0]))
            .run();
        ++s_.lines;
        move(QStringLiteral("归还入库"), num, r.sid, r.aid, r.quantity, 0);
    }
}

// Moves stock from one warehouse to another and writes two ledger rows per line, one out and one
// in.
void Generator::transfer() {
    const int from = rnd_.range(1, warehouses_);
    // Drawing from one warehouse fewer and stepping past from gives a uniform choice among the
    // others. With from = 4, a draw of 4 becomes 5, and a draw of 3 stays 3.
    int to = rnd_.range(1, warehouses_ - 1);
    if (to >= from)
        ++to;
    auto lines = pickOut(
        rnd_, rnd_.range(1, 40), [&] { return itemWithStock(from); },
        [&](int aid) { return stock(aid, from); }, 30);
    if (lines.empty())
        return;
    const Person& h = person();
    const QString num = header(QStringLiteral("UDB"), {"theBGPro", "DBName", "RKName"}, [&](Insert& i) {
        i.text(h.name).text(warehouseNames_[size_t(from - 1)]).text(warehouseNames_[size_t(to - 1)]);
    });
    Insert& line = lineInsert(QStringLiteral("UDB_Bill"), {"thePrice", "DBID", "RKID"});
    int k = 0;
    for (const auto& [aid, qty] : lines) {
        line.text(num).integer(aid).real(qty).text(QString()).integer(++k).integer(0)
            .real(itemPrice_[size_t(aid - 1)])
            .integer(from)
            .integer(to)
            .run();
        ++s_.lines;
        move(QStringLiteral("调拨出库"), num, from, aid, 0, qty);
        move(QStringLiteral("调拨入库"), num, to, aid, qty, 0);
    }
}

void Generator::documents() {
    ledger_ = std::make_unique<Insert>(
        db_, QStringLiteral("UWList"),
        QStringList{"theType", "theNum", "SID", "AID", "theIn", "theOut", "theDate", "UName",
                    "KCCount"});
    // Documents other than return-ins, which follow from the borrowings.
    const qint64 total = scaled(56000, o_.scale, 60);
    // Document kinds drawn each step; return-ins are not among them.
    enum Kind { SQ, CG, TH, LY, JC, DB, BS, BY };
    // The weights add up to 100, so each is a percentage of the drawn documents.
    const std::vector<std::pair<Kind, int>> weights = {{CG, 20}, {LY, 40}, {JC, 10}, {SQ, 10},
                                                       {TH, 3},  {DB, 7},  {BS, 5},  {BY, 5}};
    qint64 written = 0;
    execRaw(db_, QStringLiteral("BEGIN"));
    // Each day: bring newly created items into use, write the return-ins due that day, then the
    // day's share of new documents.
    for (today_ = 0; today_ < days_; ++today_) {
        const QDate d = first_.addDays(today_);
        todayText_ = d.toString(QStringLiteral("yyyy-MM-dd"));
        todayShort_ = d.toString(QStringLiteral("yyMMdd"));
        // This relies on itemDay_ being non-decreasing along the item IDs.
        while (created_ < items_ && itemDay_[size_t(created_)] <= today_)
            ++created_;
        const auto due = returns_.find(today_);
        if (due != returns_.end()) {
            for (const ReturnEvent& e : due->second)
                returnIn(e);
            returns_.erase(due);
        }
        // A cumulative target, so rounding does not accumulate: the last day always reaches total,
        // and written ends equal to it.
        const qint64 until = total * (today_ + 1) / days_;
        for (; written < until; ++written) {
            // Walks the cumulative weights. 0 to 19 gives CG, 20 to 59 LY, 60 to 69 JC, 70 to 79
            // SQ, 80 to 82 TH, 83 to 89 DB, 90 to 94 BS, and 95 to 99 BY.
            int w = rnd_.range(0, 99);
            Kind kind = CG;
            for (const auto& [k, weight] : weights) {
                if (w < weight) {
                    kind = k;
                    break;
                }
                w -= weight;
            }
            switch (kind) {
            case SQ: request(); break;
            case CG: purchase(); break;
            case TH: simpleOut(QStringLiteral("UOut_TH"), QStringLiteral("退货出库")); break;
            case LY: requisitionOrBorrow(false); break;
            case JC: requisitionOrBorrow(true); break;
            case DB: transfer(); break;
            case BS: simpleOut(QStringLiteral("UOut_BS"), QStringLiteral("报损出库")); break;
            case BY: simpleIn(QStringLiteral("UIn_BY"), QStringLiteral("报溢入库")); break;
            }
        }
        // A commit every 30 days keeps each transaction bounded, and progress is reported at the
        // same points.
        if (today_ % 30 == 29) {
            execRaw(db_, QStringLiteral("COMMIT"));
            execRaw(db_, QStringLiteral("BEGIN"));
            if (o_.progress)
                o_.progress(today_ + 1, days_);
        }
    }
    execRaw(db_, QStringLiteral("COMMIT"));
    if (o_.progress)
        o_.progress(days_, days_);
}

// Writes one UWare row per pair that ever moved, including pairs whose balance ended at zero, in
// the order of their first movement.
void Generator::writeStock() {
    execRaw(db_, QStringLiteral("BEGIN"));
    Insert ins(db_, QStringLiteral("UWare"), {"AID", "SID", "WCount"});
    for (const int pair : stockOrder_) {
        // Inverse of the flat index: with 10 warehouses, pair 21 gives item 3 and warehouse 2.
        const int aid = pair / warehouses_ + 1;
        const int sid = pair % warehouses_ + 1;
        ins.integer(aid).integer(sid).real(double(stock_[size_t(pair)])).run();
        ++s_.stockRows;
    }
    execRaw(db_, QStringLiteral("COMMIT"));
    s_.items = items_;
}

QString keyLiteral(const QString& key) {
    QString k = key;
    k.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + k + QLatin1Char('\'');
}

} // namespace

// Checks the options, builds the database at path.new, and moves it to Data/db.edb only after
// everything was written. On any exception the partial file is removed and the exception rethrown.
Summary generate(const Options& o) {
    // Scale must be above 0 and at most 10, since it multiplies every count.
    if (o.scale <= 0.0 || o.scale > 10.0)
        throw DatabaseError(QStringLiteral("scale must be above 0 and at most 10"));
    if (!o.end.isValid())
        throw DatabaseError(QStringLiteral("the end date is not a valid date"));
    const QString dataDir = QDir(o.dataDir).absolutePath();
    if (!QDir().mkpath(dataDir + QStringLiteral("/Data")))
        throw DatabaseError(QStringLiteral("cannot make the folder %1/Data").arg(dataDir));
    // Both folders are limited to owner read, write and execute; the result of setPermissions is
    // not checked.
    for (const QString& d : {dataDir, dataDir + QStringLiteral("/Data")})
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = dataDir + QStringLiteral("/Data/db.edb");
    // An existing database is never overwritten; a leftover .new file from an earlier run is
    // simply removed.
    if (QFileInfo::exists(path))
        throw DatabaseError(QStringLiteral("%1 exists already; remove it first").arg(path));
    const QString building = path + QStringLiteral(".new");
    QFile::remove(building);

    Summary summary;
    try {
        {
            Database db;
            // The schema is created through Database, which is closed again before raw SQLite
            // takes over for the bulk writes.
            db.create(building, o.key);
            Schema::create(db);
            db.close();
        }
        // If the open fails, the handle can still be set, so it is closed after the message has
        // been read.
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(building.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            const QString err = QString::fromUtf8(sqlite3_errmsg(raw));
            sqlite3_close_v2(raw);
            throw DatabaseError(err);
        }
        // From here on the handle is closed on every path, including exceptions.
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(raw, sqlite3_close_v2);
        execRaw(raw, QStringLiteral("PRAGMA key = ") + keyLiteral(o.key));
        // A half-made file is thrown away, so the writing need not survive
        // a crash: no disk syncs, the rollback journal in memory.
        execRaw(raw, QStringLiteral("PRAGMA synchronous = OFF"));
        execRaw(raw, QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // A negative cache size counts kibibytes, so this allows about 256 MiB of page cache.
        execRaw(raw, QStringLiteral("PRAGMA cache_size = -262144"));
        Generator g(o, raw);
        summary = g.run();
        // The connection is closed before the permission change and rename, so the file is
        // complete on disk when it is moved.
        guard.reset();
        // The finished file is left readable and writable by its owner only.
        QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner);
        if (!QFile::rename(building, path))
            throw DatabaseError(QStringLiteral("cannot rename %1 to %2").arg(building, path));
    } catch (...) {
        // Covers failures in building, generating and renaming alike; the exception then reaches
        // the caller unchanged.
        QFile::remove(building);
        throw;
    }
    return summary;
}

// Returns a list of descriptions of the problems found; an empty list means every check passed.
QStringList checkConsistency(Database& db) {
    QStringList problems;
    // Gives distinct keys as long as warehouse IDs stay below 2^20.
    auto pairKey = [](qint64 aid, qint64 sid) { return (aid << 20) ^ sid; };

    // Walk the ledger in order: every row's stock figure is the balance
    // after it, so the last one is the stock.
    struct Balance {
        double sum = 0;
        double last = 0;
    };
    // Keyed by pairKey: sum is the running total of in minus out, and last is the most recent
    // KCCount, in ledger ID order.
    QHash<qint64, Balance> ledger;
    {
        const RowSet rs = db.query(QStringLiteral(
            "select AID, SID, theIn, theOut, KCCount, ID from UWList order by ID"));
        for (int i = 0; i < rs.count(); ++i) {
            Balance& b = ledger[pairKey(rs.integer(i, "AID"), rs.integer(i, "SID"))];
            b.sum += rs.number(i, "theIn") - rs.number(i, "theOut");
            b.last = rs.number(i, "KCCount");
            // Only this per-row check is capped, at 20 messages, because a single bad row would
            // make every later row of that pair disagree as well.
            if (b.last != b.sum && problems.size() < 20)
                problems << QStringLiteral("ledger row %1: stock figure %2, balance %3")
                                .arg(rs.integer(i, "ID"))
                                .arg(b.last)
                                .arg(b.sum);
        }
    }
    {
        const RowSet rs = db.query(QStringLiteral("select AID, SID, WCount from UWare"));
        // Used both to report duplicate stock rows and to find ledger pairs that have no stock
        // row.
        QSet<qint64> seen;
        for (int i = 0; i < rs.count(); ++i) {
            const qint64 aid = rs.integer(i, "AID"), sid = rs.integer(i, "SID");
            const double w = rs.number(i, "WCount");
            const qint64 k = pairKey(aid, sid);
            if (seen.contains(k))
                problems << QStringLiteral("item %1 has two stock rows in warehouse %2").arg(aid).arg(sid);
            seen.insert(k);
            const auto it = ledger.constFind(k);
            const double sum = it == ledger.constEnd() ? 0.0 : it->sum;
            const double last = it == ledger.constEnd() ? 0.0 : it->last;
            // A stock row without any ledger rows is compared against 0, so it must hold zero
            // stock.
            if (w != sum)
                problems << QStringLiteral("item %1 in warehouse %2: stock %3, ledger sum %4")
                                .arg(aid).arg(sid).arg(w).arg(sum);
            if (w != last)
                problems << QStringLiteral("item %1 in warehouse %2: stock %3, last ledger figure %4")
                                .arg(aid).arg(sid).arg(w).arg(last);
            if (w < 0)
                problems << QStringLiteral("item %1 in warehouse %2: negative stock %3")
                                .arg(aid).arg(sid).arg(w);
        }
        // A pair whose ledger sums to zero may lack a stock row; any other pair must have one.
        for (auto it = ledger.constBegin(); it != ledger.constEnd(); ++it)
            if (!seen.contains(it.key()) && it->sum != 0)
                problems << QStringLiteral("ledger pair %1 has no stock row").arg(it.key());
    }

    // Returned quantities.
    {
        // Keys are the source table name, a slash and the line ID, for example UOut_JC_Bill/17,
        // with the summed quantity from undeleted return-in lines.
        QHash<QString, double> back;
        const RowSet rs = db.query(QStringLiteral(
            "select JYT, JYID, sum(theCount) as n from UIn_GH_Bill where theDel=0 group by JYT, JYID"));
        for (int i = 0; i < rs.count(); ++i)
            back.insert(rs.text(i, "JYT") + QLatin1Char('/') + rs.text(i, "JYID"), rs.number(i, "n"));
        // Each undeleted line's GHCount must equal the returns that point to it (0 when there are
        // none) and must not exceed its own quantity.
        for (const char* table : lineTablesReturned) {
            const QString t = QLatin1String(table);
            const RowSet lines = db.query(
                QStringLiteral("select ID, theCount, GHCount from %1 where theDel=0").arg(t));
            for (int i = 0; i < lines.count(); ++i) {
                const double gh = lines.number(i, "GHCount");
                const double returned = back.value(t + QLatin1Char('/') + lines.text(i, "ID"));
                if (gh != returned || gh > lines.number(i, "theCount"))
                    problems << QStringLiteral("%1 line %2: returned %3, return-in lines %4, quantity %5")
                                    .arg(t, lines.text(i, "ID"))
                                    .arg(gh)
                                    .arg(returned)
                                    .arg(lines.number(i, "theCount"));
            }
        }
    }

    // Lines without their document.
    for (const QString& h : Schema::documentTables()) {
        // Counts undeleted lines whose document number has no undeleted header in the matching
        // table.
        const qint64 orphans =
            db.scalar(QStringLiteral("select count(*) from %1_Bill b where b.theDel=0 and not "
                                     "exists (select 1 from %1 h where h.theNum=b.theNum and "
                                     "h.theDel=0)")
                          .arg(h))
                .toLongLong();
        if (orphans > 0)
            problems << QStringLiteral("%1_Bill: %2 valid lines without a valid document").arg(h).arg(orphans);
    }
    return problems;
}

} // namespace LargeDataset
