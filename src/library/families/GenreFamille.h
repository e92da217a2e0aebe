#pragma once

#include <QString>

// What the family forms change with the kind of family: article families
// ("FAMART") or work families ("FAMOUV", or "O" from a search caller).
struct GenreFamille {
    QString type;            // "FAMART" or "FAMOUV"
    QString autreType;       // the other kind
    QString table;           // FamilleArticle or FamilleOuvrage
    QString titreFiche;      // caption base of the record form
    QString titreRecherche;  // caption of the search
    QString boutonAutre;     // the search's button switching to the other kind
    QString aucuneAutre;     // the search's message when the other kind has none
    QString edition;         // print layout of the list
    int aideFiche = 0;
    int aideRecherche = 0;
    int aideSuppression = 0;
    int droitSaisie = 0;
    int droitSuppression = 0;
    int droitImpression = 0;
};

GenreFamille genreFamille(const QString& type);
bool estFamilleOuvrage(const QString& type);
