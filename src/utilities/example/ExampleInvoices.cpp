#include "utilities/example/ExampleCompany.h"
#include "utilities/example/ExampleDocument.h"
#include "utilities/example/ExampleHeads.h"

namespace example {

namespace {

void directInvoice(const DocumentHead& head, const BodyItem& ligne, const FooterChoice& pied)
{
    writeHead(QStringLiteral("Facture"), head);
    DocumentWriter writer(head.avoir ? QStringLiteral("AVOIRCLI") : QStringLiteral("FACCLI"), head.code);
    writer.add({{1, nullptr, {ligne}}});
    writer.save(pied);
}

} // namespace

// Six invoices: a deposit on the extension, its two progress invoices, the
// shower room and the windows invoiced whole, and a credit note on the
// windows.
void writeInvoices()
{
    DocumentHead acompte;
    acompte.code = QStringLiteral("FA26001");
    acompte.date = QDate(2026, 10, 5);
    acompte.client = QStringLiteral("GRELLIER");
    acompte.sujet = QString::fromUtf8("Acompte à la commande : extension de la maison");
    // 5 300.00 before VAT at 10 %: the 5 830.00 the estimate asked for.
    directInvoice(acompte,
                  {nullptr, 1, false, "Acompte de 30 % à la commande selon notre devis DV26002 du 14/09/2026", 5300},
                  retention(0));

    const double report = transferEstimate(QStringLiteral("DV26002"), QStringLiteral("FA26002"), QDate(2026, 11, 2));
    DocumentWriter situation1(QStringLiteral("FACCLI"), QStringLiteral("FA26002"));
    situation1.setProgress(40);
    situation1.save(deposit(report));

    transferProgress(QStringLiteral("FA26002"), QStringLiteral("FA26003"), QDate(2026, 12, 1));
    DocumentWriter situation2(QStringLiteral("FACCLI"), QStringLiteral("FA26003"));
    situation2.setProgress(75);
    situation2.save();

    transferEstimate(QStringLiteral("DV26001"), QStringLiteral("FA26004"), QDate(2026, 10, 20));
    DocumentWriter(QStringLiteral("FACCLI"), QStringLiteral("FA26004")).save();

    transferEstimate(QStringLiteral("DV26007"), QStringLiteral("FA26005"), QDate(2026, 11, 16));
    DocumentWriter(QStringLiteral("FACCLI"), QStringLiteral("FA26005")).save();

    // A credit note takes the next invoice number, as the header gives it.
    DocumentHead avoir;
    avoir.code = QStringLiteral("FA26006");
    avoir.date = QDate(2026, 11, 27);
    avoir.client = QStringLiteral("JOLLY");
    avoir.avoir = true;
    avoir.sujet = QString::fromUtf8("Avoir sur notre facture FA26005");
    directInvoice(avoir,
                  {nullptr, 1, false,
                   "Geste commercial pour le retard de pose des fenêtres (facture FA26005 du 16/11/2026)", 150},
                  {});
}

} // namespace example
