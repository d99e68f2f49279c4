/*
 * Tests the item query's filters, the deletion rule shared with the item master, and the two kinds
 * of item labels. The filter test builds a SqlCondition from five inputs and lists the matching
 * rows. The deletion test adds one kind of holder (stock, a document line or a loan) and checks
 * the refusal text and which rows remain. The label tests render reports to PDF or PNG and read
 * the codes back with the external programs pdftoppm and zbarimg, which must be on the path. Every
 * test starts from a fresh TestDatabase, but the picture files of the two label tests share m_dir.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "catalogue/ArticleDeletion.h"
#include "data/Database.h"
#include "data/DocumentKind.h"
#include "data/LoginContext.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "queries/DocumentForms.h"
#include "reports/ItemQuery.h"
#include "qrcode/QrLabel.h"
#include "reports/QrItemLabel.h"
#include "reports/TfrmArticle_Q.h"
#include "widgets/SortableGrid.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStringEncoder>
#include <QtTest>

namespace {

// Every item gets unit 个, price 2.5, no attachments and stock limits 9 and 99. The new row's ID is
// returned from lastInsertId.
qint64 addItem(Database& db, const QString& code, const QString& type, const QString& name,
               const QString& py, const QString& standard = "", const QString& remark = "") {
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
            "Remark, YJMin, YJMax, theYJ, thePY, theDate) "
            "values(?, ?, ?, ?, '个', 2.5, 0, ?, 9, 99, '否', ?, '2024-04-01')",
            {code, type, name, standard, remark, py});
    return db.lastInsertId();
}

// Codes are kept in row order, so comparing the result also checks the query's ordering.
QStringList codes(const RowSet& rs) {
    QStringList out;
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, "物品编码");
    return out;
}

// The decoder's output for a picture file, or empty when it finds nothing.
QByteArray zbar(const QString& file, const QString& symbology) {
    // All symbologies are disabled first and then only the requested one is enabled. Raw binary
    // output returns the symbol's bytes undecoded, so a QR text can be compared as GBK bytes. A
    // timeout of 60 s or a nonzero exit gives an empty result.
    QProcess p;
    p.start("zbarimg", {"--nodbus", "-q", "--raw", "-Sdisable", "-S" + symbology + ".enable",
                        "-Sbinary", file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Five items in three categories. 中性笔, 铅笔 and 笔式电钻 contain 笔, and the pinyin codes BS and BSDZ
// both contain BS. GJ-1's remark holds a single quote.
void fillCatalogue(Database& db) {
    addItem(db, "WJ-1", "文具", "中性笔", "ZXB", "0.5mm", "黑色");
    addItem(db, "WJ-2", "文具", "铅笔", "QB", "HB");
    addItem(db, "GJ-1", "工具", "扳手", "BS", "12寸", "O'Neil 专用");
    addItem(db, "GJ-2", "工具", "笔式电钻", "BSDZ", "");
    addItem(db, "DQ-1", "电器", "插线板", "CXB", "5米");
}

} // namespace

class tst_itemquery : public QObject {
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void deleteRefusals_data();
    void deleteRefusals();
    void barcodeLabelsOfTheList();
    void qrLabelDecodes();
    void qrButtonRefusesTooLongText();

private:
    // One temporary folder for the whole test object, removed when the object is destroyed. The
    // barcode test counts label*.png files, so other pictures written here must not use that
    // prefix.
    QTemporaryDir m_dir;
};

void tst_itemquery::filters_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QStringList>("expected");
    // Ordered by category, then name.
    QTest::newRow("all") << ""
                         << ""
                         << ""
                         << ""
                         << "" << QStringList{"GJ-1", "GJ-2", "WJ-1", "WJ-2", "DQ-1"};
    QTest::newRow("category") << ""
                              << "文具"
                              << ""
                              << ""
                              << "" << QStringList{"WJ-1", "WJ-2"};
    QTest::newRow("name") << ""
                          << ""
                          << "笔"
                          << ""
                          << "" << QStringList{"GJ-2", "WJ-1", "WJ-2"};
    // The lowercase input must still match the uppercase pinyin codes BS and BSDZ.
    QTest::newRow("pinyin") << ""
                            << ""
                            << "bs"
                            << ""
                            << "" << QStringList{"GJ-1", "GJ-2"};
    QTest::newRow("name and category") << ""
                                       << "工具"
                                       << "笔"
                                       << ""
                                       << "" << QStringList{"GJ-2"};
    QTest::newRow("specification") << ""
                                   << ""
                                   << ""
                                   << "寸"
                                   << "" << QStringList{"GJ-1"};
    // The quote must be matched as a character of the remark and must not break the statement.
    QTest::newRow("remark with quote") << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "O'Neil" << QStringList{"GJ-1"};
    QTest::newRow("code part") << "J-"
                               << ""
                               << ""
                               << ""
                               << "" << QStringList{"GJ-1", "GJ-2", "WJ-1", "WJ-2"};
    // If "_" kept its LIKE meaning, "_J" would match GJ-1 and WJ-1, since G or W fills the
    // one-character wildcard. An empty result shows it is matched literally.
    QTest::newRow("wildcard is a character") << "_J"
                                             << ""
                                             << ""
                                             << ""
                                             << "" << QStringList{};
    // As a bound value, this text matches no code. Spliced into the SQL, it would return every
    // row.
    QTest::newRow("quote is a value") << "' OR '1'='1"
                                      << ""
                                      << ""
                                      << ""
                                      << "" << QStringList{};
}

void tst_itemquery::filters() {
    QFETCH(QString, code);
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, standard);
    QFETCH(QString, remark);
    QFETCH(QStringList, expected);
    TestDatabase t;
    fillCatalogue(t.db());
    // The braces list the inputs in column order: code, category, name, specification, remark.
    const SqlCondition c = ItemQuery::condition({code, type, name, standard, remark});
    const RowSet rs = ItemQuery::list(t.db(), c);
    // The key column ID is listed last, after every shown column.
    QCOMPARE(rs.columns(), (QStringList{"物品编码", "物品分类", "物品名称", "规格型号", "单位",
                                        "单价", "附件数量", "备注", "ID"}));
    QCOMPARE(codes(rs), expected);
}

void tst_itemquery::deleteRefusals_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("refusal"); // empty: both items are deleted
    // Holder words: the first is a document kind code, and its count is the number of documents.
    // "deleted", "deleted-line" and "open" modify those documents.
    QTest::newRow("nothing") << "" << "";
    QTest::newRow("empty stock rows") << "zero stock" << "";
    QTest::newRow("stock") << "stock" << "扳手 有库存，不能删除！";
    QTest::newRow("purchase line") << "cg" << "扳手 已用于单据（采购入库单 2404010001），不能删除！";
    // The two requests are numbered 2404010001 and 2404010002. The message names the first and
    // gives the count.
    QTest::newRow("two requests") << "sq sq"
                                  << "扳手 已用于单据（物品申请单 2404010001 等 2 张），不能删除！";
    QTest::newRow("open loan") << "jy open"
                               << "扳手 有未归还的借用（借用出库单 2404010001），不能删除！";
    QTest::newRow("returned loan") << "jy" << "扳手 已用于单据（借用出库单 2404010001），不能删除！";
    // A deleted document, or a deleted line in a valid document, holds nothing, so both items go.
    QTest::newRow("deleted document") << "cg deleted" << "";
    QTest::newRow("deleted line") << "cg deleted-line" << "";
}

// 删除 in the item query and the item master share one rule: stock, a loan
// or a valid document line holds an item; one held item of several keeps
// them all.
void tst_itemquery::deleteRefusals() {
    QFETCH(QString, holder);
    QFETCH(QString, refusal);
    TestDatabase t;
    Database& db = t.db();
    fillCatalogue(db);
    const auto idOf = [&db](const char* code) {
        return db.scalar("select ID from UArticle where theNum = ?", {code}).toLongLong();
    };
    // GJ-1 is the one that may be held. GJ-2 only has an empty stock row. WJ-1 is outside the
    // deletion set, and its stock of 7 must survive.
    const qint64 held = idOf("GJ-1"), free = idOf("GJ-2"), other = idOf("WJ-1");
    db.exec("insert into UWare(AID, SID, WCount) values(?, 1, 7)", {other});
    db.exec("insert into UWare(AID, SID, WCount) values(?, 1, 0)", {free});
    const QStringList parts = holder.split(' ', Qt::SkipEmptyParts);
    // The held item gets two stock rows, in warehouses 1 and 2, and only the second can carry
    // stock. So a refusal for "stock" shows every warehouse row is checked, not just the first.
    if (holder == "stock" || holder == "zero stock") {
        db.exec("insert into UWare(AID, SID, WCount) values(?, 1, 0)", {held});
        db.exec("insert into UWare(AID, SID, WCount) values(?, 2, ?)",
                {held, holder == "stock" ? 3 : 0});
    } else if (!parts.isEmpty()) {
        // The dereference needs parts[0] to be a known kind code.
        const DocumentKind& kind = *DocumentKind::byCode(parts[0]);
        // "sq sq" gives 2 documents, while "cg deleted" and "jy open" give 1.
        const int documents = int(parts.count(parts[0]));
        const bool deleted = parts.contains("deleted");
        for (int i = 1; i <= documents; ++i) {
            // i = 1 gives 240401 followed by "0001", which is 2404010001.
            const QString number = QStringLiteral("240401%1").arg(i, 4, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("insert into %1(theNum, myDate, theDate, theDel) "
                                   "values(?, '2024-04-01', '2024-04-01', ?)")
                        .arg(kind.header),
                    {number, deleted ? 1 : 0});
            // The line is deleted when its whole document is deleted or when "deleted-line" is
            // given.
            db.exec(QStringLiteral("insert into %1(theNum, AID, theCount, myID, theDel) "
                                   "values(?, ?, 2, 1, ?)")
                        .arg(kind.lines()),
                    {number, held, deleted || parts.contains("deleted-line") ? 1 : 0});
        }
        // Each line has a count of 2. GHCount 1 leaves the loan open. GHCount 2 returns it fully,
        // and then the line holds the item like any other document line.
        if (kind.code == "jy")
            db.exec("update UOut_JC_Bill set GHCount = ?", {parts.contains("open") ? 1 : 2});
    }
    // An empty result means both items were deleted. Otherwise the message names the first held
    // item.
    QCOMPARE(ArticleDeletion::remove(db, {held, free}), refusal);
    // All or nothing: one held item keeps both, so 2 remain, or none do.
    const int left = refusal.isEmpty() ? 0 : 2;
    QCOMPARE(db.scalar("select count(*) from UArticle where ID in (?, ?)", {held, free}).toInt(),
             left);
    // Five items were loaded and three are outside the set, so 3 + left.
    QCOMPARE(db.scalar("select count(*) from UArticle").toInt(), 3 + left);
    // A successful deletion also removes the items' stock rows, including GJ-2's empty one.
    if (refusal.isEmpty())
        QCOMPARE(db.scalar("select count(*) from UWare where AID in (?, ?)", {held, free}).toInt(),
                 0);
    QCOMPARE(db.scalar("select WCount from UWare where AID = ?", {other}).toInt(), 7);
}

// "条码" prints the labels of the listed items: each label's bar code scans
// to its item's code.
void tst_itemquery::barcodeLabelsOfTheList() {
    TestDatabase t;
    fillCatalogue(t.db());
    // The name filter 笔 matches three items, so the label report has one page per item.
    const SqlCondition c = ItemQuery::condition({"", "", "笔", "", ""});
    const ReportDocument doc = ReportLayout::build(DocumentForms::labelDesign(c));
    QCOMPARE(doc.pages.size(), 3);
    const QString pdf = m_dir.filePath("labels.pdf");
    QVERIFY(ReportPainter::exportPdf(doc, pdf));
    // pdftoppm writes one PNG per page, named with the given label prefix.
    QProcess::execute("pdftoppm", {"-r", "300", "-png", pdf, m_dir.filePath("label")});
    const QStringList images =
        QDir(m_dir.path()).entryList({"label*.png"}, QDir::Files, QDir::Name);
    QCOMPARE(images.size(), 3);
    QStringList scanned;
    // Code 39 carries only ASCII, so Latin-1 decoding is enough. trimmed drops the decoder's line
    // end.
    for (const QString& image : images)
        scanned << QString::fromLatin1(zbar(m_dir.filePath(image), "code39")).trimmed();
    // Sorting makes the comparison independent of the order of pages and file names.
    scanned.sort();
    QCOMPARE(scanned, (QStringList{"GJ-2", "WJ-1", "WJ-2"}));
}

void tst_itemquery::qrLabelDecodes() {
    TestDatabase t;
    // Pictures are written into the Image folder under the data path.
    const QString data = LoginContext::current().AppPath;
    // No specification: the line "规格：" is still there.
    QrItemLabel label{"A0012", "五金工具", "活动扳手 [大]", "", "把", "35.5"};
    // The six lines are joined with CRLF, and the last one has no line end.
    const QString text = label.content();
    QCOMPARE(text, QStringLiteral("编码：A0012\r\n分类：五金工具\r\n名称：活动扳手 [大]\r\n"
                                  "规格：\r\n单位：把\r\n单价：35.5"));
    QString error;
    QVERIFY2(label.writePicture(data, &error), qPrintable(error));
    QCOMPARE(label.pictureFile(data), data + "Image/A0012.bmp");
    // 78 bytes: version 7, the smallest that holds them at level Q.
    QCOMPARE(qrLabelBytes(text), 78);
    // A version-7 symbol is 4·7+17 = 45 modules wide. The picture is 4·7+25 = 53, so 8 wider.
    QCOMPARE(QImage(label.pictureFile(data)).size(), QSize(4 * 7 + 25, 4 * 7 + 25));

    const ReportDocument doc = ReportLayout::build(label.design(data));
    // Fixed label page size, one page for one item.
    QCOMPARE(doc.pageSize, QSizeF(90, 35));
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(doc.pages.first().texts("line"),
             (QStringList{"编码：A0012", "分类：五金工具", "名称：活动扳手 [大]", "规格：",
                          "单位：把", "单价：35.5"}));
    const QString png = m_dir.filePath("qr.png");
    QVERIFY(ReportPainter::renderPage(doc, 0, 300).save(png));
    // The decoder returns bytes, so the text is compared in GBK, where each Chinese character
    // takes 2 bytes.
    QCOMPARE(zbar(png, "qrcode"), QStringEncoder("GBK").encode(text));

    // The longest text a label takes prints in its largest version, and a
    // label printer's 203 dpi still reads back every byte.
    QrItemLabel longest{"A0013", "五金工具", QString(), "大号", "把", "35.5"};
    // The name grows by 2-byte characters while two more bytes fit, then by 1-byte characters.
    // This ends exactly at the capacity whatever the parity.
    while (qrLabelBytes(longest.content()) + 2 <= qrLabelCapacity())
        longest.name += QString::fromUtf8("长");
    while (qrLabelBytes(longest.content()) < qrLabelCapacity())
        longest.name += u'x';
    QVERIFY(longest.tooLongText().isEmpty());
    QVERIFY2(longest.writePicture(data, &error), qPrintable(error));
    // The fullest text takes version 13: 4·13+25 = 77.
    QCOMPARE(QImage(longest.pictureFile(data)).size(), QSize(4 * 13 + 25, 4 * 13 + 25));
    const QString printed = m_dir.filePath("longest.png");
    // 203 dpi, a coarser resolution than the 300 used above.
    QVERIFY(ReportPainter::renderPage(ReportLayout::build(longest.design(data)), 0, 203)
                .save(printed));
    QCOMPARE(zbar(printed, "qrcode"), QStringEncoder("GBK").encode(longest.content()));

    // One byte more is refused, saying how many fit; nothing is written.
    QrItemLabel tooLong = longest;
    // A new code gives a new picture path. Otherwise longest's file, written above, would make the
    // existence check at the end pass for the wrong reason.
    tooLong.code = "A0014";
    tooLong.name += u'x';
    QVERIFY(!tooLong.writePicture(data, &error));
    // Capacity 241 plus the one added byte gives 242.
    QCOMPARE(error, QStringLiteral("二维码内容共 242 字节，标签上的二维码最多只能容纳 241 字节"
                                   "（一个汉字占 2 字节），请缩短物品名称、规格型号等内容后再生成。"));
    QCOMPARE(error, tooLong.tooLongText());
    QVERIFY(!QFile::exists(tooLong.pictureFile(data)));

    // A code that names another folder stays inside Image.
    const QrItemLabel odd{"../../etc/x", "", "", "", "", ""};
    // Slashes become underscores, so the code cannot leave the Image folder.
    QCOMPARE(odd.pictureFile(data), data + "Image/.._.._etc_x.bmp");
}

// "二维码" on an item whose label text is too long: the reason, and no label.
void tst_itemquery::qrButtonRefusesTooLongText() {
    TestDatabase t;
    auto* prompt = ScriptedPrompt::install();
    // One hundred 长 take 200 bytes by themselves. With the other lines, that is more than 241.
    addItem(t.db(), "A0012", "五金工具", QString::fromUtf8("长").repeated(100), "C");
    TfrmArticle_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.queryButton()->click();
    // The QR button acts on the current row, so the first row is selected.
    w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));
    w.qrButton()->click();
    QCOMPARE(prompt->shown.size(), 1);
    // Exactly one warning, and no picture file is written.
    QCOMPARE(prompt->shown[0].icon, PromptHandler::Icon::Warning);
    QVERIFY2(prompt->lastText().contains(QStringLiteral("最多只能容纳 241 字节")),
             qPrintable(prompt->lastText()));
    QVERIFY(!QFile::exists(LoginContext::current().AppPath + "Image/A0012.bmp"));
}

QTEST_MAIN(tst_itemquery)
#include "tst_itemquery.moc"
