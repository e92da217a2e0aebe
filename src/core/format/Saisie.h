#pragma once

#include <QString>

class QWidget;

namespace ctl {
class StdSais;
}

// The message explaining why an entry is refused, from a field's type code
// and its short format ("8.2;>0;<5000", "4457;401;R"). `decimalesSociete`
// stands for a "P", "Q" or "T" marker after the point.
QString MessageSaisieRefusee(int typeChamp, const QString& format, int decimalesSociete = 0);

// The same for an edit field of the control library; any other control
// gives the empty text.
QString ValideSaisie(const QWidget* champ);

// Puts two date fields in order: when both hold a date and the start is
// after the end, they exchange their texts.
void VerifiePeriode(ctl::StdSais* debut, ctl::StdSais* fin);
