#pragma once

#include "catalogue/Article.h"
#include "catalogue/Refusal.h"

#include <optional>

class Database;

// What the item dialogs do with the database: read one item, check the
// typed values, and write them.  Every value is bound; each write is one
// statement.
class ArticleService {
public:
    explicit ArticleService(Database& db) : db_(db) {}

    // The item with this ID (a text, as the openers hand it over); nothing
    // when the text is not an ID or the item no longer exists.
    std::optional<Article> load(const QString& id);

    // The checks of 物品信息 and 物品录入, in their order: code, name, unit
    // and price filled, the price a number, and for a new item a code not
    // used yet.  Values are expected trimmed.
    Refusal check(const Article& a, bool newItem);
    static Refusal checkPinyin(const QString& code);

    // 物品信息: writes the boxes and the pinyin code of the name.  False when
    // the item is gone.
    bool update(const Article& a);
    // 修改物品拼音码: a code set by hand.
    bool setPinyin(qint64 id, const QString& code);
    // 预警设置: empty thresholds store 0.
    bool saveThresholds(qint64 id, const QString& min, const QString& max, bool on);
    // 物品录入: the item with the creation defaults (working date, thresholds
    // 9 and 99, alert off, no accessories, pinyin of the name); returns it
    // as stored, with its new ID.
    Article create(Article a);

private:
    Database& db_;
};
