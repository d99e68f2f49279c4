#pragma once

#include <QString>
#include <QVariantList>

// A piece of a WHERE clause made of the program's own fixed text with "?"
// for every value, and the values in order: " AND (AType = ?)" with
// {"办公用品"}.  Filters built by one window and run by another travel so.
struct SqlCondition {
    QString text;
    QVariantList params;

    void add(const QString& piece, const QVariantList& values = {}) {
        text += piece;
        params += values;
    }
};
