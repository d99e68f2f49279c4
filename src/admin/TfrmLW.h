#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// 仓库权限: the warehouses a user works with, by the warehouse's ID.  Saving
// none ticked asks first: it means every warehouse, also later ones.  The
// rights take effect at the user's next login.
class TfrmLW : public QDialog {
    Q_OBJECT
public:
    TfrmLW(qint64 userId, const QString& userName, QWidget* parent = nullptr);

    QListWidget* list() const { return CheckListBox1; }
    QPushButton* saveButton() const { return BitBtn1; }
    static QString noStorageQuestion();

protected:
    // The warehouses and the user's grants are read when first shown.
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void save();

    qint64 userId_;
    QString group_;
    QListWidget* CheckListBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool loaded_ = false;
};
