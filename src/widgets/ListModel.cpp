#include "widgets/ListModel.h"

#include "data/DatabaseError.h"
#include "widgets/ListQuery.h"

ListModel::ListModel(QObject* parent) : RowSetModel(parent) {}

void ListModel::setQuery(ListQuery* query) {
    query_ = query;
    fetchError_.clear();
    setRowSet(query_ ? query_->takeFirstPage() : RowSet());
}

bool ListModel::complete() const {
    return !query_ || query_->atEnd() || !fetchError_.isEmpty();
}

void ListModel::fetchRest() {
    if (complete())
        return;
    appendPage(query_->fetchRest());
}

bool ListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !complete();
}

void ListModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || complete())
        return;
    // Called by the view from its own event handling: nothing may unwind
    // through it.
    try {
        appendPage(query_->fetchMore());
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DatabaseError*>(&e);
        fetchError_ = db ? db->message() : QString::fromLocal8Bit(e.what());
        emit fetchFailed(fetchError_);
    }
}

bool ListModel::prepareSort() {
    if (complete())
        return true;
    try {
        if (!progress_) {
            fetchRest();
            return true;
        }
        // Ten years of lines take seconds: read them in parts and say how
        // far it has come, so the window stays alive and can be stopped.
        while (!complete()) {
            appendPage(query_->fetchMore(partRows_));
            // The last part reports the whole, so a display of it can close.
            const int total = complete() ? dataRowCount() : query_->count();
            if (!progress_(dataRowCount(), total))
                return false;
        }
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DatabaseError*>(&e);
        fetchError_ = db ? db->message() : QString::fromLocal8Bit(e.what());
        if (progress_) // reading ends here: a display of it closes
            progress_(dataRowCount(), dataRowCount());
        emit fetchFailed(fetchError_);
    }
    return true;
}
