#include "admin/TfrmStorage.h"

#include "admin/MasterTables.h"
#include "platform/Prompt.h"

#include <QCloseEvent>

TfrmStorage::TfrmStorage(QWidget* parent)
    : MasterEditor(MasterTables::storage(), QStringLiteral("仓库设置"), parent) {
    setObjectName(QStringLiteral("TfrmStorage"));
}

void TfrmStorage::closeEvent(QCloseEvent* event) {
    MasterEditor::closeEvent(event);
    if (event->isAccepted()) // not when the clerk chose to stay with an edit
        prompt::info(this, QStringLiteral("如果您新增了仓库，请重新打开软件！"));
}
