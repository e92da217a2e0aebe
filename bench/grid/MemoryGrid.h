#pragma once

// The grid the grid benchmarks share: 12 columns of 60 pixels, numbers and
// texts in turn, their values held in memory.
#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace benchgrid {

constexpr int kColumns = 12;
constexpr int kWidth = 60;

// The value of a cell: a number in the odd columns, a text in the others.
inline QVariant cellValue(int line, int column)
{
    return column % 2 ? QVariant(line * 10.25 + column) : QVariant(QStringLiteral("Texte %1").arg(line));
}

// Wide enough for the columns, tall enough for the titles and `shown` lines.
inline void sizePicture(grid::GridPicture& picture, int shown)
{
    picture.setGeometry(0, 0, kColumns * (kWidth + 1) + 4, 16 + 4 + shown * 16);
}

inline void addColumns(grid::Scroll& grid)
{
    for (int c = 1; c <= kColumns; ++c) {
        auto col = std::make_unique<grid::Colonne>();
        col->setIdentifiant(QStringLiteral("C%1").arg(c));
        col->setTitreLong(QStringLiteral("Colonne %1").arg(c));
        col->setTypeSaisie(c % 2);
        col->setFormat(QStringLiteral("8.2"));
        col->setLargeur(kWidth);
        col->setStyle(2);
        col->setLocalisation(grid::place::Grille);
        grid.AddCol(std::move(col));
    }
}

// After FinParam: the values of `lines` lines, all of them current.
inline void fillMemory(grid::Scroll& grid, int lines)
{
    for (int line = 1; line <= lines; ++line)
        for (int c = 1; c <= kColumns; ++c)
            grid.memory().setValue(line, c, cellValue(line, c));
    grid.setCurMaxLigne(lines);
}

} // namespace benchgrid
