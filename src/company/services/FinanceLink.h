#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <memory>

// The link object of the finance program, as the report of VAT on receipts
// and payments asks it for the money movements of a period. There is none
// until the links subsystem installs it, which it does only while the link
// to the finance program is active.
class LienFinancier {
public:
    virtual ~LienFinancier() = default;
    // `genre` "C" customer receipts, "F" supplier payments, dated from `D1`
    // to `D2`. Fields: `ProvFichier` (origin letter), `NumDoc` (the document
    // paid), `devise` ("E" euros), `Datereelle`, `Mt`.
    virtual std::unique_ptr<dao::Recordset> Tiers_GetRcsEncaiss(const QString& programme, const QString& genre,
                                                                const QDate& D1, const QDate& D2) = 0;
};

// An empty pointer takes the link away.
void setLienFinancier(std::shared_ptr<LienFinancier> lien);
// Null when the link to the finance program is not active.
std::shared_ptr<LienFinancier> lienFinancier();
