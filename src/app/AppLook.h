#pragma once

// What every window of the program looks like, set once after the
// application object exists: Qt's own texts in Chinese (是/否, 确定/取消,
// 撤销/复制/粘贴), the program's icon, and the caption of messages shown
// without one.
namespace AppLook {
void install();
// Loads Qt's Chinese texts; false (with a note on stderr) when they are not
// installed.
bool installTranslations();
} // namespace AppLook
