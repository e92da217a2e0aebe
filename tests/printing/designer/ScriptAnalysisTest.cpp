/*
 * Checks what the designer learns from a print script: the blocks it prints, the lists open at
 * each one, its variables, and the groups of data offered to the user. analyseScript performs a
 * silent run against the company database, which the fixture sets up with two related tables, and
 * returns nothing if the script stops on an error. dataGroups then combines that analysis with the
 * headings and the captions read from the database. Helper functions turn the results into text
 * lines, so a mismatch is readable.
 */
#include "printing/designer/DataEntries.h"
#include "printing/designer/ScriptAnalysis.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

// Customers ("Client", shown "Clients", its "Nom" shown "Nom du client")
// and their invoices ("Facture", its "Montant" shown "Montant TTC"), one
// of each, related by "ClientFacture".
class ScriptAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("Pradel.mdb");
        {
            auto db = dao::CreateDatabase(path);
            schema::TableDecl client("Client");
            client.caption("Clients");
            client.text("Code", 8).isRequired();
            client.text("Nom", 30).zeroLength().caption("Nom du client");
            client.text("Ville", 30).zeroLength();
            client.primaryKey("Code");
            schema::createTable(*db, client);
            schema::TableDecl facture("Facture");
            facture.text("Code", 8).isRequired();
            facture.text("CodeClient", 8).zeroLength();
            facture.date("DateFac");
            facture.real("Montant").caption("Montant TTC");
            facture.primaryKey("Code");
            facture.index("ClientDate", "CodeClient;DateFac");
            schema::createTable(*db, facture);
            schema::RelationDecl r;
            r.name = "ClientFacture";
            r.table = "Client";
            r.foreignTable = "Facture";
            r.fields = {{"Code", "CodeClient"}};
            r.enforced = false;
            schema::createRelation(*db, r);
            // The creating handle is closed before the same file is opened again through
            // OuvreBase.
            db->Close();
        }
        base = OuvreBase({path});
        base->Execute("INSERT INTO Client (Code, Nom, Ville) VALUES ('C1', 'Martin', 'Paris')");
        base->Execute("INSERT INTO Facture (Code, CodeClient, Montant) VALUES ('F1', 'C1', 100)");
        // analyseScript takes no database argument, so the tables have to be reachable through
        // this shared setting.
        setCompanyDatabase(base);
    }
    void TearDown() override
    {
        // The shared setting is cleared before the database is closed, so that it does not keep
        // pointing at a closed one.
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;
    QStringList texts;
    // Collects the text of each message and answers 1, so no dialog waits for a user. It writes to
    // texts, which is declared before it and therefore outlives it.
    modal::ScopedResponder<messages::MessageRequest> messages{[this](const messages::MessageRequest& r) {
        texts << r.text();
        return 1;
    }};
};

// The customers in turn, each with their invoices; the condition is never
// true here: the silent run goes through it anyway.
const char* const kScript = "Cl = LISTE COURANTE\r"
                            "IMPRIMER Entête\r"
                            "POUR CHAQUE Cl\r"
                            "  F = Facture Cl\r"
                            "  Total = F.Montant\r"
                            "  SI Cl.Ville = \"Nulle part\" ALORS\r"
                            "    IMPRIMER Ligne\r"
                            "  FINSI\r"
                            "BOUCLER\r"
                            "Q = LISTE \"SELECT Code, Montant * 2 AS Double FROM Facture\"\r"
                            "IMPRIMER Pied\r";

// Gives, for example, "Q on Facture in Pied: Code<Facture.Code> Double<.>"; the empty source marks
// a computed column.
QString objectLine(const ScriptObject& o)
{
    QStringList fields;
    for (const ObjectField& f : o.fields)
        fields << f.name + "<" + f.sourceTable + "." + f.sourceField + ">";
    return o.name + " on " + o.table + " in " + o.blocks.join(",") + ": " + fields.join(" ");
}

// One line for each group. The internal name follows "=" only where it differs from the text
// shown, and the object and heading number are left out when empty or zero.
QStringList groupLines(const QList<DataGroup>& groups)
{
    QStringList out;
    for (const DataGroup& g : groups) {
        QStringList entries;
        for (const DataEntry& e : g.entries)
            entries << QString::number(e.kind) + " " + e.display + (e.display != e.name ? "=" + e.name : QString())
                    + (e.object.isEmpty() ? QString() : " of " + e.object)
                    + (e.heading ? " #" + QString::number(e.heading) : QString()) + " " + e.format;
        out << g.display + (g.display != g.name ? "=" + g.name : QString()) + ": " + entries.join(" | ");
    }
    return out;
}

Heading heading(int number, const QString& name, QChar type, const QString& table)
{
    Heading h;
    h.number = number;
    h.name = name;
    h.type = type;
    h.table = table;
    return h;
}

} // namespace

TEST_F(ScriptAnalysisTest, TellsTheListsOpenWhileEachBlockPrintsAndTheVariables)
{
    // The second argument names the table that stands for LISTE COURANTE, which here becomes Cl on
    // Client.
    const std::optional<ScriptAnalysis> a = analyseScript(kScript, "Client");
    ASSERT_TRUE(a.has_value()) << texts.join("|").toStdString();
    EXPECT_EQ(a->blocks, QStringList({"Entête", "Ligne", "Pied"}));
    QStringList objects;
    for (const ScriptObject& o : a->objects)
        objects << objectLine(o);
    // The current list's companion "_Cl" is reached through its list.
    EXPECT_EQ(objects, QStringList({
                           "Cl on Client in Entête,Ligne,Pied: Code<Client.Code> Nom<Client.Nom> Ville<Client.Ville>",
                           "F on Facture in Ligne,Pied: Code<Facture.Code> CodeClient<Facture.CodeClient> "
                           "DateFac<Facture.DateFac> Montant<Facture.Montant>",
                           "Q on Facture in Pied: Code<Facture.Code> Double<.>",
                       }))
        << objects.join("\n").toStdString();
    EXPECT_TRUE(a->variables.contains("Total"));
    // The script never mentions Page, so the analysis supplies built-in variables too. That is why
    // membership is tested instead of the whole list.
    EXPECT_TRUE(a->variables.contains("Page"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
}

TEST_F(ScriptAnalysisTest, APageHeaderPrintsWithEveryListAndAListNeverPrintedWithIsStillAList)
{
    // PAGEDEF names two blocks, Haut and Bas, which no IMPRIMER line prints.
    const std::optional<ScriptAnalysis> a = analyseScript("PAGEDEF \"Haut...Bas\"\r"
                                                          "C = LISTE Client\r"
                                                          "IMPRIMER Corps\r"
                                                          "R = LISTE Facture\r",
                                                          QString());
    ASSERT_TRUE(a.has_value()) << texts.join("|").toStdString();
    ASSERT_NE(findObject(*a, "c"), nullptr);
    // C is open at Corps and also gets both page blocks, added after it. Looking it up as "c"
    // shows that case is ignored.
    EXPECT_EQ(findObject(*a, "c")->blocks, QStringList({"Corps", "Haut", "Bas"}));
    ASSERT_NE(findObject(*a, "R"), nullptr);
    // R is opened after the last IMPRIMER, so only the page blocks remain for it.
    EXPECT_EQ(findObject(*a, "R")->blocks, QStringList({"Haut", "Bas"}));
}

TEST_F(ScriptAnalysisTest, AScriptThatStopsOnAnErrorIsNotAnalysed)
{
    // Entête is printed before the faulty line, yet no partial analysis is returned.
    EXPECT_FALSE(analyseScript("IMPRIMER Entête\rF = Facture Inconnue\rIMPRIMER Pied\r", QString()).has_value());
    EXPECT_FALSE(texts.isEmpty());
    // Emptied so that the check below proves that the second script reports its own error.
    texts.clear();
    // A current list with no table to stand for it.
    EXPECT_FALSE(analyseScript("L = LISTE COURANTE\rIMPRIMER Corps\r", QString()).has_value());
    EXPECT_FALSE(texts.isEmpty());
}

TEST_F(ScriptAnalysisTest, DataGroupsGatherTheListsFieldsTheHeadingsAndTheVariables)
{
    const std::optional<ScriptAnalysis> a = analyseScript(kScript, "Client");
    ASSERT_TRUE(a.has_value());
    ScriptAnalysis shown = *a;
    // Reduced to one variable so that built-in ones such as Page stay out of the expected groups.
    shown.variables = {"Total"};
    // The table decides the group: "Client" joins the list Cl, "Devis" has no list and forms its
    // own group, and an empty table goes to the general information. The part after the semicolon
    // is the title shown, and the third heading joins that group without repeating it.
    const QList<Heading> headings = {
        heading(1, "Code du client", 'A', "Client"),
        heading(2, "Numéro du devis", 'N', "Devis;Les devis"),
        heading(3, "Date du devis", 'D', "Devis"),
        heading(4, "Société", 'A', ""),
    };
    // Groups come as lists first, then computed fields, headings without a list, and general
    // information. Double has no source field, so it leaves Q's group but still belongs to Q.
    // Facture has no caption and shows its own name, once for F and once for Q.
    EXPECT_EQ(groupLines(dataGroups(shown, headings, base.get())),
              QStringList({
                  "Clients=Cl: 207 Code of Cl A | 207 Nom du client=Nom of Cl A | 207 Ville of Cl A"
                  " | 205 Code du client #1 A",
                  "Facture=F: 207 Code of F A | 207 CodeClient of F A | 207 DateFac of F D"
                  " | 207 Montant TTC=Montant of F N",
                  "Facture=Q: 207 Code of Q A",
                  "Champs calcules: 207 Double of Q N",
                  "Les devis=Devis: 205 Numéro du devis #2 N | 205 Date du devis #3 D",
                  "Informations generales: 205 Société #4 A | 206 [Total]=Total A",
              }))
        << groupLines(dataGroups(shown, headings, base.get())).join("\n").toStdString();
    // Without the company's captions every entry shows its own name.
    const QStringList bare = groupLines(dataGroups(shown, headings, nullptr));
    EXPECT_EQ(bare.first(), "Client=Cl: 207 Code of Cl A | 207 Nom of Cl A | 207 Ville of Cl A"
                            " | 205 Code du client #1 A");
}
