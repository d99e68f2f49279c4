// Every window's export, read back by a reader that is not ours: columns
// that name something (numbers, codes, phones, dates) are text, figures are
// numbers, and the lists with totals end in their 合计 row.

#include "../queries/CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "XlsxJudge.h"
#include "app/CommandRegistry.h"
#include "app/MenuLayout.h"
#include "app/RegisterWindows.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "platform/sheet/SheetLayout.h"
#include "reports/PeriodReportWindow.h"
#include "reports/StatisticsDrillDown.h"
#include "reports/TfrmArticle_Q.h"
#include "reports/TfrmLDJL.h"
#include "reports/TfrmWList.h"
#include "reports/TfrmWQ_D.h"
#include "widgets/ListModel.h"
#include "widgets/ListWindow.h"

#include <QDateEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace corrfixture;
using fixtures::JudgedSheet;

namespace {

const QString itemCode = QStringLiteral("1001");
const QString phone = QStringLiteral("13800138000");

// One document of every kind on the working date, numbered in digits only
// (as the program numbers them), for an item whose code is digits only; a
// second item and a person that no document names, for the drill-downs.
Stores fixture(Database& db) {
    Stores s = stores(db);
    db.exec("update UArticle set theNum=? where ID=?", {itemCode, s.item});
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, thePY, theDate) "
            "values('1002', '文具', '铅笔', 'HB', '支', 1, 'QB', '2024-04-01')");
    db.exec("insert into SPerson(theNum, DName, PName, theJob, thePhone, theIDCard, theAddress, "
            "Remark, thePY) values('1001', '财务部', '张晓明', '会计', ?, '110101199001011234', "
            "'', '', 'ZXM')",
            {phone});
    db.exec("update UMerchant set MPhone='82345678'");
    int n = 0;
    for (const DocumentKind& k : DocumentKind::all())
        document(db, k, s, QStringLiteral("240418%1").arg(++n, 4, 10, QLatin1Char('0')), 2);
    TestDatabase::grantStorages({"总库", "分库"});
    LoginContext::current().RightExport = QStringLiteral("是");
    return s;
}

// Figures by their header: every one a number.
bool isFigure(const QString& header) {
    for (const char* ending : {"数量", "金额", "单价", "单数"})
        if (header.endsWith(QString::fromUtf8(ending)))
            return true;
    return false;
}

QString cellName(int row, int column) {
    return QStringLiteral("%1%2").arg(QChar(u'A' + column)).arg(row + 1);
}

// Checks one list export: headerRow is the row of its headers (0 or 1),
// codes the code-like columns it must have.
void checkSheet(const JudgedSheet& sheet, int headerRow, const QStringList& codes, bool total) {
    QVERIFY2(sheet.size() > headerRow + 1, "the export lists no row");
    QStringList headers;
    for (const auto& cell : sheet[headerRow])
        headers << cell.value;
    QCOMPARE(headers.value(0), QStringLiteral("序号"));
    for (const QString& code : codes) {
        QVERIFY2(headers.contains(code), qPrintable(code + " missing in " + headers.join(',')));
        QVERIFY(SheetColumn::codeLike(code));
    }
    int last = int(sheet.size()) - 1;
    if (total) {
        QCOMPARE(sheet[last].value(0).value, QStringLiteral("合计"));
        for (int c = 1; c < headers.size(); ++c) {
            const auto& cell = sheet[last].value(c);
            if (isFigure(headers[c]) && !headers[c].endsWith(QStringLiteral("单价")) &&
                !cell.isEmpty())
                QVERIFY2(cell.type == "n", qPrintable(cellName(last, c) + " " + headers[c]));
        }
        --last;
    }
    QVERIFY2(last > headerRow, "the export lists no row");
    for (int r = headerRow + 1; r <= last; ++r)
        for (int c = 1; c < headers.size(); ++c) {
            const auto& cell = sheet[r].value(c);
            if (cell.isEmpty())
                continue;
            const QString where = cellName(r, c) + " " + headers[c] + " " + cell.value;
            if (SheetColumn::codeLike(headers[c]))
                QVERIFY2(cell.type == "s", qPrintable(where + " is no text"));
            else if (isFigure(headers[c]))
                QVERIFY2(cell.type == "n", qPrintable(where + " is no number"));
        }
}

JudgedSheet judge(const QString& file) {
    JudgedSheet sheet;
    QString error;
    if (file.isEmpty())
        qWarning("nothing was exported");
    else if (!fixtures::judgeXlsx(file, sheet, &error))
        qWarning("%s", qPrintable(error));
    return sheet;
}

} // namespace

class TestWindowExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWindows(); }
    void init() {
        prompt_ = ScriptedPrompt::install();
        opened_.clear();
        Desktop::setOpener([this](const QUrl& u) {
            opened_ << u.toLocalFile();
            return true;
        });
    }
    void cleanup() { Desktop::setOpener(nullptr); }

    // The windows of the 查询 and 统计 menus and the three queries of
    // 基础设置, each opened as the menu opens it, queried and exported.
    void menuWindows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("total");
        QTest::newRow("库存物品一览表") << "TfrmWare_Q" << QStringList{"物品编码"} << true;
        for (const DocumentKind& k : DocumentKind::all()) {
            QTest::newRow(qPrintable(k.lineListCaption))
                << k.lineListWindow << QStringList{"编号", "物品编码"} << true;
            QTest::newRow(qPrintable(k.queryCaption))
                << k.queryWindow << QStringList{"编号"} << false;
        }
        QTest::newRow("日报表") << "TfrmBB_D" << QStringList{"操作日期"} << true;
        QTest::newRow("月报表") << "TfrmBB_M" << QStringList{"操作月份"} << true;
        QTest::newRow("年报表") << "TfrmBB_Y" << QStringList{"操作年份"} << true;
        for (const char* w :
             {"TfrmTJ_CG", "TfrmTJ_TH", "TfrmTJ_LY", "TfrmTJ_JY", "TfrmTJ_BS", "TfrmTJ_BY"})
            QTest::newRow(w) << w << QStringList{"物品编码"} << true;
        QTest::newRow("人员查询") << "TfrmP_Q" << QStringList{"工号", "联系方式", "身份证号"}
                                  << false;
        QTest::newRow("供应商查询") << "TfrmM_Q" << QStringList{"电话号码"} << false;
        QTest::newRow("物品查询") << "TfrmArticle_Q" << QStringList{"物品编码"} << false;
    }
    void menuWindows() {
        QFETCH(QString, window);
        QFETCH(QStringList, codes);
        QFETCH(bool, total);
        TestDatabase t("2024-04-18");
        fixture(t.db());
        std::unique_ptr<QWidget> w(CommandRegistry::instance().create(window, nullptr));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QString path = t.dir() + "/export.xlsx";
        QString file;
        if (auto* list = qobject_cast<ListWindow*>(w.get())) {
            list->queryButton()->click();
            file = list->exportList(path);
        } else if (auto* report = qobject_cast<PeriodReportWindow*>(w.get())) {
            report->fromEdit()->setDate(QDate(2024, 4, 17));
            report->runButton()->click();
            file = report->BitBtn3Click(path);
        } else if (auto* items = qobject_cast<TfrmArticle_Q*>(w.get())) {
            items->BitBtn1Click();
            items->excelButton()->click();
            file = opened_.value(0);
        }
        QVERIFY2(prompt_->shown.isEmpty(), qPrintable(prompt_->lastText()));
        const JudgedSheet sheet = judge(file);
        checkSheet(sheet, 1, codes, total);
    }

    // The exports of the windows opened from a list: the ledger, the
    // statistics' drill-downs and the stock list's movement summary.
    void openedWindows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("headerRow");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("库存流动记录") << "ledger" << 0 << QStringList{"编号"};
        QTest::newRow("物品信息") << "items" << 0 << QStringList{"物品编码"};
        QTest::newRow("人员信息") << "persons" << 0 << QStringList{"联系方式", "身份证号"};
        QTest::newRow("物品流动报表") << "summary" << 1 << QStringList{"物品编码"};
    }
    void openedWindows() {
        QFETCH(QString, window);
        QFETCH(int, headerRow);
        QFETCH(QStringList, codes);
        TestDatabase t("2024-04-18");
        const Stores s = fixture(t.db());
        const QString path = t.dir() + "/export.xlsx";
        QString file;
        if (window == "ledger") {
            TfrmWList w("总库 1001 签字笔 库存流动记录", s.item, s.main);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            file = w.exportLedger(path);
        } else if (window == "summary") {
            TfrmWQ_D d(t.db().query(
                "select SName as 仓库名称, theNum as 物品编码, AType as 物品分类, "
                "AName as 物品名称, AStandard as 规格型号, AUnit as 单位, APrice as 单价, "
                "WCount as 库存数量, WCount*APrice as 库存金额, UArticle.Remark as 备注, AID, SID "
                "from (UWare INNER JOIN SStorage ON UWare.SID = SStorage.ID) "
                "INNER JOIN UArticle ON UWare.AID = UArticle.ID order by UWare.ID"));
            file = d.BitBtn1Click(path);
        } else {
            const bool items = window == "items";
            StatisticsDrillDown d(items ? StatisticsDrillDown::Subject::Items
                                        : StatisticsDrillDown::Subject::Persons);
            d.setFilter(items ? StatisticsDrillDown::itemsFilter("UOut_LY")
                              : StatisticsDrillDown::personsFilter("UOut_LY"));
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            file = d.exportList(path);
        }
        QVERIFY2(prompt_->shown.isEmpty(), qPrintable(prompt_->lastText()));
        checkSheet(judge(file), headerRow, codes, false);
    }

    // 物品流动记录: the item's figures and every section's quantities are
    // numbers, the dates text.
    void itemHistory() {
        TestDatabase t("2024-04-18");
        const Stores s = fixture(t.db());
        TfrmLDJL w;
        w.theAID = QString::number(s.item);
        w.storageName = QStringLiteral("总库");
        w.stockCount = QStringLiteral("96");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const JudgedSheet sheet = judge(w.exportHistory(t.dir() + "/history.xlsx"));
        QVERIFY(sheet.size() > 3);
        QCOMPARE(sheet[1].value(4).value, QStringLiteral("单价"));
        QCOMPARE(sheet[2].value(4).type, QStringLiteral("n"));
        QCOMPARE(sheet[1].value(6).value, QStringLiteral("库存数量"));
        QCOMPARE(sheet[2].value(6).type, QStringLiteral("n"));
        QCOMPARE(sheet[2].value(6).value, QStringLiteral("96"));
        // Sections: a header row starts with 序号, its rows follow.
        int sectionRows = 0;
        QStringList headers;
        for (int r = 3; r < sheet.size(); ++r) {
            if (sheet[r].value(0).value == QStringLiteral("序号")) {
                headers.clear();
                for (const auto& cell : sheet[r])
                    headers << cell.value;
                continue;
            }
            if (headers.isEmpty() || sheet[r].value(0).type != "n")
                continue;
            ++sectionRows;
            QCOMPARE(sheet[r].value(1).type, QStringLiteral("s")); // the date
            const int count = int(headers.indexOf(QStringLiteral("数量")));
            QCOMPARE(sheet[r].value(count).type, QStringLiteral("n"));
        }
        QCOMPARE(sectionRows, 6); // one line of each kind the record shows
    }

private:
    ScriptedPrompt* prompt_ = nullptr;
    QStringList opened_;
};

QTEST_MAIN(TestWindowExports)
#include "tst_windowexports.moc"
