#include "platform/sheet/SheetWriter.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace {

// Longest text a cell holds, without splitting a surrogate pair.
QByteArray cellText(const QString& text) {
    if (text.size() <= SheetWriter::MaxTextLength)
        return text.toUtf8();
    QStringView cut = QStringView(text).left(SheetWriter::MaxTextLength);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut.toUtf8();
}

} // namespace

SheetWriter::SheetWriter() = default;

SheetWriter::~SheetWriter() {
    if (workbook_)
        discard();
}

bool SheetWriter::open(const QString& path) {
    if (workbook_)
        return false;
    error_.clear();
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = QStringLiteral("无法创建文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path), probe.errorString());
        return false;
    }
    probe.close();
    path_ = path;
    tmpDir_ = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpDir_.data();
    options.use_zip64 = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (workbook_)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_) {
        discard();
        error_ = QStringLiteral("无法创建文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    failed_ = false;
    return true;
}

void SheetWriter::setDocumentTitle(const QString& title) {
    if (!workbook_)
        return;
    docTitle_ = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = docTitle_.data();
    note(workbook_set_properties(workbook_, &properties));
}

void SheetWriter::setColumnWidth(int column, double width) {
    if (sheet_ && width > 0)
        note(worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr));
}

void SheetWriter::setLandscape() {
    if (sheet_)
        worksheet_set_landscape(sheet_);
}

void SheetWriter::setFooter(const QString& codes) {
    if (sheet_)
        note(worksheet_set_footer(sheet_, codes.toUtf8().constData()));
}

void SheetWriter::merge(int row, int firstColumn, int lastColumn, const QString& text,
                        Style style) {
    if (!sheet_)
        return;
    if (firstColumn == lastColumn) {
        writeText(row, firstColumn, text, style);
        return;
    }
    note(worksheet_merge_range(sheet_, lxw_row_t(row), lxw_col_t(firstColumn), lxw_row_t(row),
                               lxw_col_t(lastColumn), cellText(text).constData(), format(style)));
}

void SheetWriter::writeText(int row, int column, const QString& text, Style style) {
    if (sheet_)
        note(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column),
                                    cellText(text).constData(), format(style)));
}

void SheetWriter::writeNumber(int row, int column, double value, Style style) {
    if (sheet_)
        note(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value,
                                    format(style)));
}

void SheetWriter::writeBlank(int row, int column, Style style) {
    if (sheet_ && style != Style::None)
        note(worksheet_write_blank(sheet_, lxw_row_t(row), lxw_col_t(column), format(style)));
}

bool SheetWriter::close() {
    if (!workbook_)
        return false;
    const lxw_error error = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    std::fill(std::begin(formats_), std::end(formats_), nullptr);
    if (error != LXW_NO_ERROR || failed_) {
        error_ = QStringLiteral("无法写入文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path_),
                          error != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(error))
                                                : QStringLiteral("有单元格写入失败"));
        QFile::remove(path_);
        return false;
    }
    return true;
}

void SheetWriter::discard() {
    if (workbook_)
        lxw_workbook_free(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    std::fill(std::begin(formats_), std::end(formats_), nullptr);
    if (!path_.isEmpty())
        QFile::remove(path_);
}

lxw_format* SheetWriter::format(Style style) {
    if (style == Style::None)
        return nullptr;
    lxw_format*& f = formats_[int(style)];
    if (f)
        return f;
    f = workbook_add_format(workbook_);
    if (style == Style::Title) {
        format_set_font_name(f, "宋体");
        format_set_font_size(f, 16);
    } else {
        format_set_font_size(f, 9);
        format_set_border(f, LXW_BORDER_THIN);
    }
    if (style == Style::Title || style == Style::Header)
        format_set_bold(f);
    if (style != Style::Framed)
        format_set_align(f, LXW_ALIGN_CENTER);
    if (style == Style::Title || style == Style::Header)
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

void SheetWriter::note(int error) {
    if (error != LXW_NO_ERROR)
        failed_ = true;
}
