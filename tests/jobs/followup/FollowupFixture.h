/*
 * Prepares a company database for the follow-up tests and gives them short ways to write documents
 * and read results. A test stores an estimate or invoice with addDocument, runs the generation,
 * then reads the tranches, planned rows and support list back by SQL, so it checks what was stored
 * and not what a call returned. The document settings are shared by the whole process: SetUp fixes
 * them and TearDown puts the former ones back.
 */
#pragma once

#include "core/settings/DocumentSettings.h"
#include "jobs/followup/GenereSuivi.h"
#include "core/format/Arrondit.h"
#include "support/SchemaCompany.h"

#include <QVariantMap>

// A company with the follow-up tables, estimates and invoices, kept in
// euros with two decimals.
class FollowupTest : public SchemaCompanyTest {
protected:
    FollowupTest()
        : SchemaCompanyTest({"Suivi", "SuiviTranche", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConso",
                             "SuiviConsoHisto", "SuiviMo", "SuiviMOHisto", "Devis", "DevisLigne", "Facture",
                             "FactureLigne"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // A full copy, taken before the changes below, because documentSettings() gives a
        // reference to the shared object. Without it the rates and decimals set here would carry
        // over into later tests.
        saved_ = documentSettings();
        DocumentSettings& s = documentSettings();
        s.DecPU = 2;
        s.DecPTot = 2;
        s.DossierEuro = true;
        s.TauxEuro = 6.55957;
    }
    void TearDown() override
    {
        documentSettings() = saved_;
        SchemaCompanyTest::TearDown();
    }

    // The members follow the order of the brace lists in the tests. The last three have defaults,
    // so a plain line stops after deb.
    struct Line {
        const char* type;
        int nivTr;
        int nivOuv;
        const char* code;
        const char* libelle;
        double qte;
        double deb;
        double temps = 0;
        bool variante = false;
        const char* ssTrait = "";
    };

    // Line n gets NumLig n and NumBuf n; line 0 is the document's root.
    void addDocument(const QString& kind, const QString& code, const std::vector<Line>& lines, bool euro = true)
    {
        // The euro flag goes into the header and converts nothing: with false, the amounts of the
        // lines are stored as given and count as francs.
        add(kind, {{"Code", code}, {"CodeClient", "CLI1"}, {"Nom", "Client"}, {"DossierEuro", euro}});
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line& l = lines[n];
            // Pv and PvEuro use different factors, so a plan built on the wrong one shows: 89 of
            // supplies plan 133.5 at 1.5, where 9.8 would give 872.2.
            add(kind + QStringLiteral("Ligne"),
                {{"Code", code},
                 {"NumLig", int(n)},
                 {"NumBuf", int(n)},
                 {"Type", QString::fromUtf8(l.type)},
                 {"NivTr", l.nivTr},
                 {"NivOuv", l.nivOuv},
                 {"CodeElem", QString::fromUtf8(l.code)},
                 {"Libelle", QString::fromUtf8(l.libelle)},
                 {"Qte", l.qte},
                 {"Deb", l.deb},
                 {"Pr", l.deb * 1.2},
                 {"Pv", l.deb * 9.8},
                 {"PvEuro", l.deb * 1.5},
                 {"Fg", 20},
                 {"Temps", l.temps},
                 {"Unite", "u"},
                 {"FourSsTrait", QString::fromUtf8(l.ssTrait)},
                 {"Variante", l.variante}});
        }
    }

    // Changes the stored estimate and nothing else, so the follow-up keeps its old plan until
    // GenereSuivi runs again. numLig is the line's index in the list given to addDocument.
    void setLineQuantity(const QString& code, int numLig, double qte)
    {
        base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = %1 WHERE Code = '%2' AND NumLig = %3")
                          .arg(qte)
                          .arg(code)
                          .arg(numLig));
    }

    int count(const QString& sql) { return value(QStringLiteral("SELECT Count(*) ") + sql).toInt(); }
    // Searches by name within one follow-up, so the name must be unique there. Once two documents
    // are built from estimate(), "Mur" exists twice, but the root tranches still differ because
    // their names carry the document's code.
    int trancheCode(const QString& suivi, const QString& nom)
    {
        return value(QStringLiteral("SELECT Code FROM SuiviTranche WHERE CodeSuivi = '%1' AND Nom = '%2'")
                         .arg(suivi, nom))
            .toInt();
    }
    // field is a column name and goes in unquoted. The single arg call replaces the three markers
    // in one pass, so a percent sign in a name is not taken for a marker.
    QVariant tranche(const QString& suivi, const QString& nom, const QString& field)
    {
        return value(QStringLiteral("SELECT %3 FROM SuiviTranche WHERE CodeSuivi = '%1' AND Nom = '%2'")
                         .arg(suivi, nom, field));
    }
    double planned(const QString& suivi, int tranche, const QString& article, const QString& field = "Quantite")
    {
        return value(QStringLiteral("SELECT %4 FROM SuiviConsoPrev WHERE CodeSuivi = '%1' AND Tranche = %2"
                                    " AND CodeElem = '%3'")
                         .arg(suivi)
                         .arg(tranche)
                         .arg(article, field))
            .toDouble();
    }
    QString supports(const QString& suivi)
    {
        return value(QStringLiteral("SELECT Support FROM Suivi WHERE Code = '%1'").arg(suivi)).toString();
    }

    // The estimate every test builds from: a root line, two sections (the
    // second with a sub-section and a variant sub-section), a work with a
    // sub-work, two unreferenced lines of one label, a line of quantity 0,
    // variants, and a work of quantity 0.
    static std::vector<Line> estimate()
    {
        // The order matters, since a line belongs to the section or work opened before it. The
        // second number places it: 0 directly in the section, 1 inside a work, 2 inside a
        // sub-work. The bag of ENDUIT therefore counts 1.5 x 2 x 3 = 9 for the site.
        return {
            {"T", 1, 0, "", "<Hors Tranche>", 1, 0},
            {"T", 1, 0, "01", "Gros oeuvre", 1, 0},
            {"F", 1, 0, "BETON", "Béton", 2, 10},
            {"O", 1, 0, "MUR", "Mur", 3, 0},
            {"F", 1, 1, "PARPAING", "Parpaing", 10, 1},
            {"M", 1, 1, "MO1", "Maçon", 0.5, 20, 0.5},
            {"o", 1, 1, "ENDUIT", "Enduit", 2, 0},
            {"F", 1, 2, "ENDUIT", "Enduit sac", 1.5, 4},
            {"F", 1, 0, "", "Sable fin", 1, 3},
            {"T", 1, 0, "02", "Finitions", 1, 0},
            {"T", 2, 0, "0201", "Peinture", 1, 0},
            {"F", 2, 0, "", "Sable fin   ", 4, 3.5},
            {"F", 2, 0, "PEINT", "Peinture", 0, 7},
            {"T", 2, 0, "0202", "Option", 1, 0, 0, true},
            {"F", 2, 0, "VARIANTE", "Variante", 5, 2, 0, true},
            {"A", 2, 0, "ECHAF", "Echafaudage", 1, 50, 8},
            {"O", 2, 0, "REPRISE", "Reprise", 0, 0},
            {"F", 2, 1, "JOINT", "Joint", 2, 1},
        };
    }

    DocumentSettings saved_;
};
