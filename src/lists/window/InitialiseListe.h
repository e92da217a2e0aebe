#pragma once

#include "lists/sql/ListDefinition.h"

#include <QVariant>

class QWidget;

namespace lists {

class frmZUVListe;

// The open list window like the definition (same type, table, buttons and
// owner), or none.
frmZUVListe* similarList(const DefListe& def);

// Creates and shows the list window of a definition. When a like list is
// already open it is brought forward, without asking when the definition
// says so; false then (no new window).
bool InitialiseListe(QWidget* parent, DefListe def, const QVariant& numVueForcee = -1);

} // namespace lists
