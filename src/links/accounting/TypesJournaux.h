#pragma once

#include <QString>

// Journal types of the accounting program: "B" bank of remittance, "C"
// cash, "A" purchases, "V" sales, "T" treasury, "D" miscellaneous.

QString LibelleTypeJournal(const QString& type, bool pluriel = false);
// "B" and "C" count as "T"; "T", "A" and "V" stay; any other is "D".
QString TypeJournal(const QString& type);

namespace accounting {
// The line telling which type was expected ("Journal d'achat attendu").
QString journalAttendu(const QString& type);
} // namespace accounting
