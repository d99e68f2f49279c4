#pragma once

#include <QMessageBox>

class QSpacerItem;

// A message box at least as wide as its title bar needs to show the title
// whole: a box sized only by its text left "岚穗物品管理软件" elided to
// "岚穗物…理软件" behind the title bar's icon and buttons.
class TitledMessageBox : public QMessageBox {
    Q_OBJECT
public:
    TitledMessageBox(Icon icon, const QString& title, const QString& text,
                     StandardButtons buttons = NoButton, QWidget* parent = nullptr);

    // Width the window needs for title: the title in bold (as most title
    // bars draw it) and room for the icon and the buttons beside it.
    int titleWidth() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSpacerItem* spacer_ = nullptr;
};
