#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Answers the next modal window once it shows: the action runs on it (or on
// nullptr when none came).  Check ran() afterwards: the answer really ran.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> action)
        : ran_(std::make_shared<bool>(false)) {
        auto ran = ran_;
        QTimer::singleShot(0, [action = std::move(action), ran] {
            *ran = true;
            action(QApplication::activeModalWidget());
        });
    }
    bool ran() const { return *ran_; }

private:
    std::shared_ptr<bool> ran_;
};
