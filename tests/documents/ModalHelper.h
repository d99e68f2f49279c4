#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Answers the next modal window once it shows: the action runs on it (or on
// nullptr when none came) and says whether it was the window it expected.
// Check ran() afterwards: the answer really ran on that window.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<bool(QWidget*)> action)
        : ran_(std::make_shared<bool>(false)) {
        auto ran = ran_;
        QTimer::singleShot(0, [action = std::move(action), ran] {
            *ran = action(QApplication::activeModalWidget());
        });
    }
    bool ran() const { return *ran_; }

private:
    std::shared_ptr<bool> ran_;
};
