#pragma once

#include "data/SqlCondition.h"
#include "widgets/ListQuery.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class ListModel;
class SortableGrid;

// 物品查询: finds items by code, category, name or pinyin code,
// specification and remark; from the list an item is modified, given
// pictures, files, accessories and thresholds, or deleted.  "条码" prints
// the bar-code labels of the listed items, "二维码" the QR label of the
// current one.  The list stands on the list engine: the grid reads pages
// as it scrolls.
class TfrmArticle_Q : public QWidget {
    Q_OBJECT
public:
    explicit TfrmArticle_Q(QWidget* parent = nullptr);
    ~TfrmArticle_Q() override;

    QLineEdit* codeBox() const { return code_; }
    QComboBox* typeBox() const { return type_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* standardBox() const { return standard_; }
    QLineEdit* remarkBox() const { return remark_; }
    QPushButton* queryButton() const { return buttons_[0]; }
    QPushButton* excelButton() const { return buttons_[1]; }
    QPushButton* barcodeButton() const { return buttons_[2]; }
    QPushButton* qrButton() const { return buttons_[3]; }
    QPushButton* exitButton() const { return buttons_[4]; }
    SortableGrid* grid() const { return grid_; }
    ListModel* model() const { return model_; }
    ListQuery& list() { return list_; }
    QLabel* countLabel() const { return count_; }
    QMenu* listMenu() const { return menu_; }
    // The condition of the last query, used again by 条码 and 图片列表.
    const SqlCondition& condition() const { return LabW; }

    // 查询: lists the items matching the inputs.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BitBtn2Click();  // Excel
    void BitBtn3Click();  // 条码
    void BitBtn4Click();  // 二维码
    void N_MClick();      // 修改
    void N_PYClick();     // 修改拼音码
    void N_FJClick();     // 附件管理
    void N_YJClick();     // 预警设置
    void N_PicClick();    // 图片管理
    void N_PicVClick();   // 查看图片
    void N_PicLClick();   // 图片列表
    void N_DownClick();   // 文件下载
    void N_DelClick();    // 删除
    void N_DelAllClick(); // 全部删除
    // Deletes the items unless one is held (the refusal is shown), then
    // queries again.
    void removeItems(const QList<qint64>& ids);
    void buildMenu();
    void closeWindow();
    // The current row's value of a column; empty without a current row.
    QString current(const QString& column) const;
    bool hasCurrent() const;
    QString caption() const; // code + " " + name

    QLineEdit* code_;
    QComboBox* type_;
    QLineEdit* name_;
    QLineEdit* standard_;
    QLineEdit* remark_;
    QPushButton* buttons_[5];
    SortableGrid* grid_;
    ListQuery list_;
    ListModel* model_;
    QLabel* count_;
    QMenu* menu_;
    SqlCondition LabW;
    bool shown_ = false;
};
