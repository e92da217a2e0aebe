#pragma once

#include <QList>
#include <QString>

// One column of an export: the source field, its caption in the lists,
// its length and format in the text layouts.
struct ExportFieldColumn {
    QString nom;       // field name
    QString libelle;   // caption, the field name when it has none
    int type = 10;     // the engine's field types
    int longueur = 0;
    QString format;
};

// The length a newly chosen column takes by its field's type and size.
int longueurParDefaut(int type, int taille);
// "JJMMAA" for dates, else none.
QString formatParDefaut(int type);

// A line of the list "Sélection" as `ListeChamps` stores it: caption, tab,
// length in parentheses, tab, format in square brackets when it has one.
QString texteSelection(const ExportFieldColumn& c);
// Caption, length and format read back from such a line.
ExportFieldColumn readSelection(const QString& ligne);
// The selected columns joined by "}{", and read back.
QString listeChamps(const QList<ExportFieldColumn>& colonnes);
QList<ExportFieldColumn> lisListeChamps(const QString& texte);
