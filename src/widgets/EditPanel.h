#pragma once

#include <QGroupBox>
#include <QHash>

class EditCycle;
class QComboBox;
class QLabel;

// The group of labelled boxes bound to the cycle's aliased columns: a box
// shows the cycle's value and every change is handed back to it.  Enter
// moves to the next box; on the last box it asks for a save.
class EditPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit EditPanel(EditCycle* cycle, QWidget* parent = nullptr);

    // The box bound to an alias (a QLineEdit, or a QComboBox for a lookup).
    QWidget* box(const QString& alias) const { return boxes_.value(alias); }
    QList<QWidget*> boxesInOrder() const { return order_; }
    void focusBox(const QString& alias);
    // Fills the lookup boxes from their lists (reads the database).
    void loadLookups();
    // Puts a widget (a note, a button) to the right of a box, in what the
    // box left free of its row.
    void addBeside(const QString& alias, QWidget* widget);

signals:
    void saveRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValues();
    void showLookup(QComboBox* combo, const QString& value);

    EditCycle* cycle_;
    QHash<QString, QWidget*> boxes_;
    QList<QWidget*> order_;
    bool showing_ = false;
};
