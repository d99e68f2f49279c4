#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Emptying groups of tables: the documents of one kind, or a kind of base
// data.  Warehouses take with them the grants of the warehouses gone and the
// default warehouse, which would otherwise name warehouses that are gone;
// a user restricted to grants stays restricted.
namespace DataClearing {
struct Group {
    QString caption; // the box's caption
    QStringList tables;
};

// Every group, in the order they are offered and cleared.
const QList<Group>& groups();

// Empties the groups with these captions, all of them in one transaction:
// either every one is emptied or, on an error (thrown), none is.  An
// unknown caption is refused before anything is written.
void clear(Database& db, const QStringList& captions);
} // namespace DataClearing
