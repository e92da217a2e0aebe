#pragma once

#include <QVariant>

// Writes a one-line state text into the main window's status panel; an empty
// text clears it.
void AfficheEtat(const QVariant& texte);
