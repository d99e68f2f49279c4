#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;

// An item's picture at its own size.  The opener sets the caption (item
// code and name) and the picture file; a missing file leaves it empty.
class TfrmPic_V : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPic_V(QWidget* parent = nullptr);

    QString theFile;
    QLabel* pictureLabel() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Shows theFile, or nothing; true when a picture is shown.
    bool myShowPicture();
    // What showing the window loads.
    virtual void myRef() { myShowPicture(); }
    QScrollArea* area() const { return area_; }

private:
    QScrollArea* area_;
    QLabel* picture_;
};
