#pragma once

#include "company/preferences/PreferenceCatalogue.h"

#include <QList>
#include <QString>

// The catalogue's sections as a tree, for choosing which to edit.
namespace preferences {

struct OutlineLine {
    QString libelle;
    int indent = 1;        // 1 for the first line's level
    QString section;
    bool hasChildren = false;
};

// Every record under the requested section (all when empty), in order.
QList<OutlineLine> buildOutline(const QList<PreferenceItem>& catalogue, const QString& section);

} // namespace preferences
