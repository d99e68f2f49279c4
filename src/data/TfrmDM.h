#pragma once

#include "data/Database.h"

#include <QString>
#include <functional>

class QStandardItemModel;

// The data module: owner of the one shared connection and of the services
// every window uses (statements, counts, numbering, stock, ledger, lookup
// lists).  One per process, alive for the whole run.
class TfrmDM {
public:
    static TfrmDM& instance();

    Database& db() { return ADOConnection1; }

    // Runs a command.
    int myESQL(const QString& sql, const Params& params = {});
    // Number of rows the query returns.
    int myRetCount(const QString& sql, const Params& params = {});
    // The next document number of the table on the working date:
    // "yymmdd" + a sequence of at least four digits, the row count of that
    // date plus one (deleted rows count), moved on past numbers in use.
    QString NewNum(const QString& table);
    // Runs save(number) with number = NewNum(table), in a transaction of its
    // own (nested when one is open).  When the save hits the table's unique
    // number because another save took that number first, the attempt is
    // undone and repeated with the next free number.  Returns the number the
    // row was saved under.  Keep save() to the numbered row: inside an open
    // transaction it runs under a savepoint, and every page written there
    // is also copied to the engine's statement journal.
    QString saveNumbered(const QString& table, const std::function<void(const QString&)>& save);

    // Adds the signed quantity to the item's stock in the warehouse, creating
    // the stock row when there is none; never a second row.  The quantity
    // must be finite.
    void SaveWare(qint64 aid, double quantity, qint64 sid);
    // The same for IDs and quantity as text: any empty argument and nothing
    // happens; a text that is no ID or no finite number is refused.
    void SaveWare(const QString& aid, const QString& quantity, const QString& sid);
    // Quantity on hand, 0 unless exactly one stock row exists.
    double stockOnHand(qint64 sid, qint64 aid);
    // The same as text ("0" unless exactly one stock row exists).
    QString myRetKCCount(const QString& sid, const QString& aid);
    // Appends a ledger row; its stock figure is the stock on hand now (call
    // after SaveWare).  Quantities must be finite.
    void mySaveUWList(const QString& kind, const QString& number, qint64 sid, qint64 aid, double in,
                      double out);
    // The same with IDs and quantities as text.
    void mySaveUWList(const QString& kind, const QString& number, const QString& sid,
                      const QString& aid, const QString& in, const QString& out);
    // The stored file name ("ID.ext") of the item's attached file, or empty.
    QString myRetAF(const QString& aid);

    // Lookup lists.  Every box filled by the same service shares its one
    // model; calling the service again reloads it for all of them, in place:
    // a box keeps its chosen entry as long as the entry is in the list.
    // Items show the list field; Qt::UserRole holds the key.
    QStandardItemModel* DBComDepartment();
    QStandardItemModel* DBComPerson(const QString& department);
    QStandardItemModel* DBComPersonAll();
    QStandardItemModel* DBComAType();
    QStandardItemModel* DBComStorage();
    QStandardItemModel* DBComSUser();

private:
    TfrmDM();
    ~TfrmDM();
    QStandardItemModel* fill(QStandardItemModel*& model, const QString& sql, const Params& params,
                             const QString& keyField, const QString& listField);

    Database ADOConnection1;
    QStandardItemModel* departments_ = nullptr;
    QStandardItemModel* persons_ = nullptr;
    QStandardItemModel* allPersons_ = nullptr;
    QStandardItemModel* types_ = nullptr;
    QStandardItemModel* storages_ = nullptr;
    QStandardItemModel* users_ = nullptr;
};

inline TfrmDM& DM() { return TfrmDM::instance(); }
