#pragma once

#include "data/Database.h"

#include <QString>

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
    // "yymmdd" + a sequence of at least four digits.  Deleted rows count.
    QString NewNum(const QString& table);
    // Adds the signed quantity to the item's stock in the warehouse, creating
    // the stock row when there is none.  Any empty argument: nothing happens.
    void SaveWare(const QString& aid, const QString& quantity, const QString& sid);
    // Quantity on hand, "0" unless exactly one stock row exists.
    QString myRetKCCount(const QString& sid, const QString& aid);
    // Appends a ledger row; its stock figure is the stock on hand now (call
    // after SaveWare).
    void mySaveUWList(const QString& kind, const QString& number, const QString& sid,
                      const QString& aid, const QString& in, const QString& out);
    // The stored file name ("ID.ext") of the item's attached file, or empty.
    QString myRetAF(const QString& aid);

    // Lookup lists.  Every box filled by the same service shares its one
    // model; calling the service again reloads it for all of them.  Items
    // show the list field; Qt::UserRole holds the key.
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
