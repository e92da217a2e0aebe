/*
 * Runs the conversion of an old company from a given version number and checks what it changed.
 * The first fixture plants one trace for each step, so a parameterised test can tell which steps
 * ran on either side of a threshold; other tests follow the values themselves through the euro
 * takeover, the net to pay, over-long texts and a failed write. Two further fixtures fill the old
 * payment methods and old due dates and read the new tables back as short strings. Version 12999
 * is used there because it is past the import and the dropping of fields but still converts
 * values. Several tests run the conversion twice, since a second run must add nothing.
 */
#include "OldCompany.h"

#include "core/format/Arrondit.h"

#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/WriteFault.h"
#include "company/settings/EtatEdition.h"
#include "platform/dao/TableDef.h"
#include "utilities/reorganisation/ReorganiseDossier.h"

#include <QDate>
#include <QDateTime>

namespace {

// Builds the values for add and addReference. The map sorts by field name, so fields are written
// in that order and not in the order listed, and a name given twice keeps its last value.
QVariantMap row(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantMap m;
    for (const auto& [k, v] : values)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// One row for each step to act on, so what changed tells which steps ran.
class ReorganiseDossierStepsTest : public OldCompanyTest {
protected:
    // D1 starts with a net of 0 and must reach 120 - 20 = 100. Of the two consumption lines, the
    // one with quantity 0 must go and the one with 3 must stay. PROPRE exists in the company
    // alone, which shows whether an import replaced its models or merely added to them.
    void SetUp() override
    {
        OldCompanyTest::SetUp();
        addReference(QStringLiteral("ImportModele"), row({{"Code", "REF1"}, {"Libelle", "Référence"}}));
        addReference(QStringLiteral("ImportModele"), row({{"Code", "REF2"}}));
        add(QStringLiteral("ImportModele"), row({{"Code", "PROPRE"}}));
        add(QStringLiteral("Devis"), row({{"Code", "D1"}, {"TotalTTC", 120.0}, {"Acompte", 20.0}, {"NetAPayer", 0.0}}));
        add(QStringLiteral("SuiviConso"), row({{"CodeSuivi", "S1"}, {"NumLig", 1}, {"Quantite", 0.0}}));
        add(QStringLiteral("SuiviConso"), row({{"CodeSuivi", "S1"}, {"NumLig", 2}, {"Quantite", 3.0}}));
    }

    // The engine's LIKE uses * as its wildcard. Both REF rows come from the reference, so a count
    // of 2 means the import ran in full.
    bool modelsImported() { return count(QStringLiteral("ImportModele WHERE Code LIKE 'REF*'")) == 2; }
    bool euroFieldsDropped() { return !hasField(QStringLiteral("Devis"), QStringLiteral("TotalHTEuro")); }
    bool valuesConverted() { return value(QStringLiteral("SELECT NetAPayer FROM Devis")).toDouble() == 100.0; }
    // The rights table is created empty, so a single row is enough to show that the step ran.
    bool rightsRebuilt() { return count(QStringLiteral("SysDroits")) > 0; }
    bool emptyConsumptionsDropped() { return count(QStringLiteral("SuiviConso")) == 1; }
};

// The flags follow the order in which the conversion's effects are checked below; the positional
// initialisers in the list of versions depend on it.
struct StepCase {
    qint32 version;
    bool imported, dropped, converted, rights, consumptions;
};

// The steps fixture is not parameterised itself, so the parameter interface is added beside it and
// the plain tests can go on using the fixture alone.
class ReorganiseDossierThresholdTest : public ReorganiseDossierStepsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ReorganiseDossierThresholdTest, EachStepRunsBelowItsThresholdOnly)
{
    const StepCase& c = GetParam();
    ReorganiseDossier(c.version);
    EXPECT_EQ(modelsImported(), c.imported);
    // The import replaces the company's models, so its own row disappears when the import runs and
    // stays when it does not.
    EXPECT_EQ(count(QStringLiteral("ImportModele WHERE Code = 'PROPRE'")), c.imported ? 0 : 1);
    EXPECT_EQ(euroFieldsDropped(), c.dropped);
    EXPECT_EQ(valuesConverted(), c.converted);
    EXPECT_EQ(rightsRebuilt(), c.rights);
    EXPECT_EQ(emptyConsumptionsDropped(), c.consumptions);
}

// Versions stand on both sides of a limit where a step stops: 9999 and 10000 for the import, 10099
// and 10100 for dropping the euro fields, 14001 and 14002 for the rights. At 13000 the values are
// no longer converted, while at 13001 empty consumptions are still removed; at 14000 they are
// kept.
INSTANTIATE_TEST_SUITE_P(Versions, ReorganiseDossierThresholdTest,
                         ::testing::Values(StepCase{9999, true, true, true, true, true},
                                           StepCase{10000, false, true, true, true, true},
                                           StepCase{10099, false, true, true, true, true},
                                           StepCase{10100, false, false, true, true, true},
                                           StepCase{13000, false, false, false, true, true},
                                           StepCase{13001, false, false, false, true, true},
                                           StepCase{14000, false, false, false, true, false},
                                           StepCase{14001, false, false, false, true, false},
                                           StepCase{14002, false, false, false, false, false},
                                           StepCase{75003, false, false, false, false, false}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores, which the version number guarantees as long as no
                             // version is listed twice.
                             return "Version" + std::to_string(info.param.version);
                         });

// With no models to bring in, the import must not empty the company's table first: PROPRE has to
// survive. The converted net also shows that the conversion carries on to its later steps.
TEST_F(ReorganiseDossierStepsTest, AnEmptyReferenceModelTableLeavesTheCompanysRows)
{
    base->Execute(QStringLiteral("DELETE * FROM ImportModele WHERE Code <> 'PROPRE'"));
    auto reference = dao::OpenDatabase(data() + QStringLiteral("Pradel.mdb"));
    reference->Execute(QStringLiteral("DELETE * FROM ImportModele"));
    reference->Close();
    ReorganiseDossier(9999);
    EXPECT_EQ(count(QStringLiteral("ImportModele")), 1);
    EXPECT_TRUE(valuesConverted());
}

// Quotes and invoices lose their euro fields, while the customer's CAEuro and the invoice's Ech2
// stay and are hidden behind a caption of one space. The euro value replaces the plain one where
// CalculEuro is true: C1 goes from 1 to 10, C2 keeps 1.
TEST_F(ReorganiseDossierStepsTest, EuroFieldsAreDroppedOrHiddenAndTheirValuesTakenOver)
{
    add(QStringLiteral("Client"), row({{"Code", "C1"}, {"CalculEuro", true}, {"CA", 1.0}, {"CAEuro", 10.0},
                                       {"Solde", 2.0}, {"SoldeEuro", 20.0}}));
    add(QStringLiteral("Client"), row({{"Code", "C2"}, {"CalculEuro", false}, {"CA", 1.0}, {"CAEuro", 10.0}}));
    add(QStringLiteral("FactureFour"),
        row({{"Code", "A1"}, {"CalculEuro", true}, {"TotalHT", 1.0}, {"TotalHTEuro", 100.0}, {"TotalNet", 1.0},
             {"TotalNetEuro", 120.0}, {"NetAPayer", 0.0}}));
    add(QStringLiteral("FactureFourLigne"), row({{"Code", "A1"}, {"NumLig", 1}, {"PA", 1.0}, {"PAEuro", 7.0}}));
    // A2 has no invoice, so nothing says its prices are in euros and the line keeps 1.
    add(QStringLiteral("FactureFourLigne"), row({{"Code", "A2"}, {"NumLig", 1}, {"PA", 1.0}, {"PAEuro", 7.0}}));
    add(QStringLiteral("CmdFou"), row({{"Code", "K1"}, {"TotalTTC", 55.0}}));
    // 10000 skips the import but still drops fields and converts values.
    ReorganiseDossier(10000);

    EXPECT_FALSE(hasField(QStringLiteral("Facture"), QStringLiteral("HT0Euro")));
    EXPECT_FALSE(hasField(QStringLiteral("Devis"), QStringLiteral("TVA5Euro")));
    EXPECT_EQ(caption(QStringLiteral("Client"), QStringLiteral("CAEuro")), QStringLiteral(" "));
    EXPECT_EQ(caption(QStringLiteral("Facture"), QStringLiteral("Ech2")), QStringLiteral(" "));
    EXPECT_EQ(value(QStringLiteral("SELECT CA FROM Client WHERE Code = 'C1'")).toDouble(), 10.0);
    EXPECT_EQ(value(QStringLiteral("SELECT Solde FROM Client WHERE Code = 'C1'")).toDouble(), 20.0);
    EXPECT_EQ(value(QStringLiteral("SELECT CA FROM Client WHERE Code = 'C2'")).toDouble(), 1.0);
    EXPECT_EQ(value(QStringLiteral("SELECT TotalHT FROM FactureFour")).toDouble(), 100.0);
    // Two steps in order: the euro net of 120 first replaces the plain net of 1, then the net to
    // pay is taken from it. The other order would give 1.
    EXPECT_EQ(value(QStringLiteral("SELECT NetAPayer FROM FactureFour")).toDouble(), 120.0);
    EXPECT_EQ(value(QStringLiteral("SELECT PA FROM FactureFourLigne WHERE Code = 'A1'")).toDouble(), 7.0);
    EXPECT_EQ(value(QStringLiteral("SELECT PA FROM FactureFourLigne WHERE Code = 'A2'")).toDouble(), 1.0);
    // The supplier order has no deposit field, so its net to pay is its whole total.
    EXPECT_EQ(value(QStringLiteral("SELECT NetAPayer FROM CmdFou")).toDouble(), 55.0);
}

// The net to pay is the total less the deposit, a Null counting as 0,
// rounded to four decimals exactly as the program rounds.
TEST_F(ReorganiseDossierStepsTest, NetToPayIsTheTotalLessTheDepositRoundedAsTheProgramRounds)
{
    // The cases cover ordinary rounding (F1: 100.123456 becomes 100.1235), values near half of the
    // last decimal, positive and negative (F2, F6), Nulls on either side or both (F3 gives -12.5,
    // F4 gives 10, F5 gives 0), a tiny binary remainder that must vanish (F7) and a large amount
    // where few digits are left for the decimals (F8).
    const struct {
        const char* code;
        QVariant total, deposit;
    } cases[] = {
        {"F1", 120.123456, 20.0},      {"F2", 2.67505, 0.0},   {"F3", QVariant(), 12.5},
        {"F4", 10.0, QVariant()},      {"F5", QVariant(), QVariant()}, {"F6", -3.00005, 0.0},
        {"F7", 0.1 + 0.2, 0.3},        {"F8", 1e9 + 0.00015, 1.0},
    };
    for (const auto& c : cases)
        add(QStringLiteral("Facture"), row({{"Code", c.code}, {"TotalTTC", c.total}, {"Acompte", c.deposit}}));
    ReorganiseDossier(10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The expected value comes from the program's own rounding rather than a literal, because
        // a case such as 2.67505 depends on its binary form. An empty QVariant converts to 0,
        // matching the Null rule, and the comparison is exact.
        const double expected = Arrondit(c.total.toDouble() - c.deposit.toDouble(), 4);
        EXPECT_EQ(value(QStringLiteral("SELECT NetAPayer FROM Facture WHERE Code = '%1'").arg(QLatin1String(c.code)))
                      .toDouble(),
                  expected);
    }
}

// A supplier invoice kept in euros takes its lines' euro prices, whatever
// the case its lines spell its code in; another invoice's lines keep theirs.
TEST_F(ReorganiseDossierStepsTest, AnInvoiceInEurosTakesTheEuroPricesOfAllItsLines)
{
    add(QStringLiteral("FactureFour"), row({{"Code", "A1"}, {"CalculEuro", true}, {"TotalNet", 1.0}}));
    // A Null CalculEuro counts as not in euros, so A2 keeps its net of 3 and its line keeps a
    // price of 1.
    add(QStringLiteral("FactureFour"), row({{"Code", "A2"}, {"CalculEuro", QVariant()}, {"TotalNet", 3.0}}));
    add(QStringLiteral("FactureFourLigne"), row({{"Code", "a1"}, {"NumLig", 1}, {"PA", 1.0}, {"PAEuro", 7.0}}));
    add(QStringLiteral("FactureFourLigne"), row({{"Code", "A1"}, {"NumLig", 2}, {"PA", 1.0}, {"PAEuro", 8.0}}));
    add(QStringLiteral("FactureFourLigne"), row({{"Code", "A2"}, {"NumLig", 1}, {"PA", 1.0}, {"PAEuro", 9.0}}));
    ReorganiseDossier(10000);
    // The engine compares text without regard to case, so this also finds the line stored as a1.
    EXPECT_EQ(value(QStringLiteral("SELECT PA FROM FactureFourLigne WHERE NumLig = 1 AND Code = 'A1'")).toDouble(), 7.0);
    EXPECT_EQ(value(QStringLiteral("SELECT PA FROM FactureFourLigne WHERE NumLig = 2 AND Code = 'A1'")).toDouble(), 8.0);
    EXPECT_EQ(value(QStringLiteral("SELECT PA FROM FactureFourLigne WHERE Code = 'A2'")).toDouble(), 1.0);
    EXPECT_EQ(value(QStringLiteral("SELECT NetAPayer FROM FactureFour WHERE Code = 'A2'")).toDouble(), 3.0);
}

// At 13001 the import, the dropping of fields and the value conversion are all skipped, which
// makes the delete of empty consumptions the first write to the company. Its failure must be
// reported, leave both consumption lines in place and keep the rights from being rebuilt.
TEST_F(ReorganiseDossierStepsTest, AnErrorAfterTheValuesAreConvertedIsReportedAndEndsTheConversion)
{
    Messages messages;
    {
        // The first write of step 5, the delete of empty consumptions.
        dao::faults::WriteFault fault(1, base->Name());
        ReorganiseDossier(13001);
    }
    EXPECT_TRUE(messages.any(QStringLiteral("Velmarot (RSV)")));
    EXPECT_FALSE(rightsRebuilt());
    EXPECT_EQ(count(QStringLiteral("SuiviConso")), 2);
}

// Old values longer than the fields they go into: each such value is passed
// over and its row kept with the rest of its values.
TEST_F(ReorganiseDossierStepsTest, OverLongOldValuesLeaveTheirFieldEmptyAndKeepTheirRows)
{
    // This label has 49 characters and the longer one below has 55. The assertions keep the
    // lengths on the intended side of the limits if the wording changes, since a label that fitted
    // would no longer exercise the overflow.
    const QString longLabel = QStringLiteral("Libellé de règlement à trente jours fin de mois, ");
    ASSERT_GT(longLabel.size(), 30);
    ASSERT_LT(longLabel.size(), 50);
    const QString longerLabel = longLabel + QStringLiteral("le dix");
    ASSERT_GT(longerLabel.size(), 50);
    addReference(QStringLiteral("ImportModele"), row({{"Code", "LONG"}, {"Libelle", longLabel}}));
    add(QStringLiteral("ModeReglement"),
        row({{"Code", "R30"}, {"Libelle", longLabel}, {"PcComptant", 30.0}, {"TypeRegComptant", "CHQ"},
             {"PcEch2", 70.0}, {"NbJEch2", 30}, {"NbJFDMEch2", 0}, {"TypeRegEch2", "VIR"}}));
    // R60 is the counterpart whose texts all fit, showing that values of the right length still go
    // through.
    add(QStringLiteral("ModeReglement"),
        row({{"Code", "R60"}, {"Libelle", "Soixante"}, {"PcEch1", 100.0}, {"NbJEch1", 60}, {"TypeRegEch1", "C"}}));
    add(QStringLiteral("Echeance"),
        row({{"Piece", "F1"}, {"TypeTiers", "C"}, {"Numero", 1}, {"Code", "T1"}, {"Montant", 300.0},
             {"Libelle", longerLabel}, {"typeModeR", "CHQ"}}));
    add(QStringLiteral("Echeance"),
        row({{"Piece", "F1"}, {"TypeTiers", "C"}, {"Numero", 2}, {"Code", "T1"}, {"Montant", 700.0},
             {"Libelle", "Solde"}, {"typeModeR", "V"}}));

    ReorganiseDossier(9999);

    struct Case {
        const char* sql;
        QVariant expected;
    };
    // The counts put the kept values and the emptied fields in one WHERE, so a result of 1 proves
    // that the same row holds both. IS NULL is tested in SQL because a Null read back would look
    // the same as an empty string.
    const Case cases[] = {
        {"SELECT Count(*) FROM ImportModele WHERE Code = 'LONG' AND Libelle IS NULL", 1},
        {"SELECT Count(*) FROM FinancModeReg WHERE Code = 'R30' AND Libelle IS NULL", 1},
        {"SELECT Libelle FROM FinancModeReg WHERE Code = 'R60'", QStringLiteral("Soixante")},
        {"SELECT Count(*) FROM FinancModeRegLig WHERE Code = 'R30'", 2},
        {"SELECT Count(*) FROM FinancModeRegLig WHERE Code = 'R30' AND Lig = 1 AND Pour = 30 AND Typep = 'C' "
         "AND ModeP IS NULL",
         1},
        {"SELECT Count(*) FROM FinancModeRegLig WHERE Code = 'R30' AND Lig = 2 AND Pour = 70 AND Typep = 'N' "
         "AND Nj = 30 AND ModeP IS NULL",
         1},
        {"SELECT ModeP FROM FinancModeRegLig WHERE Code = 'R60'", QStringLiteral("C")},
        {"SELECT Count(*) FROM FinancEcheancier WHERE NumeroDoc = 'F1'", 2},
        {"SELECT Count(*) FROM FinancEcheancier WHERE NumeroDoc = 'F1' AND NLigne = 1 AND MontantEcheance = 300 "
         "AND CodeTiers = 'T1' AND LibelleEcheance IS NULL AND ModeDeReglement IS NULL",
         1},
        {"SELECT Count(*) FROM FinancEcheancier WHERE NumeroDoc = 'F1' AND NLigne = 2 AND MontantEcheance = 700 "
         "AND LibelleEcheance = 'Solde' AND ModeDeReglement = 'V'",
         1},
    };
    // Both sides are compared as text, which lets one loop handle counts and labels alike.
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromLatin1(c.sql)).toString().toStdString(), c.expected.toString().toStdString())
            << c.sql;
}

class ReorganiseDossierPaymentTermsTest : public OldCompanyTest {
protected:
    // Only the three percentages vary. Cash is always paid by E; the first instalment falls at 45
    // days with no day of the month, the second at 60 days on the 10th. A part given as 0 percent
    // yields no line, so the arguments choose which lines appear.
    void addOld(const char* code, double cash, double first, double second)
    {
        add(QStringLiteral("ModeReglement"),
            row({{"Code", code}, {"Libelle", QString::fromLatin1(code) + QStringLiteral(" libellé")},
                 {"note", "Note"}, {"PcComptant", cash}, {"TypeRegComptant", "E"}, {"PcEch1", first},
                 {"NbJEch1", 45}, {"NbJFDMEch1", 0}, {"TypeRegEch1", "C"}, {"PcEch2", second}, {"NbJEch2", 60},
                 {"NbJFDMEch2", 10}, {"TypeRegEch2", "V"}}));
    }
    QString lines(const QString& code)
    {
        QString out;
        // The code is compared in C++ and not in the query, so a quote or an asterisk in it needs
        // no escaping and cannot match another method.
        auto all = base->OpenRecordset(QStringLiteral("SELECT * FROM FinancModeRegLig ORDER BY Code, Lig"),
                                       dao::dbOpenSnapshot);
        for (; !all->Eof(); all->MoveNext()) {
            if (all->Fields(QStringLiteral("Code")).Value().toString() != code)
                continue;
            out += QStringLiteral("%1:%2/%3/%4/%5/%6/%7;")
                       .arg(all->Fields(QStringLiteral("Lig")).Value().toInt())
                       .arg(all->Fields(QStringLiteral("Pour")).Value().toDouble())
                       .arg(all->Fields(QStringLiteral("TypeP")).Value().toString())
                       .arg(all->Fields(QStringLiteral("NJ")).Value().toInt())
                       .arg(all->Fields(QStringLiteral("Jour")).Value().toInt())
                       .arg(all->Fields(QStringLiteral("ModeP")).Value().toString())
                       .arg(all->Fields(QStringLiteral("MoisEntier")).Value().toBool());
        }
        return out;
    }
};

// The codes are chosen to upset a query built from them: A'B holds a quote and A* a wildcard that
// would also match AB. GARD exists in both old and new form, and the new one wins. The view and
// the window position tied to the old payment methods are removed, while the customer view stays.
TEST_F(ReorganiseDossierPaymentTermsTest, OldMethodsBecomeMethodsWithTheirLinesOnceOnly)
{
    addOld("3070", 30, 0, 70);
    addOld("A'B", 0, 100, 0);
    addOld("A*", 50, 0, 50);
    // Converted, this would give a cash line of type C paid by E; the existing line of type N must
    // remain instead.
    addOld("GARD", 100, 0, 0);
    // Already converted: kept as it is, lines included.
    add(QStringLiteral("FinancModeReg"), row({{"Code", "GARD"}, {"Libelle", "Gardé"}}));
    add(QStringLiteral("FinancModeRegLig"), row({{"Code", "GARD"}, {"Lig", 1}, {"Pour", 100.0}, {"TypeP", "N"}}));
    // Lines a wildcard of the engine would reach.
    add(QStringLiteral("FinancModeReg"), row({{"Code", "AB"}}));
    add(QStringLiteral("FinancModeRegLig"), row({{"Code", "AB"}, {"Lig", 1}, {"Pour", 100.0}, {"TypeP", "C"}}));
    add(QStringLiteral("SysVues"), row({{"TypeVue", "MODREG"}, {"Table", "ModeReglement"}}));
    add(QStringLiteral("SysVues"), row({{"TypeVue", "CLIENT"}, {"Table", "Client"}}));
    add(QStringLiteral("SysPositFiches"), row({{"Poste", "01"}, {"Fiche", "frmModReg"}}));

    // The second pass finds its own results in place and must neither duplicate lines nor alter
    // the methods already there.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ReorganiseDossier(12999);
        // 30 percent cash becomes type C. The 70 percent instalment becomes type M because it has
        // a day of the month, 10; the first instalment is 0 and leaves no line.
        EXPECT_EQ(lines(QStringLiteral("3070")), QStringLiteral("1:30/C/0/0/E/0;2:70/M/60/10/V/0;"));
        // An instalment with days but no day of the month becomes type N, and it takes number 1
        // because there is no cash part before it.
        EXPECT_EQ(lines(QStringLiteral("A'B")), QStringLiteral("1:100/N/45/0/C/0;"));
        EXPECT_EQ(lines(QStringLiteral("A*")), QStringLiteral("1:50/C/0/0/E/0;2:50/M/60/10/V/0;"));
        EXPECT_EQ(lines(QStringLiteral("AB")), QStringLiteral("1:100/C/0/0//0;"));
        EXPECT_EQ(lines(QStringLiteral("GARD")), QStringLiteral("1:100/N/0/0//0;"));
        // Three methods converted, 3070, A'B and A*, plus GARD and AB, which were already there.
        EXPECT_EQ(count(QStringLiteral("FinancModeReg")), 5);
        EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM FinancModeReg WHERE Code = 'GARD'")).toString(),
                  QStringLiteral("Gardé"));
        EXPECT_EQ(value(QStringLiteral("SELECT note FROM FinancModeReg WHERE Code = 'A''B'")).toString(),
                  QStringLiteral("Note"));
        EXPECT_EQ(value(QStringLiteral("SELECT DateCreation FROM FinancModeReg WHERE Code = '3070'")).toDate(),
                  QDate::currentDate());
        EXPECT_EQ(count(QStringLiteral("SysVues")), 1);
        EXPECT_EQ(count(QStringLiteral("SysPositFiches")), 0);
    }
}

// A reorganisation run before the main window has named the link's tables.
TEST_F(ReorganiseDossierPaymentTermsTest, TheConversionNamesTheLinksTablesItself)
{
    // Undoes the names given by SetUp, so the conversion has to set them before it can find its
    // target tables.
    linkTables() = LinkTables();
    addOld("3070", 30, 0, 70);
    ReorganiseDossier(12999);
    EXPECT_EQ(lines(QStringLiteral("3070")), QStringLiteral("1:30/C/0/0/E/0;2:70/M/60/10/V/0;"));
    EXPECT_EQ(linkTables().modeReg, QStringLiteral("FinancModeReg"));
}

// Without the target table the old methods cannot be converted. The user must be told which table
// is absent, and the conversion must end there and not go on to the rights.
TEST_F(ReorganiseDossierPaymentTermsTest, ACompanyWithoutTheLinksTableIsToldAndTheConversionStops)
{
    addOld("3070", 30, 0, 70);
    base->TableDefs().Delete(QStringLiteral("FinancModeReg"));
    Messages messages;
    ReorganiseDossier(12999);
    EXPECT_TRUE(messages.any(QString::fromUtf8("La table 'FinancModeReg' du lien financier est absente du dossier : "
                                               "les modes de règlement ne peuvent pas être convertis.")))
        << messages.texts.join(QLatin1Char('|')).toStdString();
    // The message already ends with a full stop, and a second one must not be appended when it is
    // shown.
    EXPECT_FALSE(messages.any(QStringLiteral("convertis..")));
    EXPECT_EQ(count(QStringLiteral("SysDroits")), 0) << "the later steps do not run";
}

class ReorganiseDossierDueDatesTest : public OldCompanyTest {
protected:
    // As the tests pair them with the invoice's fields, numero 1 is the cash part, 2 and 3 the
    // first and second instalments, and 4 the retention. The tiers letter, C or F, leads to
    // document type FC or FF, and the euro flag to currency E instead of F.
    void addOld(const char* piece, const char* tiers, int numero, double montant, bool euro = false)
    {
        add(QStringLiteral("Echeance"),
            row({{"Piece", piece}, {"TypeTiers", tiers}, {"Numero", numero}, {"Code", "T1"}, {"Montant", montant},
                 {"CalculEuro", euro}, {"DateE", QDateTime(QDate(2001, 3, 31), QTime())}, {"Libelle", "Terme"},
                 {"typeModeR", "C"}}));
    }
    // type/numero/line: percent, manual, retention, currency
    QString dueDate(const char* type, const char* piece, int line)
    {
        // The line is the new number within the document, not the old numero. The engine ignores
        // case here, so a document is found however its code is spelt.
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM FinancEcheancier WHERE TypeDoc = '%1' AND "
                                                     "NumeroDoc = '%2' AND NLigne = %3")
                                          .arg(QLatin1String(type), QLatin1String(piece))
                                          .arg(line),
                                      dao::dbOpenSnapshot);
        if (rs->Eof())
            return QStringLiteral("none");
        return QStringLiteral("%1 %2 %3 %4")
            .arg(rs->Fields(QStringLiteral("PourcentageEcheance")).Value().toDouble())
            .arg(rs->Fields(QStringLiteral("EcheanceManuelle")).Value().toBool() ? "manual" : "auto")
            .arg(rs->Fields(QStringLiteral("FlRG")).Value().toBool() ? "RG" : "-")
            .arg(rs->Fields(QStringLiteral("CodeDevise")).Value().toString());
    }
};

TEST_F(ReorganiseDossierDueDatesTest, OldDueDatesTakeTheirShareOfTheInvoiceOnceOnly)
{
    add(QStringLiteral("Facture"), row({{"Code", "F1"}, {"Comptant", 40.0}, {"Ech1", 55.0}, {"RG", 5.0}}));
    add(QStringLiteral("FactureFour"), row({{"Code", "A0"}, {"NetAPayer", 0.0}, {"MontantEch1", 50.0}}));
    add(QStringLiteral("FactureFour"),
        // The net to pay comes from the euro net, converted first.
        row({{"Code", "A2"}, {"CalculEuro", true}, {"TotalNetEuro", 200.0}, {"MontantComptant", 1.0},
             {"MontantComptantEuro", 50.0}}));
    addOld("F1", "C", 1, 40);
    addOld("F1", "C", 2, 55);
    addOld("F1", "C", 4, 5);
    // No invoice F9 is added, so this due date has no share to look up.
    addOld("F9", "C", 2, 10, true);
    addOld("A0", "F", 2, 50);
    addOld("A2", "F", 1, 50);
    // Numero 5 matches no part of an invoice, so it is kept as a manual due date for the whole,
    // 100 percent, even though A2 exists.
    addOld("A2", "F", 5, 1);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ReorganiseDossier(12999);
        // All seven old rows are carried over, including those without a matching invoice, and the
        // second run adds none.
        EXPECT_EQ(count(QStringLiteral("FinancEcheancier")), 7);
        EXPECT_EQ(dueDate("FC", "F1", 1), QStringLiteral("40 auto - F"));
        EXPECT_EQ(dueDate("FC", "F1", 2), QStringLiteral("55 auto - F"));
        EXPECT_EQ(dueDate("FC", "F1", 3), QStringLiteral("5 auto RG F"));
        // The invoice no longer exists.
        EXPECT_EQ(dueDate("FC", "F9", 1), QStringLiteral("100 manual - E"));
        // Nothing to pay: the whole of it.
        EXPECT_EQ(dueDate("FF", "A0", 1), QStringLiteral("100 auto - F"));
        // The euro amounts replace the plain ones before the division: 50 out of 200 gives 25
        // percent. The currency is F because it follows the due date's own flag, not the
        // invoice's.
        EXPECT_EQ(dueDate("FF", "A2", 1), QStringLiteral("25 auto - F"));
        EXPECT_EQ(dueDate("FF", "A2", 2), QStringLiteral("100 manual - F"));
    }
    auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = 'F1' AND NLigne = 3"),
                                  dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(QStringLiteral("CodeTiers")).Value().toString(), QStringLiteral("T1"));
    EXPECT_EQ(rs->Fields(QStringLiteral("MontantEcheance")).Value().toDouble(), 5.0);
    EXPECT_EQ(rs->Fields(QStringLiteral("DateEcheance")).Value().toDate(), QDate(2001, 3, 31));
    EXPECT_EQ(rs->Fields(QStringLiteral("Ech_NumeroEcheance")).Value().toInt(), 4);
    // Null in the old row: the type's default.
    EXPECT_FALSE(rs->Fields(QStringLiteral("Ech_MontantRegle")).Value().isNull());
    EXPECT_EQ(rs->Fields(QStringLiteral("Ech_MontantRegle")).Value().toDouble(), 0.0);
}

TEST_F(ReorganiseDossierDueDatesTest, ADocumentSpeltInTwoCasesIsNumberedAsOne)
{
    addOld("F4", "C", 1, 10);
    addOld("F4", "C", 2, 20);
    addOld("f4", "C", 3, 30);
    addOld("F4", "C", 4, 40);

    ReorganiseDossier(12999);
    EXPECT_EQ(count(QStringLiteral("FinancEcheancier")), 4);
    for (int line = 1; line <= 4; ++line)
        EXPECT_NE(dueDate("FC", "F4", line), QStringLiteral("none")) << line;
}

// Null and zero differ here. The cash share was never filled in, so that due date gets 100
// percent, while a second instalment stored as 0 stays at 0. All three remain automatic because
// the invoice exists.
TEST_F(ReorganiseDossierDueDatesTest, ANullShareOfTheInvoiceLeavesTheWholeOfIt)
{
    add(QStringLiteral("Facture"), row({{"Code", "F3"}, {"Ech1", 30.0}, {"Ech2", 0.0}}));
    addOld("F3", "C", 1, 10);
    addOld("F3", "C", 2, 30);
    addOld("F3", "C", 3, 0);

    ReorganiseDossier(12999);
    EXPECT_EQ(dueDate("FC", "F3", 1), QStringLiteral("100 auto - F"));
    EXPECT_EQ(dueDate("FC", "F3", 2), QStringLiteral("30 auto - F"));
    EXPECT_EQ(dueDate("FC", "F3", 3), QStringLiteral("0 auto - F"));
}

} // namespace
