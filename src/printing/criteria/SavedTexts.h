#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts a saved criteria set keeps: the fields of a window ("name
// index=value|" each) and the fields chosen in the filter window ("Tag
// n=reference|" each).
namespace printing::criteria {

struct ChampSauve {
    QString nom;        // the control's name
    int index = -1;     // its index in its control array, -1 for none
    QString valeur;
};

// "name" + " " + index (a single space when none) + "=".
QString cleChamp(const QString& nom, int index);
QString texteChamps(const QList<ChampSauve>& champs);
// The value of the field's entry, read up to the next "|"; none when the
// text has no entry of that field. Entries start the text or follow a
// "|", so a field whose name ends another's is not taken for it.
std::optional<QString> valeurChamp(const QString& texte, const QString& nom, int index);

// "/a/b/" from "a/b": the list of tab indexes to save, each between "/".
QString normaliseChampsSauves(const QString& champsSauves);
// Whether the control of that tab index is saved: all are when the list
// is empty. Blanks in the list are ignored.
bool champSauve(const QString& champsSauves, int tabIndex);

// Lines 0 to 3 the filter fields, 4 and 5 the sort fields.
inline constexpr int kLignesTags = 6;
QString texteTags(const QStringList& tags);
// The tag of line n, found ignoring case; none without an entry.
std::optional<QString> tagLigne(const QString& texte, int n);

} // namespace printing::criteria
