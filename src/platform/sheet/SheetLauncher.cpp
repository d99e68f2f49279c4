#include "platform/sheet/SheetLauncher.h"

#include "platform/Desktop.h"
#include "platform/PrivateFiles.h"
#include "platform/Prompt.h"
#include "platform/sheet/SheetExport.h"

#include <QDir>
#include <QUrl>

namespace {

constexpr int MaxNameLength = 80;

QString fileNameFor(const QString& caption) {
    QString name;
    for (const QChar ch : caption) {
        if (ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch))
            name += u'_';
        else
            name += ch;
    }
    name = name.trimmed().left(MaxNameLength);
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("导出") : name;
}

} // namespace

QString SheetLauncher::cannotCreateText() {
    return QStringLiteral("无法创建Xls文件，请确认是否安装EXCEL");
}

QString SheetLauncher::temporaryPath(const QString& caption, QString* error) {
    const QString dir = PrivateFiles::folder(error);
    if (dir.isEmpty())
        return QString();
    // An earlier export may still be open in the spreadsheet application:
    // never write over it.
    return PrivateFiles::createFile(dir, fileNameFor(caption), QStringLiteral("xlsx"), error);
}

QString SheetLauncher::exportAndOpen(QWidget* parent, const SheetLayout& layout,
                                     const RowSource& rows, const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        QString error;
        target = temporaryPath(layout.caption(), &error);
        if (target.isEmpty()) {
            prompt::error(parent, error);
            return QString();
        }
    }
    SheetExport out(layout);
    if (!out.begin(target)) {
        prompt::error(parent, out.errorText().isEmpty() ? cannotCreateText() : out.errorText());
        return QString();
    }
    QVariantList row;
    while (rows(row)) {
        if (!out.addRow(row)) {
            out.discard();
            prompt::warning(parent, QStringLiteral("要导出的记录超过工作表的上限 %1 "
                                                   "行，请缩小查询范围后再导出。")
                                        .arg(SheetExport::capacity(layout)));
            return QString();
        }
        row.clear();
    }
    if (!out.finish()) {
        prompt::error(parent, out.errorText().isEmpty() ? cannotCreateText() : out.errorText());
        return QString();
    }
    if (!Desktop::open(QUrl::fromLocalFile(target)))
        prompt::info(parent, QStringLiteral("表格已保存到：\n%1\n没有找到可以打开它的表格软件，"
                                            "请自行打开。")
                                 .arg(QDir::toNativeSeparators(target)));
    return target;
}

QString SheetLauncher::exportAndOpen(QWidget* parent, const SheetLayout& layout,
                                     const QList<QVariantList>& rows, const QString& path) {
    qsizetype next = 0;
    return exportAndOpen(
        parent, layout,
        [&](QVariantList& row) {
            if (next >= rows.size())
                return false;
            row = rows[next++];
            return true;
        },
        path);
}
