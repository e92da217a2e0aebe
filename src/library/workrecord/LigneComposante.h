#pragma once

#include "library/works/TypeSums.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <QVector>

namespace works {

// A component line as the work form shows it: read from the component's
// current library row, never stored with the line.
struct LigneComposante {
    QString type;  // the article's type, "O" for a work
    QString code;
    QString libelle;
    QString unite;
    double deb = 0;
    double pr = 0;
    double pv = 0;
    double qte = 0;
    double mtDeb = 0;
    double mtPr = 0;
    double mtPv = 0;

    bool estOuvrage() const { return type == QLatin1String("O"); }
};

} // namespace works

Q_DECLARE_TYPEINFO(works::LigneComposante, Q_RELOCATABLE_TYPE);

namespace works {

inline constexpr int kLongueurLibelle = 100;

// Fills the line from the article, else the work, of the code (amounts
// not computed); false when the code is neither.
bool litComposante(dao::Recordset& articles, dao::Recordset& ouvrages, const QString& code, LigneComposante& ligne);
// The lines of the work, in order, each filled from its component's article,
// else its work, with its quantity (amounts not computed); a line whose
// component is neither is left out. One statement for all of them. Read
// into `lignes`, emptied first: a list read again keeps its room.
void litLignesOuvrage(dao::Database& base, const QString& code, QVector<LigneComposante>& lignes);
// The line's amounts from its prices and quantity.
void calculeMontants(LigneComposante& ligne, const Decimals& d);

} // namespace works
