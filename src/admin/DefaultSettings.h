#pragma once

#include <QString>

class Database;

// The defaults row (SMRX, ID 1): what entry windows preset and which
// reminders run at start.  Read once per run by the main window.
struct DefaultSettings {
    qint64 theCK = 0;    // default warehouse (SStorage.ID), 0 for none
    QString theJBR;      // handler
    QString theCGR;      // purchaser
    QString thePZR;      // approver
    bool theFKC = false; // negative stock allowed
    bool theTX = false;  // overdue-borrowing reminder
    int theGH = 0;       // default days to return
    bool YJMin = false;  // low-stock reminder
    bool YJMax = false;  // high-stock reminder

    // A missing row reads as all empty.
    static DefaultSettings read(Database& db);
    // Writes row 1, creating it when it is missing.
    void write(Database& db) const;
};
