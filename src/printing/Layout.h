#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace printing {

// Kinds of the zones of a print layout that the lists use.
enum ZoneKind { kZoneFrame = 1, kZoneLine = 2, kZoneLabel = 204, kZoneField = 207 };

// Alignment flags of a zone: 0 left, 1 centred, 2 right; 4 single line,
// vertically centred.
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignSingleLine = 4;

struct Zone {
    int kind = 0;
    QRect rect;          // left, top, right, bottom in layout units
    QString name;
    QString text;        // a label's text
    QString field;       // a field value's field name
    QString variable;    // the list variable the field is read from
    QString font;        // empty: the layout's
    int fontSize = 0;    // 0: the layout's
    int alignment = 0;
    QString format;
    int fill = -1;       // fill colour (engine BGR value), -1 none
};

// A band of the page; its zones are those whose top lies above its bottom
// and below the previous band's.
struct Section {
    QString name;
    QString shortName;
    int bottom = 0;
};

struct Layout {
    QString type;
    int number = 0;
    QString name;
    QString script;
    QRect page;
    QString font = QStringLiteral("Arial");
    int fontSize = 10;
    QList<Section> sections;
    QList<Zone> zones;
};

} // namespace printing
