#pragma once

#include <QString>

// The separator of a separated text line: the candidate with most
// occurrences (up to 6 counted; the earlier on a tie; 5 ends the search),
// tried in the order tab, "," ";" "." ":" "-" each between double quotes,
// then the bare ones. Fewer than 2 occurrences: none (""). A tab is given
// as "TAB", the way the definition keeps it.
QString ChercheSeparateur(const QString& ligne);

// The separator a definition keeps ("TAB" for a tab) as the characters to split at.
QString separateurReel(const QString& garde);

// Field n (from 1) of a separated line; a separator longer than one
// character also loses the quote before the first field and after the last.
QString champSepare(const QString& ligne, const QString& separateur, int n);
