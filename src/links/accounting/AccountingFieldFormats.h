#pragma once

#include <QString>

// Formats of the journal and account fields of the accounting forms.
namespace accounting {

// A journal code field: 5 upper-case characters selected on entry, with the
// search mark when the link is active.
QString formatJournal(bool lienActif);
// Width of a journal field and gap before its name label, in twips; the
// search button of an active link takes the extra room.
constexpr int kLargeurJournal = 750;
int ecartLibelleJournal(bool lienActif);

// A short format with its search mark "R" added (active link) or removed.
QString avecMarqueRecherche(const QString& format, bool lienActif);

} // namespace accounting
