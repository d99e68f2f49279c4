#include "app/AppLook.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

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
};

QTEST_MAIN(TestAppLook)
#include "tst_applook.moc"
