#include "documents/HeaderGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* headerGroup(QWidget* parent, const QString& title, const HeaderRows& rows) {
    auto* box = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(box);
    for (int r = 0; r < rows.size(); ++r) {
        int c = 0;
        for (const auto& cell : rows[r]) {
            if (!cell.first.isEmpty())
                grid->addWidget(new QLabel(cell.first, box), r, c);
            grid->addWidget(cell.second, r, c + 1, 1, rows[r].size() == 1 ? 3 : 1);
            // Value columns share the width alike: a date box does not
            // take it all from the warehouse boxes beside it.
            grid->setColumnStretch(c + 1, 1);
            c += 2;
        }
    }
    return box;
}
