#pragma once

#include "taxes/vatreport/VatReport.h"

#include <QVariant>
#include <QVariantList>

#include <memory>

// The answers of the report to its layout's questions (the print engine's
// code 2, the request's name first): the names of the tables to print, the
// period and type chosen, and the computations themselves.
namespace taxes {

class VatReportAnswers {
public:
    VatReportAnswers(dao::Database& base, std::shared_ptr<LienFinancier> lien, VatWorkTables& tables);

    // What the window shows when it prints.
    QString dateDebut;          // "dd/mm/yy"
    QString dateFin;
    // The period itself: the texts show two digits of the year.
    QDate debut;
    QDate fin;
    QString typeEdition = QStringLiteral("C");     // "C", "D" or "E"
    QString programme;
    VatReportSettings settings;
    VatErrorHandler onError;

    // An invalid QVariant where nothing is answered.
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG);
    // A computation ended on the error handler's request to stop.
    bool stopped() const { return stopped_; }

private:
    QVariant compute(VatSide side);

    dao::Database& base_;
    std::shared_ptr<LienFinancier> lien_;
    VatWorkTables& tables_;
    bool stopped_ = false;
};

} // namespace taxes
