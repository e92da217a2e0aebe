/*
 * Gives the import tests a company database and the helpers that lead from raw bytes to a finished
 * run. A test writes its source with writeFile, saves a definition over it with define, then
 * passes the code to engine, which reloads everything from the database, so a run depends on what
 * was really stored. Messages raised on the way are answered without a window, and their texts and
 * the latest status are kept for the test to check.
 */
#pragma once

#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"
#include "exchange/import/ImportEngine.h"

#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "schema/writer/TemplateWriter.h"
#include "support/SchemaCompany.h"

#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"

#include <QFile>

// A company with the library, third parties and import tables, the
// reference import models, overheads 10 % and profit 20 % (coef 1.32).
class ImportTest : public SchemaCompanyTest {
protected:
    ImportTest()
        : SchemaCompanyTest({"DefSte", "ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                             "ElementPrixAchat", "FamilleArticle", "FamilleOuvrage", "Fournisseur", "Client",
                             "FinancModeReg", "FinancModeRegLig", "ImportModele", "ImportChamp", "ImportDef",
                             "ImportLig", "ImportCorresp"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        const schema::DatabaseDecl company = schema::companyDatabase();
        schema::addReferenceRows(*base, *company.table(QStringLiteral("ImportModele")));
        schema::addReferenceRows(*base, *company.table(QStringLiteral("ImportChamp")));
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"FgF", 10.0}, {"FgMO", 10.0}, {"FgMat", 10.0}, {"Ben", 20.0},
                       {"DecQte", 2}, {"DecPU", 2}, {"DecPTot", 2}});
        // Comes after the DefSte row is added, so that the settings loaded are those of that row:
        // 1.10 * 1.20 gives the coef 1.32.
        ChargeParametresSociete();
    }
    void TearDown() override
    {
        // Clears the loaded settings so that they do not carry over to the next test.
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    // Writes the bytes as given, so the test decides line endings and encoding. The file is closed
    // when f goes out of scope, before the caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    // A definition of the model over the file, its lines given as
    // (catalogue line, position) pairs, saved.
    DefinitionImport define(int modele, const QString& path, TypeFichier type, const QString& longEnrg,
                            const QList<QPair<int, QString>>& lines, QChar mode = QLatin1Char('A'),
                            const QString& table = QString())
    {
        DefinitionImport def;
        def.libelle = QStringLiteral("Essai");
        def.modele = modele;
        def.traitement = mode;
        def.type = type;
        def.chemin = path;
        def.longEnrg = longEnrg;
        def.tableAccess = table;
        CatalogueImport cat = chargeCatalogue(*base, modele);
        // line is an index into the model's catalogue; lines not listed keep the position they
        // were loaded with.
        for (const auto& [line, position] : lines)
            cat.lignes[line].position = position;
        enregistreDefinition(*base, def, cat);
        return def;
    }

    // Runs a saved definition as the window would: loaded back first.
    std::unique_ptr<ImportEngine> engine(qint32 code)
    {
        DefinitionImport def;
        // The model is read first, because the catalogue must be that of the model before the
        // saved lines are loaded into it.
        def.modele = value(QStringLiteral("SELECT Modele FROM ImportDef WHERE Code = %1").arg(code)).toInt();
        CatalogueImport cat = chargeCatalogue(*base, def.modele);
        EXPECT_TRUE(chargeDefinition(*base, code, def, cat));
        auto e = std::make_unique<ImportEngine>(*base, def, cat);
        // No stop is requested by default; a test may replace this before calling lance.
        e->arretDemande = [] { return false; };
        // Each call overwrites the last, so status ends as the final text. The lambda holds this,
        // so the engine must not outlive the fixture.
        e->statut = [this](const QString& s) { status = s; };
        return e;
    }

    // Only def.code is used: changes made to def after it was saved have no effect on the run.
    CompteImport run(const DefinitionImport& def)
    {
        auto e = engine(def.code);
        e->lance();
        return e->compte();
    }
    // A user column of the table, as the extra fields form adds it.
    void addExtraField(const QString& table, const QString& nom, int type, int taille)
    {
        dao::TableDef td = base->TableDefs()[table];
        dao::Field f = td.CreateField(nom, type, taille);
        // The field joins the table before its properties are added, as DAO expects for
        // user-defined properties.
        td.Fields().Append(f);
        dao::Properties p = f.Properties();
        p.Append(f.CreateProperty("NomClair", dao::dbText, nom));
        p.Append(f.CreateProperty("Supplement", dao::dbBoolean, true));
    }
    double number(const QString& sql) { return value(sql).toDouble(); }
    int count(const QString& table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    QString status;
    modal::ScopedResponder<messages::MessageRequest> responder{[this](const messages::MessageRequest& r) {
        shown.append(r.text());
        return answer;
    }};
    QStringList shown;
    // The reply given to every message; for the interruption question 1 stops the run and 2 lets
    // it go on.
    int answer = 1;
};
