/*
 * Gives the transfer tests a small world of their own: two company databases, a shared settings
 * file and a task file, all under one temporary folder. SetUp builds the databases, opens office
 * and registers both workstations before leaving a as the current one; TearDown undoes this in an
 * order that leaves no global setting pointing at a closed database. Tests fill the tables with
 * add and estimate, change company with open, and check results with value and column.
 */
#pragma once

#include "company/settings/ParametresSociete.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

// Two companies in folders of one temporary folder, each with the tables an
// estimate transfer reads and writes; "office" is open as the company, on
// workstation A of a shared task file (B stands for another workstation).
// A coded message as the message window shows it: marker off, "@" a line break.
inline QString decoded(const char* coded)
{
    // Only a "#" in second place marks a coded text. "i#2/2 devis" loses its first two characters
    // and gives "2/2 devis"; a text without the mark is kept whole.
    QString t = QString::fromUtf8(coded);
    if (t.size() > 1 && t.at(1) == QLatin1Char('#'))
        t = t.mid(2);
    return t.replace(QLatin1Char('@'), QLatin1Char('\n'));
}

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        office = makeCompany(QStringLiteral("office"), QStringLiteral("Bâtiments Moreau"));
        site = makeCompany(QStringLiteral("site"), QStringLiteral("Chantier Moreau"));
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        QDir(dir.path()).mkpath(QStringLiteral("out"));
        // The folder is new for each test, so settings saved by one test are not found by the
        // next.
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        open(office);
        security::LibereDroits();
        // Both contexts get the same directory, which is what makes them two workstations of one
        // task file. The guard inside the loop lasts for a single pass.
        for (TaskFileContext* c : {&b, &a}) {
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(security::AjouteTravail(-1));
        }
        // Keeps a current for the whole test; TearDown releases it before it makes each context
        // current in turn.
        onA = std::make_unique<ScopedTaskContext>(a);
    }
    void TearDown() override
    {
        onA.reset();
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        security::LibereDroits();
        // The global company, its paths and its loaded parameters are dropped before the files are
        // closed, so the next test inherits none of them.
        setCompanyDatabase(nullptr);
        setCompanySettingsPath(QString());
        setSharedSettingsPath(QString());
        resetCompanyParameters();
        FermeBase(office);
        FermeBase(site);
    }

    std::shared_ptr<dao::Database> makeCompany(const QString& name, const QString& rs)
    {
        QDir(dir.path()).mkpath(name);
        const QString path = dir.filePath(name + QStringLiteral("/Pradel.mdb"));
        {
            // The creating handle is closed and released in this block before OuvreBase opens the
            // same file.
            auto db = dao::CreateDatabase(path);
            const schema::DatabaseDecl company = schema::companyDatabase();
            // Each name must exist in the company schema, since the result of the lookup is
            // dereferenced unchecked.
            for (const char* table : {"DefSte", "Devis", "DevisLigne", "DevisPoste", "Client", "ElementArt",
                                      "ElementOuv", "ElementCompo", "ElementPrixAchat", "OuvrageRecalcul"})
                schema::createTable(*db, *company.table(QString::fromLatin1(table)));
            db->Close();
        }
        auto db = OuvreBase({path});
        // The single settings row: amounts in euros, with two decimals. A test that needs the
        // other currency updates DossierEuro here afterwards.
        add(*db, "DefSte", {{"RS", rs}, {"DossierEuro", true}, {"ModeCalcPVOuv", "S"}, {"DecPU", 2}, {"DecPTot", 2},
                            {"DecQte", 2}});
        return db;
    }
    // Makes the company the open one, as the program does on opening it.
    void open(const std::shared_ptr<dao::Database>& company)
    {
        // The database and the settings path are set first, so that the parameters loaded last are
        // those of this company.
        setCompanyDatabase(company);
        setCompanySettingsPath(QFileInfo(company->Name()).absolutePath() + QStringLiteral("/Ste.ini"));
        ChargeParametresSociete();
    }

    static void add(dao::Database& db, const char* table, const QVariantMap& values)
    {
        // Only the fields named in the map are set. They are written in key order, not in the
        // order given by the caller.
        auto rs = db.OpenRecordset(QString::fromLatin1(table), dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    static QVariant value(dao::Database& db, const QString& sql)
    {
        // A query without rows gives an invalid QVariant, which reads as 0 through toInt and as an
        // empty text through toString.
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // One column of every row, in the order the SQL gives.
    static QStringList column(dao::Database& db, const QString& sql)
    {
        QStringList out;
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }

    // An estimate with two lines and a footer line.
    void estimate(dao::Database& db, const QString& code, const QString& customer = QStringLiteral("DUPONT"),
                  const QString& name = QStringLiteral("Dupont"), const QString& cp = QStringLiteral("75001"))
    {
        // TotalHT matches the two lines below: 10 x 10 plus 1 x 50 is 150. No Client or library
        // row is added, so a test that needs one adds it itself.
        add(db, "Devis", {{"Code", code}, {"Date", QDate(2026, 3, 2)}, {"CodeClient", customer}, {"Nom", name},
                          {"CP", cp}, {"Sujet", QStringLiteral("Réfection, toiture")}, {"TotalHT", 150.0}});
        add(db, "DevisLigne", {{"Code", code}, {"NumLig", 1}, {"Type", "F"}, {"CodeElem", "TUILE"},
                               {"Libelle", "Tuiles"}, {"Qte", 10.0}, {"Pv", 10.0}});
        add(db, "DevisLigne", {{"Code", code}, {"NumLig", 2}, {"Type", "O"}, {"CodeElem", "FAITAGE"},
                               {"Libelle", "Faîtage"}, {"Qte", 1.0}, {"Pv", 50.0}});
        add(db, "DevisPoste", {{"Code", code}, {"NumLig", 1}, {"Libelle", "Toiture"}});
    }

    // Only builds the name; nothing is created on disk.
    QString path(const QString& name) const { return dir.filePath(name); }

    // Declared first and so destroyed last, after the database handles below.
    QTemporaryDir dir;
    TaskFileContext a;
    TaskFileContext b;
    std::unique_ptr<ScopedTaskContext> onA;
    std::shared_ptr<dao::Database> office;
    std::shared_ptr<dao::Database> site;
};
