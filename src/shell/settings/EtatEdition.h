#pragma once

#include <QChar>
#include <QString>

// The print engine's state that the company settings and the general
// options set, kept here until the print engine takes it over.
struct EtatEdition {
    QChar sortieParDefaut = QLatin1Char('E');
    QString listeDestinations = QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ve;&Télécopie;#F");
    bool monochrome = false;
    bool codesBarres = false;
};

EtatEdition& etatEdition();

// Settings table names of the links, set when the main window starts.
struct TablesLiens {
    QString compta;
    QString financier;
    QString echeancier;
    QString modeReg;
    QString modeRegLignes;
};

TablesLiens& tablesLiens();
