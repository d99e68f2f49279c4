#pragma once

#include <QDialog>
#include <QVariantList>

class QListView;
class QModelIndex;

// 图片列表: a wall of tiles, one per item, each with the item's name and
// its thumbnail; clicking a tile shows the item's picture.  The opener sets
// theCondition, appended to the item statement (empty: all items), with a
// "?" for each value in theParams.
//
// Tiles are drawn by the view and thumbnails read only for the tiles in
// sight, so a catalogue of many thousand items opens at once.
class TfrmPic_List : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPic_List(QWidget* parent = nullptr);

    QString theCondition;
    QVariantList theParams;
    QListView* tiles() const { return view_; }
    // The item ID of each tile, in order.
    QList<qint64> tileIds() const;
    // What a click on a tile does.
    void ImgClick(const QModelIndex& tile);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void myRef();

    QListView* view_;
    bool loaded_ = false;
};
