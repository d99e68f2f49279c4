#pragma once

#include <QWidget>

class QToolButton;

// First, previous, next and last record (hints "第一条" … "最后一条").
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);

    // Enables the buttons that lead somewhere from row of count.
    void setPosition(int row, int count);

    QToolButton* firstButton() const { return buttons_[0]; }
    QToolButton* priorButton() const { return buttons_[1]; }
    QToolButton* nextButton() const { return buttons_[2]; }
    QToolButton* lastButton() const { return buttons_[3]; }

signals:
    void first();
    void prior();
    void next();
    void last();

private:
    QToolButton* buttons_[4] = {};
};
