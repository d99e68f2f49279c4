#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QGroupBox;
class QWidget;

// A titled group of header boxes: rows of (label, box) pairs, two pairs to a
// row at most; a row of one pair spans the width.  An empty label leaves its
// cell free.
using HeaderRows = QList<QList<QPair<QString, QWidget*>>>;
QGroupBox* headerGroup(QWidget* parent, const QString& title, const HeaderRows& rows);
