#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a saved line of a kind does to stock.
enum class StockEffect {
    None,     // request: no stock change, no ledger row
    In,       // + count in the line's warehouse
    Out,      // - count in the line's warehouse
    Transfer, // - count in the source, + count in the destination
};

// Everything about one of the nine document kinds that more than one layer
// needs: its tables, titles, captions, ledger texts, warehouse columns, print
// function and menu entries.  Members left out of a row are empty.  The entry, query, line-list,
// statistics and print descriptors refer to a kind instead of repeating these strings.
struct DocumentKind {
    QString code{};        // "sq", "cg", "th", "ly", "jy", "gh", "db", "bs", "by"
    QString header{};      // header table; the line table is header + "_Bill"
    QString title{};       // printed title, also the kind's row in SDJ
    QString caption{};     // the entry window's caption and menu entry
    QString windowClass{}; // the entry window
    QChar accel{};         // the entry's accelerator in the 物品 menu

    StockEffect stock = StockEffect::None;
    QString ledgerIn{};  // ledger type of the increase, empty when there is none
    QString ledgerOut{}; // ledger type of the decrease, empty when there is none

    // Header columns holding warehouse names (transfer: source, destination).
    QStringList headerWarehouseNames{};
    // Line columns holding warehouse IDs (transfer: source, destination).
    QStringList lineWarehouseIds{};
    QString linePrice{}; // the line's price column: "APrice" or "thePrice"

    QString printFunction{};
    QString entryMenuCode{}; // menu-right code of the entry window

    QString lineListWindow{};
    QString lineListCaption{};
    QString queryWindow{};
    QString queryCaption{};
    QString statisticsWindow{}; // empty for the kinds without statistics
    QString statisticsCaption{};

    // The kind's own columns besides those every header / line carries.
    QStringList headerColumns{};
    QStringList lineColumns{};

    QString lines() const { return header + QStringLiteral("_Bill"); }

    // The nine kinds in menu order.
    static const QList<DocumentKind>& all();
    // By header table or by code; nullptr when there is no such kind.
    static const DocumentKind* byHeader(const QString& header);
    static const DocumentKind* byCode(const QString& code);
    // The header tables in menu order.
    static QStringList headers();
};
