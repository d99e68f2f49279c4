#include "admin/UnitSettings.h"

#include "data/Database.h"

namespace UnitSettings {

QString read(Database& db) {
    const RowSet rs = db.query(QStringLiteral("select UName from SUnit"));
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("UName"));
}

void write(Database& db, const QString& name) {
    Transaction tx(db);
    // An update of no row would report success and keep nothing.
    if (db.exec(QStringLiteral("Update SUnit Set UName=?"), {name}) == 0)
        db.exec(QStringLiteral("INSERT INTO SUnit (UName) VALUES (?)"), {name});
    tx.commit();
}

} // namespace UnitSettings
