/*
 * Checks the list of employee rubrics from its validation to the things that depend on it. Saving
 * fills RubriquePaye; the analysis columns of SysAnaMo are then aligned with that table, and the
 * correspondences are read as the built-in codes followed by the rubrics. The order counts: a list
 * must be saved before the columns or the correspondences are asked to follow it. The tests read
 * the tables back with plain SQL, so they do not rely on the reading functions alone.
 */
#include "links/payroll/AnalysisColumns.h"
#include "links/payroll/Correspondences.h"
#include "links/payroll/EmployeeRubrics.h"
#include "links/payroll/PayrollDossier.h"
#include "support/PayrollTree.h"
#include "support/SchemaCompany.h"

#include "platform/dao/TableDef.h"

namespace {

class EmployeeRubricsTest : public SchemaCompanyTest {
protected:
    // The base fixture is given the names of the tables these tests work on.
    EmployeeRubricsTest() : SchemaCompanyTest({"RubriquePaye", "CorresPaye", "SysAnaMo"}) {}

    // Builds a list of the full length with the given lines at their positions, counted from 0,
    // and blank lines elsewhere. A position must be below kEmployeeRubricLines.
    static EmployeeRubrics list(const QList<QPair<int, EmployeeRubricLine>>& filled, const QString& note = {})
    {
        EmployeeRubrics r;
        r.lines.resize(kEmployeeRubricLines);
        for (const auto& [line, rubric] : filled)
            r.lines[line] = rubric;
        r.note = note;
        return r;
    }
    // Names come in the order of the table, which lets a test check that new columns are put at
    // the end.
    QStringList columns() const
    {
        QStringList names;
        const dao::Fields fields = base->TableDefs()[QStringLiteral("SysAnaMo")].Fields();
        for (int i = 0; i < fields.Count(); ++i)
            names << fields[i].Name();
        return names;
    }
    // One text per record, with the values joined by bars. An empty value leaves nothing between
    // its bars, as in "PANIER|Panier|8.13|5|".
    QStringList rows(const QString& sql) const
    {
        QStringList out;
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row << rs->Fields(i).Value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    // Saves first, because the alignment works from the stored list. A failed ASSERT here leaves
    // this helper but not the test that called it.
    void saveAndAlign(const EmployeeRubrics& r)
    {
        ASSERT_TRUE(saveEmployeeRubrics(*base, r));
        alignLabourAnalysisColumns(*base);
    }
};

} // namespace

TEST_F(EmployeeRubricsTest, RefusesReservedDuplicateAndUnnamedRubrics)
{
    const struct {
        QList<QPair<int, EmployeeRubricLine>> lines;
        int refused;
        const char* message;
    } cases[] = {
        {{{0, {"H25", "Heures", "1"}}}, 0, "!#Le code 'H25' est une référence réservée"},
        {{{3, {"[HN]", "Heures", "1"}}}, 3, "!#Le code '[HN]' est une référence réservée"},
        {{{1, {"PRIME", "Prime", "1"}}, {4, {"PANIER", "Panier", "1"}}, {9, {"PRIME", "Autre", "1"}}},
         9,
         "!#Le code 'PRIME' est déjà défini dans la liste."},
        {{{2, {"PRIME", "  ", "1"}}}, 2, "!#Le libellé de chacune des rubriques"},
        {{{0, {"H250", "Heures", "1"}}, {1, {"HN1", "Autre", "1"}}}, -1, ""},
    };
    for (const auto& c : cases) {
        const RubricRefusal refusal = checkEmployeeRubrics(list(c.lines).lines);
        EXPECT_EQ(refusal.line, c.refused) << c.message;
        const QString expected = QString::fromUtf8(c.message);
        // The comparison stops at the length of the expected text, so the table needs to give no
        // more than the start of a message.
        EXPECT_EQ(refusal.message.left(expected.size()), expected);
    }
}

TEST_F(EmployeeRubricsTest, StoresTheLinesWhereTheyStandWithTheNoteOnTheFirst)
{
    ASSERT_TRUE(saveEmployeeRubrics(*base, list({{1, {" PRIME ", " Prime ", "12,5"}}, {4, {"PANIER", "Panier", "8,125"}}},
                                                QStringLiteral("Note de la liste"))));
    // The value is stored to the cent, as shown.
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Libelle, Valeur, Ordre, note FROM RubriquePaye ORDER BY Ordre")),
              (QStringList{"PRIME|Prime|12.5|2|Note de la liste", "PANIER|Panier|8.13|5|"}));
    // Reading uses Ordre to put the rubrics back where they stood, with the blank lines between
    // them.
    const EmployeeRubrics back = readEmployeeRubrics(*base);
    EXPECT_EQ(back.lines.size(), kEmployeeRubricLines);
    EXPECT_EQ(back.lines[1].code, QStringLiteral("PRIME"));
    EXPECT_EQ(back.lines[4].code, QStringLiteral("PANIER"));
    EXPECT_TRUE(back.lines[0].code.isEmpty());
    EXPECT_EQ(back.note, QStringLiteral("Note de la liste"));
}

TEST_F(EmployeeRubricsTest, KeepsTheAnalysisColumnsInStepWithTheRubrics)
{
    // A rubric owns two columns, Nb and Montant followed by its code. They are added after the
    // existing ones, so the last rubric's MontantPANIER ends the table.
    saveAndAlign(list({{0, {"PRIME", "Prime", "1"}}, {1, {"PANIER", "Panier", "1"}}}));
    EXPECT_TRUE(columns().endsWith(QStringLiteral("MontantPANIER")));
    EXPECT_TRUE(columns().contains(QStringLiteral("NbPRIME")));
    const dao::Field added = base->TableDefs()[QStringLiteral("SysAnaMo")].Fields()[QStringLiteral("NbPRIME")];
    EXPECT_EQ(added.Type(), dao::dbDouble);
    EXPECT_EQ(added.Properties()[QStringLiteral("NomClair")].Value().toString(), QStringLiteral("Nombre Prime"));
    EXPECT_EQ(added.Properties()[QStringLiteral("ZUVFormat")].Value().toString(), QStringLiteral("{2}"));

    // This copy of the table serves as a witness: it must survive an alignment that changes
    // nothing and be dropped by one that changes the columns.
    base->Execute(QStringLiteral("SELECT * INTO Tmp_AnaMo1 FROM SysAnaMo"));
    EXPECT_FALSE(alignLabourAnalysisColumns(*base)) << "an unchanged list touches nothing";
    EXPECT_TRUE(base->TableDefs().Contains(QStringLiteral("Tmp_AnaMo1")));

    saveAndAlign(list({{1, {"PANIER", "Panier", "1"}}}));
    const QStringList after = columns();
    EXPECT_FALSE(after.contains(QStringLiteral("NbPRIME")));
    EXPECT_FALSE(after.contains(QStringLiteral("MontantPRIME")));
    EXPECT_TRUE(after.contains(QStringLiteral("NbPANIER")));
    // The built-in columns have a space after Nb or Montant and the rubric columns have none.
    // Removing a rubric must leave the built-in ones alone.
    EXPECT_TRUE(after.contains(QStringLiteral("Montant H100")) && after.contains(QStringLiteral("Nb HN")));
    EXPECT_FALSE(base->TableDefs().Contains(QStringLiteral("Tmp_AnaMo1"))) << "the copies are rebuilt later";
}

TEST_F(EmployeeRubricsTest, CorrespondencesFollowTheCategoriesAndRubrics)
{
    ASSERT_TRUE(saveEmployeeRubrics(*base, list({{0, {"PRIME", "Prime", "1"}}})));
    QList<CorrespondenceLine> lines = readCorrespondences(*base);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[3].label, QStringLiteral("Heures à 25,00 %"));
    EXPECT_EQ(lines[7].code, QStringLiteral("PRIME"));
    lines[0].payrollCode = QStringLiteral(" 100 ");
    lines[7].payrollCode = QStringLiteral("200");
    ASSERT_TRUE(saveCorrespondences(*base, lines));
    // Lines without a payroll code are stored too, as "[HA]|" shows, and " 100 " is trimmed on the
    // way.
    const QStringList stored = rows(QStringLiteral("SELECT CodeVel, CodePaye FROM CorresPaye"));
    EXPECT_EQ(stored.size(), 8) << stored.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("[HN]|100")) && stored.contains(QStringLiteral("[HA]|"))
                && stored.contains(QStringLiteral("PRIME|200")))
        << stored.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(readCorrespondences(*base)[7].payrollCode, QStringLiteral("200"));

    // Declared before the dossier, so that the dossier is destroyed before its folder is removed.
    QTemporaryDir payroll;
    payrolltree::makeFolder(payroll.path());
    payrolltree::makeDossier(payroll.path(), QStringLiteral("01"), {{"100", "Heures", {}}});
    PayrollDossier dossier;
    ASSERT_EQ(dossier.open(payroll.path(), QStringLiteral("SOC01"), QStringLiteral("PAYE"), QStringLiteral("01")),
              PayrollDossier::Outcome::Opened);
    EXPECT_EQ(firstIncorrectCorrespondence(lines, dossier.catalogue(), false), 7) << "200 is no longer in the dossier";
    lines[7].payrollCode.clear();
    EXPECT_EQ(firstIncorrectCorrespondence(lines, dossier.catalogue(), false), -1);
    EXPECT_EQ(firstIncorrectCorrespondence(lines, nullptr, false), 0) << "no dossier: nothing can be checked";
}
