// The request query's conversion through the main window: the entry window
// opens modally with the request number as its option, only when its menu
// entry is granted.
#include "../queries/CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/CommandRegistry.h"
#include "app/MenuLayout.h"
#include "app/RegisterWindows.h"
#include "app/TfrmMain.h"
#include "queries/DocumentQueryWindow.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
QStringList opened;

QString codeOf(const QString& window) {
    const auto& menus = MenuLayout::menus();
    for (int p = 0; p < menus.size(); ++p)
        for (int q = 0; q < menus[p].entries.size(); ++q)
            if (menus[p].entries[q].window == window)
                return MenuLayout::code(p, q);
    return QString();
}
} // namespace

class TestRequestConversion : public QObject {
    Q_OBJECT
private slots:
    void opensTheGrantedEntryWithTheRequest() {
        TestDatabase t;
        ScriptedPrompt::install();
        registerWindows();
        // Entry windows standing in for the real ones: they note their
        // option and close at once.
        for (const char* entry : {"TfrmIN_CG", "TfrmOut_LY"})
            CommandRegistry::instance().add(entry, CommandRegistry::Kind::Modal,
                                            [entry](QWidget* parent, const QString& o) {
                                                opened << QString::fromLatin1(entry) + " " + o;
                                                auto* d = new QDialog(parent);
                                                QTimer::singleShot(0, d, &QDialog::accept);
                                                return d;
                                            });
        const corrfixture::Stores s = corrfixture::stores(t.db());
        corrfixture::document(t.db(), *DocumentKind::byCode("sq"), s, "2404180001", 3);

        TfrmMain main;
        main.applyGrantedCodes({codeOf("TfrmSQ_Q"), codeOf("TfrmIN_CG")});
        main.show();
        auto* w = qobject_cast<DocumentQueryWindow*>(main.openWindow("TfrmSQ_Q", QString(), true));
        QVERIFY(w);
        w->queryButton()->click();
        w->DBGrid1CellClick(0);
        w->convert("TfrmIN_CG");
        w->convert("TfrmOut_LY"); // not granted
        QCOMPARE(opened, QStringList{"TfrmIN_CG 2404180001"});
        CommandRegistry::instance().clear();
    }
};

QTEST_MAIN(TestRequestConversion)
#include "tst_requestconversion.moc"
