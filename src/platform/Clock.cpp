#include "platform/Clock.h"

namespace {
QDateTime& fixedMoment() {
    static QDateTime m;
    return m;
}
} // namespace

QDateTime Clock::now() {
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}
QDate Clock::today() { return now().date(); }
void Clock::fix(const QDateTime& moment) { fixedMoment() = moment; }
