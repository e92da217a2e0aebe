#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

// Named sets of transfer options kept in the application settings, section
// "Transfert des devis": "Méthode défaut" names the default one, "Méthode n"
// holds a name and its values separated by " ,".
namespace transfer {

struct Methode {
    QString nom;
    bool suppression = false;
    bool client = true;
    bool elements = true;
    QChar renumerotation = QLatin1Char('S'); // "S" when needed, "T" always
    QChar mode = QLatin1Char('A');           // "A" automatic, "M" manual
    QString dossier;
};

QString texteMethode(const Methode& m);
std::optional<Methode> litTexteMethode(const QString& texte);

// In key order, up to the first missing number.
QList<Methode> litMethodes();
std::optional<Methode> chercheMethode(const QString& nom);
// Replaces the method of that name (case-insensitive) or adds it after the
// last one.
void enregistreMethode(const Methode& m);

QString methodeDefaut();
void choisitMethodeDefaut(const QString& nom);

} // namespace transfer
