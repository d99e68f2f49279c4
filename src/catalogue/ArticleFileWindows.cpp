#include "catalogue/ArticleFileWindows.h"

#include "data/LoginContext.h"

ArticleFileWindows& ArticleFileWindows::instance() {
    static ArticleFileWindows windows;
    return windows;
}

QString ArticleFileWindows::pictureFile(const QString& aid) {
    return LoginContext::current().AppPath + QStringLiteral("Image/") + aid +
           QStringLiteral(".jpg");
}
