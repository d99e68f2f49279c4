#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

// Something per document, found by the document's number as the file's
// bytes, for code that matches a kind's lines to their documents in one
// pass.  A document's lines stand together, so the number asked for is
// nearly always the previous one: that is checked before the table.
template <typename T>
class DocumentsByNumber {
public:
    void insert(QByteArrayView number, const T& value) {
        table_.insert(number.toByteArray(), value);
        asked_ = false; // a pointer handed out may have moved
    }
    bool isEmpty() const { return table_.isEmpty(); }

    // The document's value, or nullptr for a number not inserted.
    const T* find(QByteArrayView number) {
        if (!asked_ || number != QByteArrayView(lastNumber_)) {
            lastNumber_ = number.toByteArray();
            const auto at = table_.constFind(lastNumber_);
            last_ = at == table_.constEnd() ? nullptr : &at.value();
            asked_ = true;
        }
        return last_;
    }

private:
    QHash<QByteArray, T> table_;
    QByteArray lastNumber_;
    const T* last_ = nullptr;
    bool asked_ = false;
};
