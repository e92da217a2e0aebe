/*
 * Builds a temporary company database on disk, fills it with a library and three estimates, and
 * opens it with two workstation contexts registered in one task file. SetUp works in a fixed
 * order: tables, global settings, task contexts, library rows, then estimates, whose blocks and
 * totals the engine computes last. Tests change the data through the code they exercise and read
 * it back from the same base with the small readers at the end of the class. Settings, VAT list,
 * company base and task contexts are process-wide, so TearDown puts them back for the next test.
 */
#pragma once

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/settings/DocumentSettings.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/LineRow.h"
#include "documents/engine/StoredDocument.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A company in francs (6.55957 francs for one euro) with a small library and
// three estimates, open on workstation A of a shared task file; B stands for
// another workstation.
//  D1 (francs): a section, a brick line outside any work, the work MUR
//     holding a cement line.
//  D2 (francs): the work MUR subcontracted to "SOUSTR" holding a brick line,
//     then two cement lines of their own supplier: "LAFARGE", which has a
//     purchase price for it, and "AUTRE", which has none.
//  D3 (euros): one brick line.
class UpdateTest : public ::testing::Test {
protected:
    // A derived fixture calls this first and then adds to the data, since the base, the settings
    // and the current task context exist only once it has run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            // The inner block closes and drops the creating handle before OuvreBase opens the same
            // path below.
            auto db = dao::CreateDatabase(path);
            const schema::DatabaseDecl company = schema::companyDatabase();
            // Only the tables named here exist in the base; code under test that reaches another
            // one needs it added to this list.
            for (const char* table : {"DefSte", "Devis", "DevisLigne", "DevisPoste", "Client", "ElementArt",
                                      "ElementOuv", "ElementPrixAchat", "SysPositFiches", "SysPositListes", "SysVues"})
                schema::createTable(*db, *company.table(QString::fromLatin1(table)));
            db->Close();
        }
        base = OuvreBase({path});
        // The company row has to be stored before ChargeParametresSociete runs below.
        add("DefSte", {{"RS", "Bâtiments Martin"}, {"ModeCalcPVOuv", "D"}, {"DossierEuro", false}, {"DecPU", 2}, {"DecPTot", 2}, {"DecQte", 2}});
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        setCompanyDatabase(base);
        setCompanySettingsPath(dir.filePath(QStringLiteral("Ste.ini")));
        ChargeParametresSociete();
        // Copied before the overrides that follow, so that TearDown can undo them.
        savedSettings = documentSettings();
        documentSettings().DossierEuro = false;
        documentSettings().TauxEuro = 6.55957;
        documentSettings().DecPU = 2;
        documentSettings().DecPTot = 2;
        // These rates differ from those the estimates store: 5.5, 19.6 and 7 in Taux1 to Taux3
        // against 7, 20 and 10 here. An update of any of the three therefore shows.
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 7,00 %;&2 - 20,00 %;&3 - 10,00 %;#F"));

        security::LibereDroits();
        // Both contexts get the same directory and so share one task file. Each must be the
        // current context while it registers, which the scoped object ensures for one pass of the
        // loop.
        for (TaskFileContext* c : {&b, &a}) {
            c->directory = dir.path() + QLatin1Char('/');
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(security::AjouteTravail(-1));
        }
        // From here on the test runs as workstation A. A test that needs B opens a nested scope on
        // it.
        onA = std::make_unique<ScopedTaskContext>(a);

        // The library price of 2 differs from the 1.5 francs and 0.2 euros of the brick lines, and
        // VAT code 2 from the code 1 that article() writes, so an update of either is visible.
        add("ElementArt", {{"Code", "BRIQUE"}, {"Type", "F"}, {"PA", 2.0}, {"Pv", 5.0}, {"CodeTva", 2},
                           {"CompteVente", "706100"}, {"CompteVenteTva1", "706110"}});
        add("ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"PA", 10.0}, {"Pv", 18.0}, {"CodeTva", 1},
                           {"CompteVente", "706200"}});
        add("ElementOuv", {{"Code", "MUR"}, {"CodeTva", 3}});
        // LAFARGE sells the cement at 9, while the article itself costs 10 and the lines carry 8.
        // The result thus tells which price an update took.
        add("ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "LAFARGE"}, {"PaNet", 9.0}});
        add("ElementPrixAchat", {{"CodeElem", "BRIQUE"}, {"NumPA", 1}, {"CodeFour", "AUTRE"}, {"PaNet", 1.0}});

        estimate("D1", false, "Dupont");
        // A component belongs to the work line placed before it, so the order of this list
        // matters. The cost is 100 x 1.5 for the bricks plus 10 x 2 x 8 for the cement in the
        // work, that is 310 francs.
        lines("D1", {section(), article("BRIQUE", 100, 1.5, 0), work("MUR", 10), article("CIMENT", 2, 8, 1)});
        estimate("D2", false, "Durand");
        LigneDocument sousTraite = work("MUR", 1);
        sousTraite.FourSsTrait = QStringLiteral("SOUSTR");
        LigneDocument lafarge = article("CIMENT", 3, 8, 0);
        lafarge.FourSsTrait = QStringLiteral("LAFARGE");
        LigneDocument autre = article("CIMENT", 4, 8, 0);
        // No purchase price row names AUTRE2. The supplier AUTRE has one, but for BRIQUE.
        autre.FourSsTrait = QStringLiteral("AUTRE2");
        lines("D2", {sousTraite, article("BRIQUE", 10, 1.5, 1), lafarge, autre});
        estimate("D3", true, "Martin");
        lines("D3", {article("BRIQUE", 10, 0.2, 0)});
        // Blocks and totals as the engine leaves them: the update compares
        // against those.
        for (const char* code : {"D1", "D2", "D3"}) {
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            const bool euro = QByteArray(code) == "D3";
            ActualiseLignesDocument(*base, QStringLiteral("DevisLigne"), QString::fromLatin1(code), 1, {}, euro, euro);
            total(code);
        }
    }
    // Undoes SetUp roughly in reverse. The base is closed last, after the global settings have let
    // go of it.
    void TearDown() override
    {
        // Ends A's scope first, because each context is made current again below to close its own
        // task file.
        onA.reset();
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        security::LibereDroits();
        documentSettings() = savedSettings;
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        setCompanyDatabase(nullptr);
        setCompanySettingsPath(QString());
        setSharedSettingsPath(QString());
        resetCompanyParameters();
        FermeBase(base);
    }

    // Adds one row, setting just the columns given. The map hands them over in key order, not in
    // the order written, so no value may depend on one set before it.
    void add(const char* table, const QVariantMap& values)
    {
        // The row is stored by Update; without that call the values set after AddNew are lost.
        auto rs = base->OpenRecordset(QString::fromLatin1(table), dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    void estimate(const char* code, bool euro, const char* nom)
    {
        add("Devis", {{"Code", code}, {"Date", QDate(2026, 3, 2)}, {"Nom", nom}, {"DossierEuro", euro},
                      {"CalculEuro", euro}, {"Taux1", 5.5}, {"Taux2", 19.6}, {"Taux3", 7.0}});
    }
    // Numbers the lines from 1 on every call, without looking at lines already stored. Replacing
    // the lines of an estimate means deleting the old ones first.
    void lines(const char* code, const std::vector<LigneDocument>& lignes)
    {
        auto rs = base->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int numero = 1;
        for (const LigneDocument& l : lignes) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QString::fromLatin1(code));
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }
    // A failed ASSERT leaves just this helper: the caller goes on, with the test marked as failed.
    void total(const char* code)
    {
        ASSERT_TRUE(CalculeTotauxDocument(*base, QStringLiteral("DEVCLI"), QString::fromLatin1(code), 1));
    }

    static LigneDocument section()
    {
        LigneDocument l;
        l.Type = QLatin1Char('T');
        l.NivTr = 1;
        l.IdTranche = QStringLiteral("01");
        l.Libelle = QStringLiteral("Gros oeuvre");
        l.Qte = 1;
        return l;
    }
    // Carries no price of its own. The level 1 marks the head of a work; its components follow
    // with level 1 too and are told apart by their type.
    static LigneDocument work(const char* code, double qte)
    {
        LigneDocument l;
        l.Type = QLatin1Char('O');
        l.NivOuv = 1;
        l.IdTranche = QStringLiteral("01");
        l.CodeElem = QString::fromLatin1(code);
        l.Qte = qte;
        l.Tva = 1;
        l.Prix.coef = 1;
        return l;
    }
    // A supply line at 10 % overheads and a coefficient of 1.5, priced in
    // the currency of its estimate.
    static LigneDocument article(const char* code, double qte, double deb, quint8 nivOuv)
    {
        // With a cost of 1.5: Pr is 1.65, Pv is 2.25, and Ben is the gain over Pr, 0.60 / 1.65 or
        // 36.3636 %. The constant holds for any cost, because both prices are proportional to it.
        LigneDocument l;
        l.Type = QLatin1Char('F');
        l.NivOuv = nivOuv;
        l.IdTranche = QStringLiteral("01");
        l.CodeElem = QString::fromLatin1(code);
        l.Qte = qte;
        l.Tva = 1;
        LinePrices& p = l.Prix;
        p.Deb = deb;
        p.Fg = 10;
        p.Pr = deb * 1.1;
        p.coef = 1.5;
        p.Ben = 36.3636;
        p.Pv = p.PvNet = deb * 1.5;
        p.PvEuro = p.PvNetEuro = deb * 1.5 / 6.55957;
        return l;
    }

    // The index counts from 0 while NumLig counts from 1: the brick line of D1, NumLig 2, is
    // line("D1", 1). An index past the end throws.
    LigneDocument line(const char* code, int index)
    {
        return readDocumentLines(*base, QStringLiteral("DevisLigne"), QString::fromLatin1(code)).at(std::size_t(index));
    }
    // Returns the first column of the first row, or an invalid QVariant when the query finds no
    // row.
    QVariant value(const QString& sql)
    {
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // An estimate that does not exist reads as 0, like a total that is zero.
    double header(const char* code, const char* field)
    {
        return value(QStringLiteral("SELECT %1 FROM Devis WHERE Code = '%2'")
                         .arg(QString::fromLatin1(field), QString::fromLatin1(code)))
            .toDouble();
    }
    // Every row of the estimate's tables, field by field: what an update
    // undone must leave as it found.
    QString content(const char* code)
    {
        // Tables are taken in a fixed order, so the strings of two calls can be compared directly.
        // A row added or removed changes the result as much as a changed field does.
        QStringList rows;
        for (const char* table : {"Devis", "DevisLigne", "DevisPoste"}) {
            auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Code = '%2' ORDER BY 1")
                                              .arg(QString::fromLatin1(table), QString::fromLatin1(code)),
                                          dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList values;
                for (int i = 0; i < rs->Fields().Count(); ++i)
                    values << rs->Fields(i).Value().toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }

    // Declared first, hence destroyed last, once the members that use files in it are gone.
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;
    DocumentSettings savedSettings;
    TaskFileContext a;
    TaskFileContext b;
    // Declared after both contexts, so it is destroyed before the one it refers to.
    std::unique_ptr<ScopedTaskContext> onA;
};
