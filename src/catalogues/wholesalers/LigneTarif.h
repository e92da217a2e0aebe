#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The fixed-width lines of tariff files. Positions count from 1; a length
// of 0 or less runs to the end of the line.
namespace wholesalers {

// Trimmed; empty past the end of the line.
QString champ(const QString& ligne, int debut, int longueur = 0);

// The OEM conversion when asked. A NUL is left where it is: the line
// holding one is refused before it is read.
void PrepareLigne(QString& ligne, bool oem);

// Thrown by a line's reading when the line cannot be one of its format:
// the file's reader refuses the line with `motif` and goes on.
struct LigneRefusee {
    QString motif;
};

// A number field read whole: a line that ends inside it cut its value
// ("ligne incomplète"), and so does one that ends before it when the field
// is `requis`; otherwise the field is blank. A field of other characters
// than a number's holds no number ("nombre non valide"). Both throw
// LigneRefusee. Trimmed.
QString champNombre(const QString& ligne, int debut, int longueur, bool requis = true);

// A separated line holding fewer than `requis` fields was cut before its
// numbers ("ligne incomplète", thrown as LigneRefusee).
void exigeChamps(const QStringList& champs, qsizetype requis);

// A date of a tariff line from its day, month and year (a two-digit year as
// runtime::FullYear reads it); invalid when the parts are not a date.
QDate dateLigne(const QString& jour, const QString& mois, const QString& annee);

// One field of a layout: a text, or a number divided by `echelle` (read as
// the language reads numbers, or with a decimal comma when `virgule`).
struct Champ {
    QString nom;
    int debut = 1;
    int longueur = 0;
    double echelle = 0;  // 0: a text
    bool virgule = false;
};
using Disposition = QList<Champ>;

// A line cut along a layout. It refuses the line (LigneRefusee) when the
// line ends inside a number field, or holds more than blanks past the
// layout's last field when `bornee`, or when a number field holds other characters than a
// number's; the line may end after its last non-blank field.
class Enregistrement {
public:
    Enregistrement(const QString& ligne, const Disposition& disposition, bool bornee = true);
    // Empty, or 0, for a name the layout lacks.
    QString texte(const QString& nom) const;
    double valeur(const QString& nom) const;
    const QString& ligne() const { return ligne_; }

private:
    struct Value {
        QString nom;
        QString texte;
        double valeur = 0;
    };
    const Value* find(const QString& nom) const;

    QString ligne_;
    // Layouts have a few fields: a list is read faster than a hash is built.
    QList<Value> values_;
};

} // namespace wholesalers
