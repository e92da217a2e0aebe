/*
 * Prepares the rows that a transfer between documents reads, on top of those of the parent
 * fixture. SetUp gives a customer and payment terms to every test; a test that needs the franc
 * estimate calls francEstimate itself. Tests add rows of their own with line and read the outcome
 * with lineValue and count.
 */
#pragma once

#include "HeaderFixture.h"

#include "core/settings/Parametres.h"

// The header company with the document rows: a customer, a franc estimate
// of 1200 with a deposit of 1000, and its lines (a plain line, a variant
// work with its component, a variant section).
class TransferTest : public HeaderTest {
protected:
    TransferTest() : HeaderTest({"DevisLigne", "DevisPoste", "FactureLigne", "FacturePoste"}) {}

    void SetUp() override
    {
        HeaderTest::SetUp();
        documentSettings().TauxEuro = 6.55957;
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        customer(QStringLiteral("DUPONT"), {{"CA", 500.0}, {"Solde", 500.0}});
        add(QStringLiteral("FinancModeReg"), {{"Code", "30J"}, {"Libelle", "30 jours"}});
        // A single instalment of 100 % at 30 days, so a transferred invoice has one due date to
        // check.
        add(QStringLiteral("FinancModeRegLig"), {{"Code", "30J"}, {"Lig", 1}, {"Pour", 100.0}, {"Typep", "N"},
                                                 {"Nj", 30}, {"Jour", 0}, {"ModeP", "C"}, {"MoisEntier", false}});
    }
    // The path set in SetUp is cleared before the parent cleans up, so it does not outlive the
    // test.
    void TearDown() override
    {
        setSharedSettingsPath(QString());
        HeaderTest::TearDown();
    }

    // Prices are in francs (CalculEuro false) but the company already works in euros (DossierEuro
    // true), which decides whether costs are converted. PvEuro is the franc price at 6.55957,
    // rounded: 100 gives 15.24 and 300 gives 45.73.
    void francEstimate(const QString& code)
    {
        document(QStringLiteral("Devis"), code,
                 {{"CalculEuro", false}, {"DossierEuro", true}, {"Acompte", 1000.0}, {"ModReg", "30J"},
                  {"Sujet", "Réfection toiture"}, {"LettreEntete", "Madame,"}, {"note", "à rappeler"}});
        line(QStringLiteral("DevisLigne"), code, 1, {{"Type", "A"}, {"Qte", 4.0}, {"Pv", 100.0}, {"PvEuro", 15.24},
                                                     {"Deb", 50.0}, {"Pr", 60.0}, {"Tva", 2}});
        line(QStringLiteral("DevisLigne"), code, 2, {{"Type", "O"}, {"Variante", true}, {"Qte", 2.0}, {"Pv", 300.0},
                                                     {"PvEuro", 45.73}, {"Tva", 2}});
        line(QStringLiteral("DevisLigne"), code, 3, {{"Type", "A"}, {"NivOuv", 1}, {"Variante", true}, {"Qte", 3.0},
                                                     {"Pv", 100.0}, {"PvEuro", 15.24}, {"Tva", 2}});
        line(QStringLiteral("DevisLigne"), code, 4, {{"Type", "T"}, {"Variante", true}, {"Qte", 1.0}});
        add(QStringLiteral("DevisPoste"), {{"Code", code}, {"NumLig", 1}, {"ChoixPC", true}, {"PourCent", 5.0},
                                           {"Libelle", "Remise"}});
    }

    void line(const QString& table, const QString& code, int numero, const QVariantMap& values)
    {
        QVariantMap row{{"Code", code}, {"NumLig", numero}, {"NivOuv", 0}, {"Variante", false}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        add(table, row);
    }

    QVariant lineValue(const QString& table, const QString& code, int numero, const QString& field)
    {
        // The first arg fills %1 and %2 together and leaves %3 for the line number.
        return value(QStringLiteral("SELECT * FROM %1 WHERE Code = '%2' AND NumLig = %3").arg(table, code).arg(numero),
                     field);
    }
    int count(const QString& table, const QString& code)
    {
        return value(QStringLiteral("SELECT Count(*) AS N FROM %1 WHERE Code = '%2'").arg(table, code), "N").toInt();
    }
};
