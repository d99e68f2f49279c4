#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's own pictures, drawn at run time: tool-button icons and the
// built-in background of the main window.
namespace ToolIcons {
// A 40 x 40 icon for a tool button: a coloured tile with a glyph.
QIcon icon(int index);
QPixmap background(const QSize& size);
} // namespace ToolIcons
