#pragma once

#include "catalogue/Article.h"

#include <QGroupBox>
#include <QHash>

class QComboBox;
class QLineEdit;

// The group "物品信息" of the item dialogs: the seven boxes of an item, named
// after their columns (theNumBox, ATypeBox, ...), the category chosen from
// the category list.
class ArticleBoxes : public QGroupBox {
    Q_OBJECT
public:
    enum class Order {
        CodeFirst,     // 物品编码, 物品分类, 物品名称 (as in the item master)
        CategoryFirst, // 物品分类, 物品编码, 物品名称
    };
    explicit ArticleBoxes(Order order, QWidget* parent = nullptr);
    // Fills the category list (reads the database; not done while building).
    void loadLists();

    void setArticle(const Article& a);
    // The typed values, trimmed; ID and the other columns as last set.
    Article article() const;

    QLineEdit* edit(const QString& column) const;
    QComboBox* category() const { return category_; }
    QWidget* box(const QString& column) const { return boxes_.value(column); }
    QList<QWidget*> boxesInOrder() const { return order_; }
    void focusBox(const QString& column);

private:
    QComboBox* category_;
    QHash<QString, QWidget*> boxes_;
    QList<QWidget*> order_;
    Article shown_;
};
