#pragma once

#include "widgets/MasterEditor.h"

class QAction;
class QMenu;

// 物品管理: the item list with its edit panel, and the list's context menu
// for an item's accessories, alert thresholds, picture and attached file.
class TfrmArticle_M : public MasterEditor {
    Q_OBJECT
public:
    explicit TfrmArticle_M(QWidget* parent = nullptr);

    QMenu* listMenu() const { return menu_; }
    // The list read again with this item current (the list shows its
    // accessory count).
    void myRefAt(qint64 id);

private:
    // Context-menu entries; each does nothing without a current item.
    void N_FJClick();      // 附件管理
    void N_YJClick();      // 预警设置
    void N_PicClick();     // 图片管理
    void N_PicViewClick(); // 查看图片
    void N_PicListClick(); // 图片列表
    void N_UpClick();      // 文件上传
    void N_DownClick();    // 文件下载
    void updateMenu();
    // ID, code and name of the current item; false when there is none.
    bool currentItem(QString& id, QString& code, QString& name) const;

    QMenu* menu_;
    QAction* accessories_;
    QAction* thresholds_;
    QAction* pictureEdit_;
    QAction* pictureView_;
    QAction* pictureList_;
    QAction* upload_;
    QAction* download_;
};
