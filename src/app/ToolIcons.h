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
// The program's emblem, an ear of grain before a misty hill on a tile like
// the tool buttons'; drawn once into the resource pictures.
QPixmap emblem(int size);
// The program's icon, from the resource pictures of the emblem.
QIcon programIcon();
// Sizes of the emblem pictures kept in the resources.
QList<int> emblemSizes();
} // namespace ToolIcons
