/*
 * Tests PasswordHash's salted argon2id strings. New hashes carry the chosen parameters and verify
 * only the right password. Hashes made directly through libsodium with its interactive preset
 * still verify and are flagged by needsRehash.
 */
#include "data/PasswordHash.h"

#include <QtTest>
#include <sodium.h>

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    void newHashesUseTheChosenParameters() {
        const QString h = PasswordHash::hash(QStringLiteral("密码402913"));
        // In the encoded string, m is the memory in KiB, t the number of passes and p the number
        // of lanes.
        QVERIFY2(h.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$")), qPrintable(h));
        QVERIFY(PasswordHash::verify(h, QStringLiteral("密码402913")));
        QVERIFY(!PasswordHash::verify(h, QStringLiteral("密码402914")));
        // Salted: the same password never gives the same text twice.
        QVERIFY(h != PasswordHash::hash(QStringLiteral("密码402913")));
    }

    void olderHashesStillVerify() {
        // Made with the earlier parameters (libsodium's 64 MiB preset).
        QVERIFY(sodium_init() >= 0);
        char out[crypto_pwhash_STRBYTES];
        QCOMPARE(crypto_pwhash_str(out, "402913", 6, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_MEMLIMIT_INTERACTIVE),
                 0);
        const QString old = QString::fromLatin1(out);
        // 65536 KiB differs from the 19456 in new hashes, and needsRehash is expected to notice
        // that difference.
        QVERIFY(old.contains(QLatin1String("m=65536")));
        QVERIFY(PasswordHash::verify(old, QStringLiteral("402913")));
        QVERIFY(!PasswordHash::verify(old, QStringLiteral("402914")));
        // A password stored as plain text is not accepted as a hash of itself.
        QVERIFY(!PasswordHash::verify(QStringLiteral("402913"), QStringLiteral("402913")));
        // Made again at the next login; new hashes and non-hashes are not.
        QVERIFY(PasswordHash::needsRehash(old));
        QVERIFY(!PasswordHash::needsRehash(PasswordHash::hash(QStringLiteral("402913"))));
        QVERIFY(!PasswordHash::needsRehash(QStringLiteral("402913")));
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
