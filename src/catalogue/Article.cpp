#include "catalogue/Article.h"

QStringList Article::lineCells() const {
    return {theNum, AName,  AStandard,          AUnit, APrice, QStringLiteral("1"),
            APrice, Remark, QString::number(ID)};
}
