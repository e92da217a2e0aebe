#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleRows.h"

#include "company/settings/NewCompanySettings.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"

namespace example {

namespace {

const char* const kMentionsLegales =
    "Pénalités de retard : taux d'intérêt de la Banque centrale européenne majoré de 10 points, "
    "exigibles dès le lendemain de la date d'échéance.\n"
    "Indemnité forfaitaire pour frais de recouvrement due par le client professionnel en retard de "
    "paiement : 40 €.\n"
    "Assurance décennale : Mutuelle des Bâtisseurs de l'Ouest, 12 boulevard du Roi René, 49000 Angers, "
    "contrat n° DEC 2026 041852, travaux réalisés en France métropolitaine.";

} // namespace

void writeCompanySettings()
{
    // A company's starting settings, its identity and retention its own.
    QVariantMap row = company::newCompanySettings();
    const QVariantMap own{{QStringLiteral("RS"), QString::fromUtf8("Moulinier Bâtiment Rénovation")},
                          {QStringLiteral("Adr"), QString::fromUtf8("4 rue des Artisans")},
                          {QStringLiteral("SuiteAdr"), QString::fromUtf8("ZA de la Croix Verte")},
                          {QStringLiteral("CP"), QStringLiteral("49300")},
                          {QStringLiteral("Ville"), QStringLiteral("Cholet")},
                          {QStringLiteral("Tel"), QStringLiteral("02 41 62 77 30")},
                          {QStringLiteral("EMail"), QStringLiteral("contact@moulinier-batiment.example")},
                          {QStringLiteral("Siret"), QStringLiteral("41852367900024")},
                          {QStringLiteral("DossierEuro"), true},
                          // A contractor holds back 5 % on his invoices until the works are accepted.
                          {QStringLiteral("RG"), 5.0},
                          // The mentions a French invoice owes a business customer,
                          // printed at the foot of estimates, invoices and credit notes.
                          {QStringLiteral("note"), QString::fromUtf8(kMentionsLegales)}};
    row.insert(own);
    addRow(QStringLiteral("DefSte"), row);
    addRow(QStringLiteral("DefSteCompta"), company::newCompanyJournals());
}

void loadCompanySettings()
{
    ChargeParametresSociete();
    ListeCodesTva();
}

} // namespace example
