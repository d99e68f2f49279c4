#include "admin/DefaultSettings.h"

#include "data/Database.h"

DefaultSettings DefaultSettings::read(Database& db) {
    DefaultSettings s;
    const RowSet rs = db.query(QStringLiteral("select theCK,theJBR,theCGR,theFKC,theTX,"
                                              "theGH,YJMin,YJMax,thePZR from SMRX "
                                              " WHERE (ID = 1)"));
    if (rs.isEmpty())
        return s;
    s.theCK = rs.integer(0, "theCK");
    s.theJBR = rs.text(0, "theJBR");
    s.theCGR = rs.text(0, "theCGR");
    s.thePZR = rs.text(0, "thePZR");
    s.theFKC = rs.boolean(0, "theFKC");
    s.theTX = rs.boolean(0, "theTX");
    s.theGH = int(rs.integer(0, "theGH"));
    s.YJMin = rs.boolean(0, "YJMin");
    s.YJMax = rs.boolean(0, "YJMax");
    return s;
}

void DefaultSettings::write(Database& db) const {
    const Params values{theCK, theJBR,        theCGR,        theFKC ? 1 : 0, theTX ? 1 : 0,
                        theGH, YJMin ? 1 : 0, YJMax ? 1 : 0, thePZR};
    Transaction tx(db);
    const int changed =
        db.exec(QStringLiteral("Update SMRX Set theCK=?,theJBR=?,theCGR=?,theFKC=?,"
                               "theTX=?,theGH=?,YJMin=?,YJMax=?,thePZR=? Where ID=1"),
                values);
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO SMRX(theCK, theJBR, theCGR, theFKC, theTX, theGH, "
                               "YJMin, YJMax, thePZR, ID) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                values);
    tx.commit();
}
