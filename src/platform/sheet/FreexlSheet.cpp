#include "platform/sheet/FreexlSheet.h"

#include "platform/sheet/CellText.h"
#include "platform/sheet/SheetReadError.h"

#include <QByteArrayMatcher>
#include <QFile>

#include <freexl.h>

namespace {

// An encrypted .xlsx is a compound file holding an "EncryptedPackage"
// stream; its directory names are UTF-16LE.
bool hasEncryptedPackage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString name = QStringLiteral("EncryptedPackage");
    const QByteArray needle(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    const QByteArrayMatcher matcher(needle);
    QByteArray tail;
    while (!file.atEnd()) {
        const QByteArray chunk = tail + file.read(1 << 20);
        if (matcher.indexIn(chunk) >= 0)
            return true;
        tail = chunk.right(needle.size());
    }
    return false;
}

} // namespace

FreexlSheet::~FreexlSheet() {
    if (handle_)
        freexl_close(handle_);
}

std::unique_ptr<FreexlSheet> FreexlSheet::open(const QString& path, const QString& sheetName,
                                               QString* error) {
    std::unique_ptr<FreexlSheet> source(new FreexlSheet);
    if (!source->load(path, sheetName)) {
        if (error)
            *error = source->error_;
        return nullptr;
    }
    return source;
}

bool FreexlSheet::load(const QString& path, const QString& sheetName) {
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
    // The library may report success and still give no workbook.
    if (rc == FREEXL_OK && !handle_) {
        error_ = sheetreaderror::damaged();
        return false;
    }
    if (rc != FREEXL_OK) {
        if (hasEncryptedPackage(path))
            error_ = sheetreaderror::passwordProtected();
        else if (rc == FREEXL_FILE_NOT_FOUND)
            error_ = sheetreaderror::cannotOpen(path);
        else if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            error_ = sheetreaderror::notSpreadsheet();
        else if (rc == FREEXL_INSUFFICIENT_MEMORY)
            error_ = sheetreaderror::helperOutOfMemory();
        else
            error_ = sheetreaderror::damaged();
        return false;
    }
    unsigned info = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        error_ = sheetreaderror::passwordProtected();
        return false;
    }
    unsigned count = 0;
    freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) !=
                FREEXL_OK ||
            !name || QString::fromUtf8(name).compare(sheetName, Qt::CaseInsensitive) != 0)
            continue;
        const int selected = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(i));
        if (selected != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows_, &columns_) != FREEXL_OK) {
            error_ = selected == FREEXL_INSUFFICIENT_MEMORY ? sheetreaderror::helperOutOfMemory()
                                                           : sheetreaderror::damaged();
            return false;
        }
        index_ = int(i);
        return true;
    }
    error_ = sheetreaderror::noSheet(sheetName);
    return false;
}

bool FreexlSheet::nextRow(int& line, SheetCells& cells) {
    while (next_ < rows_) {
        const unsigned row = next_++;
        cells.clear();
        for (unsigned short c = 0; c < columns_; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle_, row, c, &cell) != FREEXL_OK) {
                error_ = sheetreaderror::damaged();
                return false;
            }
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = CellText::number(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            default:
                break;
            }
            if (!text.isEmpty())
                cells.append({c, std::move(text)});
        }
        if (!cells.isEmpty()) {
            line = int(row) + 1;
            return true;
        }
    }
    return false;
}
