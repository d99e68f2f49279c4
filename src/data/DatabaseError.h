#pragma once

#include <QString>
#include <stdexcept>

// An engine failure: the statement and everything after it in the current
// handler stop; the text is shown to the user.  code() is the engine's
// extended result code when the engine reported one, else 0.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int code = 0, QString sqlState = {})
        : std::runtime_error(message.toStdString()), message_(message), code_(code),
          sqlState_(std::move(sqlState)) {}
    const QString& message() const { return message_; }
    int code() const { return code_; }
    // The server edition's five-character condition code ("23505"), empty on
    // the file edition.
    const QString& sqlState() const { return sqlState_; }
    // The server asked for a password and none was given: ask the user.
    bool isPasswordNeeded() const { return sqlState_ == passwordNeededState(); }
    static QString passwordNeededState() { return QStringLiteral("lansui-password"); }
    // The server edition lost its connection: the statement did not run (or
    // its outcome is unknown, as the message says); the program has tried to
    // connect again.
    bool isConnectionLost() const { return sqlState_ == connectionLostState(); }
    static QString connectionLostState() { return QStringLiteral("lansui-connection-lost"); }
    // A UNIQUE index or key refused the row.
    bool isUniqueViolation() const;
    // Another connection holds the lock the statement needed.
    bool isBusy() const;

private:
    QString message_;
    int code_ = 0;
    QString sqlState_;
};
