#pragma once

#include <QDate>
#include <QDateTime>

// "Today" for the whole program; tests fix it.
class Clock {
public:
    static QDate today();
    static QDateTime now();
    // Fixes the clock at the given moment; an invalid value restores the real clock.
    static void fix(const QDateTime& moment);
};
