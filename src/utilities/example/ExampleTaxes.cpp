#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleRows.h"
#include "company/vat/StartingVatCodes.h"

#include <QDateTime>

namespace example {

namespace {

struct Term {
    const char* code;
    const char* libelle;
    // One instalment: percentage, type (C cash, N net days, F end of
    // month), days, day of the month (0: none), whole month.
    struct Part {
        double pour;
        const char* type;
        int jours;
        int jour;
        bool moisEntier;
    } parts[2];
    int count;
};

const Term kTerms[] = {
    {"CPT", "Comptant à réception", {{100, "C", 0, 0, false}}, 1},
    {"30J", "30 jours date de facture", {{100, "N", 30, 0, false}}, 1},
    {"30FM", "30 jours fin de mois", {{100, "F", 30, 0, true}}, 1},
    {"45FM", "45 jours fin de mois le 10", {{100, "F", 45, 10, true}}, 1},
    {"3060", "50 % à 30 jours, solde à 60 j", {{50, "N", 30, 0, false}, {50, "N", 60, 0, false}}, 2},
};

} // namespace

void writeTaxesAndTerms()
{
    // The rates every company starts with, each with the accounts a first
    // rate gets: without them the first save of the VAT window refuses.
    company::writeStartingVatCodes(database());
    const QDateTime created(QDate(2026, 1, 5), QTime(0, 0));
    for (const Term& t : kTerms) {
        addRow(QStringLiteral("FinancModeReg"), {{QStringLiteral("Code"), QString::fromUtf8(t.code)},
                                                 {QStringLiteral("Libelle"), QString::fromUtf8(t.libelle)},
                                                 {QStringLiteral("DateCreation"), created},
                                                 {QStringLiteral("DateModification"), created}});
        for (int i = 0; i < t.count; ++i)
            addRow(QStringLiteral("FinancModeRegLig"), {{QStringLiteral("Code"), QString::fromUtf8(t.code)},
                                                        {QStringLiteral("Lig"), i + 1},
                                                        {QStringLiteral("Pour"), t.parts[i].pour},
                                                        {QStringLiteral("Typep"), QString::fromLatin1(t.parts[i].type)},
                                                        {QStringLiteral("Nj"), t.parts[i].jours},
                                                        {QStringLiteral("Jour"), t.parts[i].jour},
                                                        {QStringLiteral("ModeP"), QStringLiteral("C")},
                                                        {QStringLiteral("MoisEntier"), t.parts[i].moisEntier}});
    }
}

} // namespace example
