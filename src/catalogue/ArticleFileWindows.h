#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

class QWidget;

// The picture and attached-file windows that the item context menus open.
// The code providing a window sets its opener here; a menu entry whose
// opener is not set stays disabled.  Each opener shows its window modally.
struct ArticleFileWindows {
    // caption: item code + " " + item name; file: pictureFile(ID).
    using PictureOpener =
        std::function<void(QWidget* parent, const QString& caption, const QString& file)>;
    // condition: appended to the picture list's item statement (empty: all
    // items), with a "?" for each of params.
    using ListOpener =
        std::function<void(QWidget* parent, const QString& condition, const QVariantList& params)>;
    // caption: code + " " + name + " 文件上传"; aid: the item's ID.
    using UploadOpener =
        std::function<void(QWidget* parent, const QString& caption, const QString& aid)>;
    // caption: code + " " + name + " 文件下载"; storedFile: myRetAF of the item.
    using DownloadOpener =
        std::function<void(QWidget* parent, const QString& caption, const QString& storedFile)>;

    PictureOpener editPicture;   // 图片管理
    PictureOpener viewPicture;   // 查看图片
    ListOpener pictureList;      // 图片列表
    UploadOpener uploadFile;     // 文件上传
    DownloadOpener downloadFile; // 文件下载

    static ArticleFileWindows& instance();
    // Sets every opener to the program's own windows.
    static void useStandardWindows();

    // The item's picture: AppPath + "Image/" + ID + ".jpg".
    static QString pictureFile(const QString& aid);
};
