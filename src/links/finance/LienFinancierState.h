#pragma once

#include "platform/finance/FinanceProject.h"

#include <QString>

#include <functional>
#include <memory>

namespace financelink {

// The link with the finance program while a company is open.
struct EtatFinancier {
    bool lien = false;
    QString produit = QStringLiteral("DAVIDOVE");
    std::unique_ptr<finance::ClsProjet> objet;
    QString erreur;
};

EtatFinancier& etatFinancier();

} // namespace financelink
