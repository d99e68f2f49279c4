#include "catalogue/ArticleFileWindows.h"

#include "catalogue/TfrmPic_List.h"
#include "catalogue/TfrmPic_M.h"
#include "catalogue/TfrmPic_V.h"
#include "catalogue/TfrmWJ_Do.h"
#include "catalogue/TfrmWJ_Up.h"
#include "data/LoginContext.h"

ArticleFileWindows& ArticleFileWindows::instance() {
    static ArticleFileWindows windows;
    return windows;
}

QString ArticleFileWindows::pictureFile(const QString& aid) {
    return LoginContext::current().AppPath + QStringLiteral("Image/") + aid +
           QStringLiteral(".jpg");
}

namespace {
template <typename Window>
void showPicture(QWidget* parent, const QString& caption, const QString& file) {
    Window w(parent);
    w.setWindowTitle(caption);
    w.theFile = file;
    w.exec();
}
} // namespace

void ArticleFileWindows::useStandardWindows() {
    ArticleFileWindows& w = instance();
    w.editPicture = showPicture<TfrmPic_M>;
    w.viewPicture = showPicture<TfrmPic_V>;
    w.pictureList = [](QWidget* parent, const QString& condition, const QVariantList& params) {
        TfrmPic_List list(parent);
        list.theCondition = condition;
        list.theParams = params;
        list.exec();
    };
    w.uploadFile = [](QWidget* parent, const QString& caption, const QString& aid) {
        TfrmWJ_Up up(parent);
        up.setWindowTitle(caption);
        up.theAID = aid;
        up.exec();
    };
    w.downloadFile = [](QWidget* parent, const QString& caption, const QString& stored) {
        TfrmWJ_Do down(parent);
        down.setWindowTitle(caption);
        down.theFile = stored;
        down.exec();
    };
}
