/*
 * Checks that slots wrapped with SlotGuard::slot catch what they throw, whether they take the
 * signal's argument or not. The next connected slot still runs and each message is shown through
 * the installed prompt. SlotGuard::run returns whether its call finished without an exception.
 */
#include "ScriptedPrompt.h"
#include "data/DatabaseError.h"
#include "widgets/SlotGuard.h"

#include <QPushButton>
#include <QtTest>

class TestSlotGuard : public QObject {
    Q_OBJECT
private slots:
    void errorStopsAtTheSlot() {
        // The scripted prompt records each text and icon it is asked to show.
        auto* prompt = ScriptedPrompt::install();
        QPushButton button;
        QStringList ran;
        // A slot that takes the signal's argument, and one that takes none.
        QObject::connect(&button, &QPushButton::clicked, &button,
                         SlotGuard::slot(&button, [&](bool) {
                             ran << "first";
                             throw DatabaseError("database is locked");
                         }));
        QObject::connect(&button, &QPushButton::clicked, &button, SlotGuard::slot(&button, [&] {
                             ran << "second";
                             throw std::runtime_error("out of range");
                         }));
        button.click(); // would end the test program if anything unwound through Qt
        // The second slot ran even though the first one threw.
        QCOMPARE(ran, (QStringList{"first", "second"}));
        QCOMPARE(prompt->texts(), (QStringList{"database is locked", "out of range"}));
        // The error is shown with the critical icon.
        QCOMPARE(prompt->shown[0].icon, ScriptedPrompt::Icon::Critical);

        // run returns true when the call finishes and false when it throws, and the thrown text
        // reaches the prompt.
        QVERIFY(SlotGuard::run(&button, [] {}));
        QVERIFY(!SlotGuard::run(&button, [] { throw DatabaseError("no such table: X"); }));
        QCOMPARE(prompt->lastText(), QStringLiteral("no such table: X"));
    }
};

// QTEST_MAIN creates the application and runs each private slot.
QTEST_MAIN(TestSlotGuard)
#include "tst_slotguard.moc"
