#pragma once

#include "reports/StockList.h"
#include "widgets/ListWindow.h"

class QButtonGroup;
class QComboBox;
class QMenu;
class QRadioButton;

// 库存物品一览表: every stock record (an item in a warehouse) with its
// quantity and value, narrowed by warehouse, item data and the state of the
// quantity; the start-up alerts open it with "低于最低库存" or "高于最高库存"
// chosen.  From a row the clerk opens the item's movement views, corrects
// the quantity, edits the item, sees its pictures and files, or deletes
// stock records.
class TfrmWare_Q : public ListWindow {
    Q_OBJECT
public:
    // option: a radio button's caption chosen (and queried) when first shown.
    explicit TfrmWare_Q(const QString& option = QString(), QWidget* parent = nullptr);

    QRadioButton* stateButton(StockList::QuantityState state) const;
    StockList::QuantityState state() const;
    QMenu* listMenu() const { return menu_; }

    // 查询: the condition from the controls, then the list.
    void BitBtn1Click();
    // Reloads with the condition of the last 查询 (after a change made from
    // another window).  Errors are shown here.
    void reload();

    // The current row's value of a column; empty when the list is empty.
    QString current(const QString& column) const;

    // The context menu's commands (each does nothing without a row or right).
    void N_LDJLClick();   // 查看物品流动记录
    void N_WQDClick();    // 查看物品流动报表
    void N_KClick();      // 修改库存数量
    void N_JClick();      // 库存流动记录
    void N_FJClick();     // 附件管理
    void N_YJClick();     // 预警设置
    void N_MClick();      // 修改物品信息
    void N_PYClick();     // 修改物品拼音码
    void N_PicVClick();   // 查看图片
    void N_PicLClick();   // 图片列表
    void N_DownClick();   // 文件下载
    void N_DelClick();    // 删除
    void N_DelAllClick(); // 全部删除

protected:
    SqlCondition condition() override;
    void afterRef() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildFilters();
    void buildMenu();
    int currentRow() const;
    QString caption() const; // code + " " + name

    QString option_;
    QButtonGroup* states_;
    QList<QRadioButton*> stateButtons_;
    QComboBox* storageBox_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QMenu* menu_;
    SqlCondition last_;
    bool reloading_ = false;
    bool queried_ = false;
    bool shown_ = false;
};
