#pragma once

#include "grid/model/GridCanvas.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace grid {

// Everything the frame of a grid (background, column bands, titles,
// separators, scroll bar corner) is drawn from: the same key gives the
// same pixels.
struct FrameKey {
    struct Column {
        bool shown = false;
        QRect title;
        quint32 couleurInv = 0;
        bool styled = false;
        QString titreLong;
        QString titreCourt;
        int cadrage = 0;
        bool operator==(const Column&) const = default;
    };

    QSize size;
    QSize headerSize;
    bool header = false;
    quint64 imageSerial = 0;
    quint32 backColor = 0;
    int hauteurTitre = 0;
    int headerHeight = 0;
    TitleFont titleFont;
    TitleFont surfaceFont;
    int corner = -1; // the scroll bar corner's left, -1 when none
    int barWidth = 0;
    QVector<Column> columns;

    bool operator==(const FrameKey&) const = default;
};

} // namespace grid
