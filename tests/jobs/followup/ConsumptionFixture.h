/*
 * Fills a test database with two sites, one tranche branch and three articles, then loads the
 * tranche tree from those rows. Tests add planned and consumed rows through the helpers and
 * collect typed quantities in `pending`, which reaches the database when a test validates it. The
 * tree is read once at the end of SetUp, so a test that adds a tranche must load it again.
 */
#pragma once

#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/TrancheTree.h"

#include "library/LibraryFixture.h"

// Site "CH1" with a tranche "Gros oeuvre" holding "Mur"; a supply BETON in
// stock (10 at 12.00), an equipment ECHAF and a labour article MO1.
class ConsumptionTest : public LibraryTest {
protected:
    ConsumptionTest()
        : LibraryTest({"Suivi", "SuiviTranche", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConso", "SuiviConsoHisto",
                       "SuiviConsoInfo", "SuiviMo", "CmdFou", "CmdFouLigne", "CmdFouSuiv"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Written before the settings are loaded, since the tests rely on the loaded values: 15
        // comes back as the overhead of an unreferenced supply.
        base->Execute(QStringLiteral("UPDATE DefSte SET FgF = 15, DossierEuro = True"));
        ChargeParametresSociete();
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier"}, {"TypeSupport", "D"}, {"LibelleSuivi", 1}});
        // As a Jet Like pattern, CH1* also matches CH1, so this second site reveals a query that
        // does not compare codes exactly.
        add("Suivi", {{"Code", "CH1*"}, {"Libelle", "Autre"}, {"TypeSupport", "A"}});
        grosOeuvre = tranche("Gros oeuvre", 0);
        mur = tranche("Mur", grosOeuvre);
        // The purchase price of 10 differs from the stock's average of 12 below, so a test can
        // tell which one was used.
        add("ElementArt", {{"Code", "BETON"}, {"Type", "F"}, {"libellestd", "Béton\r\nprêt"}, {"Unite", "m3"},
                           {"PA", 10}, {"Fg", 20}});
        add("ElementArt", {{"Code", "ECHAF"}, {"Type", "A"}, {"libellestd", "Echafaudage"}, {"PA", 50}, {"Fg", 10}});
        add("ElementArt", {{"Code", "MO1"}, {"Type", "M"}, {"libellestd", "Maçon"}, {"PA", 30}});
        add("ElementStock", {{"CodeElem", "BETON"}, {"QttAppro", 10}, {"QttConso", 0}, {"PAMP", 12}});
        tree = followup::TrancheTree::load(*base, QStringLiteral("CH1"));
    }

    int tranche(const QString& nom, int pere)
    {
        add("SuiviTranche", {{"CodeSuivi", "CH1"}, {"Nom", nom}, {"TranchePere", pere}, {"Niveau", pere ? 3 : 1}});
        // The code is read back by name, so each tranche a test adds needs a name of its own.
        return value(QStringLiteral("SELECT Code FROM SuiviTranche WHERE Nom = '%1'").arg(nom)).toInt();
    }
    void consumed(int tranche, const QString& code, double quantite, const QString& suivi = QStringLiteral("CH1"))
    {
        add("SuiviConso", {{"CodeSuivi", suivi}, {"Tranche", tranche}, {"CodeElem", code}, {"Quantite", quantite}});
    }
    void planned(int tranche, const QString& code, double quantite, double prix)
    {
        add("SuiviConsoPrev", {{"CodeSuivi", "CH1"}, {"Tranche", tranche}, {"CodeElem", code}, {"Quantite", quantite},
                               {"Prix", prix}, {"Fg", 20}, {"Unite", "m3"}});
    }
    double stockOf(const QString& field) { return value("SELECT " + field + " FROM ElementStock WHERE CodeElem = 'BETON'").toDouble(); }
    // Takes what follows FROM, a WHERE clause included.
    int count(const QString& from) { return value(QStringLiteral("SELECT Count(*) FROM ") + from).toInt(); }

    int grosOeuvre = 0;
    int mur = 0;
    followup::TrancheTree tree;
    followup::PendingEntries pending;
};
