#pragma once

#include <QString>
#include <stdexcept>

// An engine failure: the statement and everything after it in the current
// handler stop; the text is shown to the user.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};
