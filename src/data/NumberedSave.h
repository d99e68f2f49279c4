#pragma once

#include <QString>
#include <functional>

class Database;

// Saving a row under a number that must be unique in its table (a document
// header's theNum), when the number is only proposed before the save and
// another save may take it first.
namespace NumberedSave {
// Runs save(number) with number = next(), each attempt in a transaction of
// its own (a savepoint inside an open one).  When an attempt fails on a
// unique index and the number is by then in use in `table`, it is undone and
// repeated with a new next(); any other failure is passed on.  Gives up
// after `attempts` tries with the last failure.  Returns the number used.
QString withFreshNumber(Database& db, const QString& table, const std::function<QString()>& next,
                        const std::function<void(const QString&)>& save, int attempts = 20);
} // namespace NumberedSave
