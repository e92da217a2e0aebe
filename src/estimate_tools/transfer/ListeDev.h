#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// `ListeDev.DAT`, the list of the estimates of a transfer database beside it:
// one line per estimate, its text fields quoted and separated by commas, in
// the code page of exchanged files.
namespace transfer {

struct LigneListe {
    int numero = 0;
    QDateTime export_;
    QString code;
    QDate date;
    QString nom;
    QString sujet;
};

QString ligneListe(const LigneListe& ligne);
// A line as written; an empty code when it does not parse.
LigneListe litLigneListe(const QString& texte);

// Appends one line; false when the file cannot be written.
bool addToList(const QString& fichier, const LigneListe& ligne);
QList<LigneListe> litListe(const QString& fichier);
// Rewrites the list without the estimate's line, through "ListeDev.TMP"
// beside it; false when it cannot be written (the list is then unchanged).
bool removeFromList(const QString& fichier, const QString& code);

} // namespace transfer
