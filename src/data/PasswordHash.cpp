#include "data/PasswordHash.h"

#include "data/DatabaseError.h"

#include <sodium.h>

namespace {
void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw DatabaseError(QStringLiteral("无法初始化加密库。"));
}
} // namespace

namespace PasswordHash {

// Argon2id at the OWASP minimum for interactive logins: 19 MiB, two passes,
// one lane (libsodium always uses one).  libsodium's own "interactive" preset
// (64 MiB) cost a quarter of a second per login on a small machine for no
// gain in an offline-attack model that the 19 MiB setting already covers.
// Stored hashes carry their parameters, so older hashes keep verifying.
const unsigned long long opsLimit = 2;
const size_t memLimit = size_t(19) * 1024 * 1024;

QString hash(const QString& password) {
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              opsLimit, memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DatabaseError(QStringLiteral("内存不足，无法保存密码。"));
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& password) {
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

bool needsRehash(const QString& stored) {
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    // 1: other parameters; -1: not a hash of this algorithm (never rehashed,
    // since it never verifies either).
    return crypto_pwhash_str_needs_rehash(h.constData(), opsLimit, memLimit) == 1;
}

} // namespace PasswordHash
