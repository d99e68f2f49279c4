#pragma once

#include "widgets/EditDescriptor.h"

class Database;

// The users who may log in (SUser): the editor's descriptor and the
// password rules.  Passwords are stored only as hashes.
namespace UserAccounts {
// SUser, 用户管理.  A created or edited user gets the initial password and,
// when new, no general rights; the last user, and the last one who may open
// 用户管理, cannot be deleted.
EditDescriptor descriptor();

// Why a password change was refused.
enum class PasswordResult { Changed, WrongOld, SameAsOld, Mismatch };
QString message(PasswordResult result);
// Checks the old password against the stored one, then stores the new one
// for this user (by ID: names need not be unique).
PasswordResult changePassword(Database& db, qint64 userId, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation);
// True when the password is the one an administrator hands out.
bool isInitialPassword(const QString& password);
} // namespace UserAccounts
