#include "TestDatabase.h"
#include "admin/TfrmDepartment.h"
#include "app/AppLook.h"
#include "data/Database.h"
#include "platform/Prompt.h"
#include "widgets/EditCycle.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Answers the next message box with keys, as a clerk would; returns a flag
// that tells whether it ran.
std::shared_ptr<bool> answerNextBox(std::function<void(QMessageBox*)> answer) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ran, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(box);
            *ran = true;
        }
    });
    timer->start();
    return ran;
}
} // namespace

class TestAppLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppLook::install(); }

    void qtTextsAreChinese() {
        QMessageBox box(QMessageBox::Question, "删除", "确认要删除吗？",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY2(box.button(QMessageBox::Yes)->text().startsWith("是"),
                 qPrintable(box.button(QMessageBox::Yes)->text()));
        QVERIFY(box.button(QMessageBox::No)->text().startsWith("否"));
        QVERIFY(box.button(QMessageBox::Cancel)->text().startsWith("取消"));
        // The three answers to closing with an unsaved edit, as the manual names them.
        QMessageBox unsaved(QMessageBox::Question, "人员管理", "x",
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(unsaved.button(QMessageBox::Save)->text(), QStringLiteral("保存"));
        QCOMPARE(unsaved.button(QMessageBox::Discard)->text(), QStringLiteral("丢弃"));

        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << a->text();
        const QString all = texts.join('|');
        QVERIFY2(all.contains("撤") && all.contains("复制") && all.contains("粘贴"),
                 qPrintable(all));
    }

    void programHasItsOwnIcon() {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
        const QImage image = icon.pixmap(64, 64).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // The tile fills the picture; its corners are rounded off.
        QCOMPARE(qAlpha(image.pixel(32, 32)), 255);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // Window titles get no program name appended.
        QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    }

    // The delete question in the real message box: 是 and 否, 否 the default
    // (Enter), Y for 是.
    void deleteQuestionByKeys() {
        TestDatabase t;
        prompt::setHandler(nullptr); // the real boxes
        t.db().exec("insert into SDepartment(DName) values('行政部')");
        TfrmDepartment w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QString title, yes, no;
        auto ran = answerNextBox([&](QMessageBox* box) {
            title = box->windowTitle();
            yes = box->button(QMessageBox::Yes)->text();
            no = box->button(QMessageBox::No)->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(*ran);
        QCOMPARE(title, QStringLiteral("删除"));
        QCOMPARE(yes, QStringLiteral("是(&Y)"));
        QCOMPARE(no, QStringLiteral("否(&N)"));
        QCOMPARE(t.db().scalar("select count(*) from SDepartment").toInt(), 1);

        w.activateWindow(); // the box gone, the window has the keyboard again
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(focusName(), QStringLiteral("listGrid"));
        ran = answerNextBox([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Y); });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QTRY_VERIFY(*ran);
        QTRY_COMPARE(t.db().scalar("select count(*) from SDepartment").toInt(), 0);
        QCOMPARE(w.cycle()->rowCount(), 0);
    }
};

QTEST_MAIN(TestAppLook)
#include "tst_applook.moc"
