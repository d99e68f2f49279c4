#pragma once

#include <QString>
#include <cstddef>

// Passwords are kept as salted slow hashes (Argon2id through libsodium);
// the clear text never reaches the database.
namespace PasswordHash {
// The parameters new hashes are made with (see docs/performance.md).
extern const unsigned long long opsLimit;
extern const size_t memLimit;
QString hash(const QString& password);
// True when the password matches the stored hash.  A stored value that is
// not a hash never matches.
bool verify(const QString& stored, const QString& password);
// True when a stored hash was made with other parameters than new ones are
// (a hash from an earlier version): it is made again at the next login.
bool needsRehash(const QString& stored);
} // namespace PasswordHash
