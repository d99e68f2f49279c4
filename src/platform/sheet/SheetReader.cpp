/*
 * Opens an .xls or .xlsx worksheet, chosen by the file's first bytes, and hands out its rows one
 * at a time as SheetRow objects keyed by the header row. open() resets all state, picks the source
 * and turns the first row into headers_ and the shared header index. next() trims each later row
 * to the header columns, skips rows that have nothing under a named header, and charges every kept
 * row to budget_ before handing it out. Any error is kept in error_, and a set error_ stops all
 * further reading.
 */
#include "platform/sheet/SheetReader.h"

#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/XlsSheetSource.h"
#include "platform/sheet/XlsxSheetSource.h"

#include <QFile>

namespace {

enum class Kind { Unreadable, Zip, Compound, Other };

Kind kindOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::Unreadable;
    const QByteArray head = file.read(8);
    // The second signature is a zip archive with no entries; it is still sent to the .xlsx source.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return Kind::Zip;
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Kind::Compound;
    return Kind::Other;
}

} // namespace

SheetReader::SheetReader() = default;
SheetReader::~SheetReader() = default;

bool SheetReader::open(const QString& path, const QString& sheetName) {
    source_.reset();
    headers_.clear();
    // A fresh index for each open, so rows handed out earlier keep the index they share.
    index_ = std::make_shared<SheetRow::HeaderIndex>();
    error_.clear();
    sheetName_ = sheetName;
    budget_ = SheetBudget();

    switch (kindOf(path)) {
    case Kind::Unreadable:
        error_ = sheetreaderror::cannotOpen(path);
        return false;
    case Kind::Other:
        error_ = sheetreaderror::notSpreadsheet();
        return false;
    case Kind::Zip:
        source_ = XlsxSheetSource::open(path, sheetName, &error_, &budget_);
        break;
    case Kind::Compound:
        source_ = XlsSheetSource::open(path, sheetName, &error_, &budget_);
        break;
    }
    if (!source_)
        return false;

    int line = 0;
    // An empty sheet read without error still opens successfully with no headers; requireHeaders()
    // then reports every needed header as missing.
    if (!source_->nextRow(line, scratch_)) {
        error_ = source_->errorText();
        if (!error_.isEmpty())
            source_.reset();
        return error_.isEmpty();
    }
    // Cells come in column order, so the last one gives the column count: headers in A and D give
    // 4.
    const int columns = scratch_.last().column + 1;
    if (!budget_.take(qint64(columns) * qint64(sizeof(QString)) + SheetBudget::cost(scratch_))) {
        error_ = sheetreaderror::tooMuchData(budget_.limit());
        source_.reset();
        return false;
    }
    headers_.reserve(columns);
    for (const SheetCell& cell : std::as_const(scratch_)) {
        // Gaps are padded with empty headers so that headers_[i] always belongs to column i.
        while (headers_.size() < cell.column)
            headers_ << QString();
        const QString header = cell.text.trimmed();
        headers_ << header;
        // For a repeated header, the leftmost column is the one found by name.
        if (!header.isEmpty() && !index_->contains(header))
            index_->insert(header, cell.column);
    }
    return true;
}

bool SheetReader::requireHeaders(const QStringList& needed) {
    if (!error_.isEmpty())
        return false;
    QStringList missing;
    for (const QString& h : needed)
        if (!index_ || !index_->contains(h))
            missing << h;
    if (missing.isEmpty())
        return true;
    error_ = sheetreaderror::missingHeaders(sheetName_, missing);
    return false;
}

bool SheetReader::next(SheetRow& row) {
    if (!source_ || !error_.isEmpty())
        return false;
    int line = 0;
    while (source_->nextRow(line, scratch_)) {
        // Cells past the header row's columns are dropped; the row gets a
        // block of its own just the size of what it keeps.
        qsizetype kept = 0;
        bool any = false;
        for (const SheetCell& cell : std::as_const(scratch_)) {
            // Relies on scratch_ being in column order: the first cell past the header columns
            // ends the kept part.
            if (cell.column >= headers_.size())
                break;
            ++kept;
            any = any || !headers_[cell.column].isEmpty();
        }
        // A row whose kept cells all sit under empty headers counts as blank and is skipped.
        if (!any)
            continue;
        SheetCells cells;
        cells.reserve(kept);
        for (qsizetype i = 0; i < kept; ++i)
            cells.append(std::move(scratch_[i]));
        if (!budget_.take(SheetBudget::cost(cells))) {
            error_ = sheetreaderror::tooMuchData(budget_.limit());
            source_.reset();
            return false;
        }
        row = SheetRow(line, std::move(cells), index_);
        return true;
    }
    // This is empty at a clean end, so false from next() alone does not mean failure.
    error_ = source_->errorText();
    return false;
}

std::optional<QList<SheetRow>> SheetReader::readAll(const QString& path, const QStringList& needed,
                                                    QString* error, const QString& sheetName) {
    SheetReader reader;
    QList<SheetRow> rows;
    if (reader.open(path, sheetName) && reader.requireHeaders(needed)) {
        SheetRow row;
        while (reader.next(row))
            rows << row;
    }
    if (!reader.errorText().isEmpty()) {
        if (error)
            *error = reader.errorText();
        return std::nullopt;
    }
    return rows;
}
