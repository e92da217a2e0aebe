/*
 * Checks where a name in a script finds its value: a local of the current level, a global, a
 * system variable, the form asked through "_", the resolver or a list of the database. Tests of
 * levels use EVAL, which runs its text one level deeper than the statement holding it. Some tests
 * drive a LayoutLanguage alone, others a whole edition whose form records what it is asked. The
 * resolver and the company database are set process-wide, so the tests using them put them back
 * afterwards.
 */
#include "LanguageFixture.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "printing/engine/ItemValues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace languagetest;

namespace {

// Turns a failed lookup into a visible marker, so that a missing name cannot be taken for a
// variable holding an empty value.
QVariant valueOf(const LayoutLanguage& language, const QString& name)
{
    QVariant v;
    return language.ChercheObjetEdition(name, v) ? v : QVariant(QStringLiteral("<absente>"));
}

TEST(VariablesTest, LocalsBelongToTheirLevelAndGlobalsAreSeenEverywhere)
{
    LayoutLanguage language;
    language.setGlobal(QStringLiteral("Taux"), 20);
    // The addition runs inside EVAL, one level below the statement, and still finds the global: 20
    // + 1 = 21.
    EXPECT_EQ(evaluate(language, QStringLiteral("EVAL \"Taux + 1\"")).value.toInt(), 21);

    // A local of level 1 is not seen from level 2, and goes with its run.
    EXPECT_EQ(evaluate(language, QStringLiteral("x = 5 : EVAL \"x\"")).value.toString(), QStringLiteral("x"));
    // A name without a value evaluates to its own text, so getting "x" back means that the 5 of
    // the earlier run is gone.
    EXPECT_EQ(evaluate(language, QStringLiteral("x")).value.toString(), QStringLiteral("x"));

    // Assigning a global from any level changes the global.
    evaluate(language, QStringLiteral("EVAL \"Taux = 5.5\""));
    // The name was set as "Taux" and is found as "TAUX": case does not count.
    EXPECT_EQ(valueOf(language, QStringLiteral("TAUX")).toDouble(), 5.5);
}

TEST(VariablesTest, ALocalOfTheCurrentLevelHidesTheGlobalOfItsName)
{
    EditionTest t;
    // The form changes the global while the script is waiting for its answer, which is how a
    // global can appear in the middle of a run.
    t.form.answer = [&t](const QVariantList& arg) -> QVariant {
        if (arg.value(0) == QStringLiteral("POSE"))
            t.language.setGlobal(QStringLiteral("Y"), 9);
        return QStringLiteral("ok");
    };
    // Y is a local of the script when the form sets the global, one level
    // deeper: the script keeps reading its own.
    t.run(QStringLiteral("Y = 1 : Z = EVAL \"_ POSE\" : _ MONTRE Y (EVAL \"Y\")"));
    ASSERT_TRUE(t.messages.texts.isEmpty()) << t.messages.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(t.form.values.size(), 2);
    // The second question carries both values. Y read by the script itself is its local, 1; Y read
    // inside EVAL is looked up a level deeper, where no such local exists, and gives the global 9.
    EXPECT_EQ(t.form.values[1], (QVariantList{QStringLiteral("MONTRE"), 1, 9}));
}

TEST(VariablesTest, SettingAGlobalRemovesTheLocalOfTheCurrentLevel)
{
    LayoutLanguage language;
    language.MotsClesEdition();
    language.AffecteVariableEdition(QStringLiteral("v"), 1);   // no global yet: a new local
    // The global takes over the name at this level. If the local stayed, it would hide the new
    // value and the next line would read 1.
    language.setGlobal(QStringLiteral("v"), 2);
    EXPECT_EQ(valueOf(language, QStringLiteral("V")).toInt(), 2);
    language.AffecteVariableEdition(QStringLiteral(" v "), 3);  // now the global
    // Blanks around the assigned name were ignored. The 3 went to the global, since a separate run
    // can read it.
    EXPECT_EQ(evaluate(language, QStringLiteral("v")).value.toInt(), 3);
}

TEST(VariablesTest, ANewCopyDropsThemUnlessTheTestPrintKeepsThem)
{
    LayoutLanguage language;
    language.setGlobal(QStringLiteral("Total"), 10);
    // The second argument asks to keep the variables. The plain call further down drops them, and
    // the lookup then fails.
    language.MotsClesEdition(QString(), true);
    EXPECT_EQ(valueOf(language, QStringLiteral("total")).toInt(), 10);
    language.MotsClesEdition();
    EXPECT_EQ(valueOf(language, QStringLiteral("total")).toString(), QStringLiteral("<absente>"));
}

TEST(VariablesTest, TheCallerIsAskedOnceWithCodeTwoAndItsAnswerIsTheValue)
{
    EditionTest t;
    // Answers 42 to PRIX and an invalid value to anything else, to show what an assignment does
    // with no answer.
    t.form.answer = [](const QVariantList& arg) -> QVariant {
        return arg.value(0) == QStringLiteral("PRIX") ? QVariant(42) : QVariant();
    };
    // Parentheses only raise priorities: "_" would take the x after them too.
    t.run(QStringLiteral("x = 5 : x = _ RIEN : _ Montre x (_ prix 2 \"a\")"));
    ASSERT_TRUE(t.messages.texts.isEmpty()) << t.messages.texts.join(QLatin1Char('|')).toStdString();
    // Names following "_" reach the form in capitals. PRIX is asked before MONTRE, because the
    // parentheses make its answer, 42, an operand of the outer question. Each question appears
    // once in the list.
    EXPECT_EQ(t.form.values,
              (QList<QVariantList>{{QStringLiteral("RIEN")},
                                   {QStringLiteral("PRIX"), 2, QStringLiteral("a")},
                                   // an empty answer left x alone
                                   {QStringLiteral("MONTRE"), 5, 42}}));
}

TEST(VariablesTest, PageFollowsTheEnginesPageNumber)
{
    EditionTest t;
    QList<int> engine;
    QList<int> script;
    // Runs with the engine at hand, so the number known to the engine and the one seen by the
    // script can be taken at the same moment.
    t.language.after = [&](PrintEngine& e) {
        for (int n = 0; n < 3; ++n) {
            e.ImprimeBlocs(QStringLiteral("Page"));
            engine << e.pageNumber();
            // A failed evaluation would give 0 here and so differ from the engine's number.
            script << t.language.evaluate(QStringLiteral("Page")).value_or(QVariant()).toInt();
        }
    };
    t.edition.PremierePage = 4;
    t.run(QStringLiteral("Page"));
    EXPECT_EQ(script, engine);
    // Without this check the two lists could agree on a page number that stays at 4.
    EXPECT_GT(engine.last(), 4);
}

TEST(VariablesTest, TheSystemVariablesOfACopy)
{
    EditionTest t;
    t.edition.Titre = QStringLiteral("Devis 'D0001'");
    t.edition.Exemplaires = 2;
    QStringList seen;
    t.form.answer = [&seen](const QVariantList& arg) -> QVariant {
        // Value 0 is the keyword V, so the operand is value 1.
        seen << arg.value(1).toString();
        return QVariant();
    };
    // Five questions in each of two copies give ten answers. Date and time change from run to run,
    // so their lengths are compared: 8 and 5 characters. The lone "|" shows that both the sort
    // order and the filter are empty.
    t.run(QStringLiteral("_ V [Titre Edition] : _ V ([Exemplaire courant] & \"/\" & [Nombre exemplaires]) : "
                         "_ V (LNG [Date Edition]) : _ V (LNG [Heure Edition]) : _ V ([Classement] & \"|\" & Filtre)"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Devis 'D0001'"), QStringLiteral("1/2"), QStringLiteral("8"),
                                 QStringLiteral("5"), QStringLiteral("|"), QStringLiteral("Devis 'D0001'"),
                                 QStringLiteral("2/2"), QStringLiteral("8"), QStringLiteral("5"),
                                 QStringLiteral("|")}));
}

// Headings come from the resolver; formats and amounts in words go to it.
class FakeResolver : public ItemValueResolver {
public:
    QStringList formats;
    // An invalid value means that the name is unknown here too. The language then falls back to
    // the text of the name, as the Fournisseur case shows.
    QVariant named(PrintEngine&, const QString& name) override
    {
        return name == QStringLiteral("Client") ? QVariant(QStringLiteral("Durand")) : QVariant();
    }
    // Joins the value and the format with "~", so the result of the script shows exactly what was
    // passed.
    QString format(const QVariant& value, const QString& format) override
    {
        formats << format;
        return value.toString() + QLatin1Char('~') + format;
    }
};

TEST(VariablesTest, NamesThatAreNoVariablesGoToTheResolver)
{
    FakeResolver resolver;
    // The services hold a plain pointer to a local object, hence the reset at the end of the test.
    engineServices().values = &resolver;
    LayoutLanguage language;
    EXPECT_EQ(evaluate(language, QStringLiteral("[Client] & \"!\"")).value, QVariant(QStringLiteral("Durand!")));
    EXPECT_EQ(evaluate(language, QStringLiteral("Fournisseur")).value, QVariant(QStringLiteral("Fournisseur")));
    EXPECT_EQ(evaluate(language, QStringLiteral("FORMAT 12 \"0.00\"")).value, QVariant(QStringLiteral("12~0.00")));
    // Amounts in words go through the same format call, with the keyword in braces as the format:
    // 2 gives "2~{LETTRES}".
    EXPECT_EQ(evaluate(language, QStringLiteral("LETTRES 2")).value, QVariant(QStringLiteral("2~{LETTRES}")));
    EXPECT_EQ(evaluate(language, QStringLiteral("LETTRESEURO 2")).value,
              QVariant(QStringLiteral("2~{LETTRESEURO}")));
    engineServices() = EngineServices();
}

// A company file holding only its settings table.
class VariablesCompanySettingsTest : public ::testing::Test {
protected:
    // Creates the table with one record in which DecPTot is not set and stays null. The recordset
    // is released and the new database closed before the file is opened again the way the program
    // does it.
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        auto created = dao::CreateDatabase(path);
        dao::TableDef td = created->CreateTableDef(QStringLiteral("DefSte"));
        td.Fields().Append(td.CreateField(QStringLiteral("Nom"), dao::dbText, 40));
        td.Fields().Append(td.CreateField(QStringLiteral("DecPTot"), dao::dbInteger, 0));
        created->TableDefs().Append(td);
        auto rs = created->OpenRecordset(QStringLiteral("DefSte"));
        rs->AddNew();
        rs->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Bâtiments Dupont"));
        rs->Update();
        rs.reset();
        created->Close();
        base = OuvreBase({path});
        setCompanyDatabase(base);
    }
    // The shared setting is cleared first, so that it does not refer to a database already closed.
    void TearDown() override
    {
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }
    // Declared before the database so that it is destroyed after it: the folder is removed once
    // the file is released.
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;
};

TEST_F(VariablesCompanySettingsTest, ListFieldsReadThroughTheDatabase)
{
    LayoutLanguage language;
    language.MotsClesEdition();
    language.VariablesSysteme(DescriptionEdition());
    // Fields are read with or without brackets around the names, and NOMBRE gives the number of
    // records, 1.
    const Outcome o = evaluate(language, QStringLiteral("[DefSte].[Nom] & \" \" & DefSte.DecPTot & \" \" & NOMBRE DefSte"));
    ASSERT_TRUE(o.ok) << o.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(o.value.toString(), QStringLiteral("Bâtiments Dupont 0 1"));   // a null number reads 0

    // An assigned list is a clone: moving it leaves the original in place.
    language.setGlobal(QStringLiteral("Copie"), 0);
    // Copie was made a global just above so that the list outlives this run. A new local would go
    // with its level.
    evaluate(language, QStringLiteral("Copie = DefSte"));
    auto* copy = dynamic_cast<LanguageList*>(language.list(QStringLiteral("Copie")));
    ASSERT_NE(copy, nullptr);
    copy->records()->MoveNext();
    // One step moves the clone past the single record. FIN Copie is true and written -1, while
    // both questions about DefSte are false and give 0, which makes "-100".
    EXPECT_EQ(evaluate(language, QStringLiteral("FIN Copie & FIN DefSte & DEBUT DefSte")).value.toString(),
              QStringLiteral("-100"));

    // Closing the objects removes the lists as well, so the name no longer leads to one.
    language.FermeObjetEdition();
    EXPECT_EQ(language.list(QStringLiteral("DefSte")), nullptr);
}

} // namespace
