/*
 * Prepares what a document header needs in order to run: company settings, VAT rates, and two
 * registered workstations that can reserve documents against each other. Set-up fills the tables
 * first and loads the global settings from them, then registers both workstations and leaves A as
 * the active one. Tests add customers and documents through the helpers and switch to B for the
 * length of one call. Tear-down undoes this in reverse, because settings, rights and the VAT list
 * are shared by the whole test program.
 */
#pragma once

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/settings/DocumentSettings.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "documents/engine/DocumentHeader.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "support/SchemaCompany.h"

#include <QDateTime>

// A small open company (5 % retention, VAT on receipts, rates 5.5 and 20)
// seen from two workstations on one task file: the header under test works
// on A ("Atelier"), B ("Bureau") plays the other workstation.
class HeaderTest : public SchemaCompanyTest {
protected:
    // Derived fixtures pass the extra tables they need; these are added to the base list and never
    // replace it.
    explicit HeaderTest(const QStringList& more = {})
        : SchemaCompanyTest(QStringList{"DefSte", "Tva", "Client", "Devis", "Facture", "FinancEcheancier",
                                        "FinancModeReg", "FinancModeRegLig"}
                            + more)
    {
    }

    void SetUp() override
    {
        // Must run before the rows below are added, since it prepares the tables they go into.
        SchemaCompanyTest::SetUp();
        add(QStringLiteral("DefSte"), {{"RG", 5.0}, {"TvaEnc", true}, {"DossierEuro", true}, {"DecQte", 2}, {"DecPU", 2},
                                       {"DecPTot", 2}});
        // Reads the company row just added, so it has to follow it; likewise the VAT list below is
        // built only once its three rates are in the table.
        ChargeParametresSociete();
        for (auto [code, taux] : {std::pair{0, 0.0}, std::pair{1, 5.5}, std::pair{2, 20.0}})
            add(QStringLiteral("Tva"), {{"Code", code}, {"Taux", taux}});
        ListeCodesTva();
        // Copied before the first change and before the checks below that can end the set-up
        // early, so tear-down has the right values to put back.
        savedDocument = documentSettings();
        documentSettings().LienFinancierActif = false;

        security::LibereDroits();
        for (auto [c, name] : {std::pair{&a, "Atelier"}, std::pair{&b, "Bureau"}}) {
            // Both workstations get the same directory, which is what makes them share one task
            // file and see each other's reservations.
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            // Comes after the registration, which gives the workstation its letter. The name
            // written here is the one shown to the user, as in "sur le poste 'Bureau'".
            taskfile::writeUserLog(c->own.letter, QString::fromUtf8(name));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(security::AjouteTravail(-1));
        }
        // Set last, once the temporary switches of the loop have ended, so tests start as
        // workstation A.
        onA = std::make_unique<ScopedTaskContext>(a);
    }

    void TearDown() override
    {
        // Ends the standing switch to A first, as each workstation is then made active in turn to
        // close its own task file.
        onA.reset();
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        security::LibereDroits();
        documentSettings() = savedDocument;
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    // A date as the tables hold it, at midnight.
    static QVariant day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

    void customer(const QString& code, const QVariantMap& values = {})
    {
        QVariantMap row{{"Code", code},          {"Nom", "DUPONT SA"}, {"Civilite", "Société"},
                        {"Interloc", "M. Dupont"}, {"Adr", "1 rue Haute"}, {"SuiteAdr", "Bât. B"},
                        {"CP", "69001"},         {"Ville", "LYON"},    {"Tel", "0400000000"},
                        {"Fax", "0400000001"},   {"ModeReg", "30J"},  {"CalculEuro", true}};
        // Given values replace the defaults of the same name and may add columns, so a test names
        // only what matters to it.
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        add(QStringLiteral("Client"), row);
    }

    void document(const QString& table, const QString& code, const QVariantMap& values = {})
    {
        // The rates equal the company's own, 5.5 and 20, so a document differs from the company
        // only if a test says so.
        QVariantMap row{{"Code", code},          {"Date", day(2025, 1, 15)}, {"CodeClient", "DUPONT"},
                        {"Nom", "DUPONT SA"},     {"CalculEuro", true},        {"Taux1", 5.5},
                        {"Taux2", 20.0}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        add(table, row);
    }

    // Every row of the table in a fixed order: what a refused write leaves.
    QString content(const QString& table)
    {
        QStringList rows;
        auto rs = base->OpenRecordset(table, dao::dbOpenTable);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                values << rs->Fields(i).Value().toString();
            rows << values.join(QLatin1Char('|'));
        }
        // Sorting removes the order of storage from the comparison. An empty value and an empty
        // text give the same result here.
        rows.sort();
        return rows.join(QLatin1Char('\n'));
    }

    QVariant column(const QString& table, const QString& code, const QString& field)
    {
        return value(QStringLiteral("SELECT * FROM %1 WHERE Code = '%2'").arg(table, code), field);
    }

    // A reservation as workstation B makes it; empty when granted.
    QString reserveOnB(int task, const QString& code)
    {
        ScopedTaskContext onB(b);
        // Tasks 56 to 59 use the invoice's list of conflicting tasks, any other task the
        // estimate's: 49 and 51 count as estimates.
        return security::ReserveDocument(task, code, headerKind(task >= 56 && task <= 59 ? "FACCLI" : "DEVCLI").conflicts);
    }
    // Must run as B, like the reservation it gives back. Tests also call it after a refused
    // reservation, when there is nothing to release.
    void releaseOnB(int task, const QString& code)
    {
        ScopedTaskContext onB(b);
        security::SupprimeTravail(task, code);
    }

    TaskFileContext a;
    TaskFileContext b;
    // A pointer, so that tear-down can end A's turn before the task files are closed rather than
    // when the fixture is destroyed.
    std::unique_ptr<ScopedTaskContext> onA;
    DocumentSettings savedDocument;
};
