#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <utility>

class QWidget;

// The edge between Qt and code that reaches the database.  An exception
// thrown from below stops the handler's work and is shown in the standard
// error box with the engine's text; it never unwinds through Qt.
namespace SlotGuard {

// The engine's text of a database error, else what the exception says.
QString describe(const std::exception& e);
// Shows what stopped a handler.
void showFailure(QWidget* window, const QString& text);

// Runs work; false when an error stopped it (the error has been shown).
template <typename Work> bool run(QWidget* window, Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& e) {
        showFailure(window, describe(e));
    }
    return false;
}

// A slot for connect(): work run as by run(), with as many of the signal's
// arguments as it takes.
template <typename Work> auto slot(QWidget* window, Work work) {
    return [window, work = std::move(work)]<typename... Args>(Args&&... args)
        requires std::invocable<const Work&, Args...>
    {
        run(window, [&] { work(std::forward<Args>(args)...); });
    };
}

} // namespace SlotGuard
