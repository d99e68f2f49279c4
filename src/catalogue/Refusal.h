#pragma once

#include <QString>

// Why a save cannot go ahead: the message to show and the box (by column
// name) to focus afterwards, empty when no box is focused.  A default one
// means "no refusal".
struct Refusal {
    QString message;
    QString field;

    explicit operator bool() const { return !message.isEmpty(); }
};
