#pragma once

#include <QString>
#include <QtGlobal>

namespace body {

// A system colour is kept as its index plus this flag, as the platform's
// colour values do; the window maps it onto its palette.
inline constexpr qint64 kSystemColour = 0x80000000LL;
inline bool isSystemColour(qint64 couleur) { return (couleur & kSystemColour) != 0; }

inline const QString kStandardLayout = QStringLiteral(
    "Standard;7; 2P0T7,208388; 1P0T10,74705; 3P0T45,7405; 10P0T10,48493; 14P0T9,82962; 4P0T4,718217; 15P0T11,2713;");

// The body window's settings of this workstation.
struct BodySettings {
    qint64 couleurTranches = 8454016;
    qint64 couleurSousTotaux = 255;
    qint64 couleurLignes = 0;
    qint64 couleurComposantes = 8421504;
    qint64 couleurSousComposantes = 12632256;
    qint64 couleurSautPage = 0;
    qint64 couleurSelection = kSystemColour | 13;
    qint64 couleurTexteSelection = kSystemColour | 14;
    bool pleinEcran = true;
    bool barreIcones = true;
    int mode = 1;
    bool symboles = false;
    bool numerotation = true;
    QString listeArticles = QStringLiteral("0000");
    QString listeOuvrages = QStringLiteral("0");
    QString colonnage0 = kStandardLayout;
    // Shared by every workstation's estimates and invoices.
    bool recalculPrixVente = true;
    double quantiteDefaut = 1;
    bool avancementComposantes = false; // invoices only
};

// "Devis:" for estimates, "Facture:" for invoices and credit notes.
QString settingsPrefix(bool devis);
// "Poste : " and the workstation number.
QString stationSection();

// Reads the settings, writing every missing key with its default.
BodySettings LitParametresCorps(bool devis);
// The display mode and the symbols flag, kept when the mode changes.
void EcritModeCorps(bool devis, int mode, bool symboles);
// The article and work list settings, written whenever the body is left.
void EcritListesCorps(bool devis, const QString& listeArticles, const QString& listeOuvrages);

} // namespace body
