#pragma once

#include <QList>
#include <QString>

// The wholesalers and manufacturers whose tariff files the import reads, in
// the order of the list and numbered from 0.
namespace wholesalers {

struct Grossiste {
    int numero = 0;
    QString nom;          // as listed
    QString cle;          // its key in the settings and in `Grossiste`
    int longueurReference = 0;
    QString repertoire;   // default source folder
};

enum NumeroGrossiste {
    Anconetti = 0, BrossetteBTI, Catelec, Cedeo, Ceim, Cso, Mabille, Hammel, Legallais, Morin, Oeso, Revimex,
    Facen, Tabur, Telemecanique, Bellion, Barbot, LeGoff, Dupont, ToutElectric, Orvif, Routhiau, Malrieu, Rouenel,
    Comafranc, ComptoirDesFers, Ccc, Sider, Lba, Sisca, Vaillant,
};

const QList<Grossiste>& tableGrossistes();
const Grossiste& grossiste(int numero);

// The longest reference of its file; Revimex's follows the installation
// setting of manufacturers' references.
int longueurReference(const Grossiste& g);
// Codes hold 20 characters: what is left for the prefix (below 1: none).
int longueurPrefixe(const Grossiste& g);
// Where its files are looked for when no folder was set: its table's
// folder, or the user's home folder for a drive or a root that stands for
// no folder here.
QString repertoireParDefaut(const Grossiste& g);

} // namespace wholesalers
