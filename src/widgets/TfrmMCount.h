#pragma once

#include "widgets/ValueDialog.h"

// The quantity dialog: a document line's quantity (the query windows) or a
// stock quantity (the stock list).  The opener sets the carried values and
// the caption, and gets the document number back through saved():
//
//     TfrmMCount d(name + " 修改数量", this);
//     d.target = {aid, oldCount, sid, "UIn_CG_Bill", lineId, number};
//     d.onSaved = [this](const QString& n) { myMXRef(n); };
//     d.exec();
//
// The table name tells what is corrected: a kind's line table, or "UWare"
// (row ID = the stock row).  Only digits and "." can be typed; an empty box
// or one that holds no number is refused before anything is written.
class TfrmMCount : public ValueDialog {
    Q_OBJECT
public:
    struct Target {
        qint64 aid = 0;
        QString oldCount;
        qint64 sid = 0;
        QString table;
        qint64 rowId = 0;
        QString number;
    };

    explicit TfrmMCount(const QString& caption, QWidget* parent = nullptr);

    Target target;
    std::function<void(const QString& number)> onSaved;

private:
    void apply(const QString& text);
};
