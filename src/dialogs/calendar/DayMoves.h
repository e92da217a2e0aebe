#pragma once

#include <QDate>
#include <QString>

// The calendar's keyboard moves and the picker's field formats, apart from
// the window so they can be checked day by day.
namespace calendar {

// The calendar covers 1930 to 2099: a ten-year guarantee given today ends
// inside it.
constexpr int kPremiereAnnee = 1930;
constexpr int kDerniereAnnee = 2099;
bool inRange(const QDate& jour);

struct Mouvement {
    bool handled = false; // the key is a move key
    QDate jour;          // the new current day; null when refused (a beep)
};

// The day a move key leads to from `jour` (which lies in the month shown).
// `touche` is a Qt key code.
Mouvement moveDay(const QDate& jour, int touche, bool ctrl);

// Same day number in another month, cut to that month's length.
QDate sameDayInMonth(int annee, int mois, int jour);

// How a picker field is read and written back.
struct FieldFormat {
    QString sortie;  // "dd/mm/yy", "mm/yy" or "dd"
    QDate valeur;    // null when the field holds no date
};
// `tenue` is the date the field holds with its century, null when it keeps
// none: a day field's text shows two digits of the year and would lose it.
FieldFormat fieldFormat(const QString& format, int typeChamp, const QString& texte, const QDate& aujourdhui,
                        const QDate& tenue = QDate());

// The date as the caller's field shows it.
QString fieldText(const QDate& jour, const QString& sortie);

} // namespace calendar
