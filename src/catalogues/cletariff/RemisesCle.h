#pragma once

#include "catalogues/cletariff/TarifCle.h"
#include "platform/dao/Forward.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace cletariff {

struct RemisesProduit {
    double R1 = 0;
    double R2 = 0;
};

// The user's discounts of the tariff (`RemiseCle`), for the usual
// manufacturers only (`ImportCleFamille`.`Visu`).
class RemisesCle {
public:
    explicit RemisesCle(dao::Database& societe);
    // The product family's row, else the discount family's, else the
    // manufacturer's global one; nothing for a manufacturer that is not usual.
    RemisesProduit pour(const ProduitCle& produit) const;

private:
    QSet<QString> habituels_;
    QHash<QString, RemisesProduit> remises_; // manufacturer + "|" + family code
};

} // namespace cletariff
