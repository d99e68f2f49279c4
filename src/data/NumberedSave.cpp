#include "data/NumberedSave.h"

#include "data/Database.h"
#include "data/DatabaseError.h"

namespace NumberedSave {

QString withFreshNumber(Database& db, const QString& table, const std::function<QString()>& next,
                        const std::function<void(const QString&)>& save, int attempts) {
    for (int attempt = 1;; ++attempt) {
        const QString number = next();
        try {
            Transaction tx(db);
            save(number);
            tx.commit();
            return number;
        } catch (const DatabaseError& e) {
            if (!e.isUniqueViolation() || attempt >= attempts)
                throw;
            // The table name comes from our own callers, never from input.
            const bool taken =
                db.scalar(QStringLiteral("select count(*) from %1 where theNum = ?").arg(table),
                          {number})
                    .toLongLong() > 0;
            if (!taken)
                throw; // some other unique index refused the save
        }
    }
}

} // namespace NumberedSave
