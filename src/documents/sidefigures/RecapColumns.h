#pragma once

#include "documents/editor/SectionRecap.h"

#include <QString>

namespace body {

// The body columns the two value columns of the section recap show, and
// which of grid columns 2 and 3 the "+" and "-" keys change.
struct RecapChoice {
    int gauche = 5;
    int droite = 7;
    int active = 2;

    int& activeMode() { return active == 3 ? droite : gauche; }
    int otherMode() const { return active == 3 ? gauche : droite; }
    bool operator==(const RecapChoice&) const = default;
};

// "left;right;active"; what is missing or cannot be shown falls back to
// cost, cost price and the left column.
RecapChoice readRecapChoice(const QString& texte);
QString writeRecapChoice(const RecapChoice& choix);

// The next body column after `mode` (before it when not `forward`),
// skipping `other`; progress only on progress invoices.
int nextRecapMode(int mode, int other, bool forward, bool facture);

// What the recap needs of the document to show a value.
struct RecapFormats {
    bool dossierEuro = false; // the margin on the euro net price
    QString montant = QStringLiteral("#,0.00;;#");
};

// The text of body column `mode` for one section (1: reference, 3:
// designation).
QString recapCell(const RecapEntry& e, int mode, const RecapFormats& f);

} // namespace body
