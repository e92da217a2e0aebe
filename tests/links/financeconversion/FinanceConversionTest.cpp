/*
 * Builds a small company database and a finance dossier on disk, runs Convertit from one to the
 * other, and compares the rows and counts that come out with values worked out by hand. The
 * fixture seeds ordinary rows next to rows that must be skipped, so the expected numbers in the
 * tests all depend on the data in SetUp. Reading goes through one helper that turns a query into
 * text lines. The tests cover a full run, reading the result back through the finance classes, a
 * repeated run, a run broken off halfway, a dossier that cannot be opened, and the wording of the
 * final report.
 */
#include "links/financeconversion/FinanceConversion.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/finance/FinanceDossierStore.h"
#include "platform/finance/FinanceDueDates.h"
#include "platform/finance/FinancePayments.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace financeconversion;

namespace {

// One flag for each of the four kinds of record, all switched on, so a run goes through the
// journals, due dates, payments and links.
const std::array<bool, 4> kAll{true, true, true, true};

class FinanceConversionTest : public ::testing::Test {
protected:
    // Seeds twelve transferable rows: 2 journals, 4 due dates, 2 payments and 4 links. Adding or
    // removing one changes the counts expected further down, including the total of 12 asked of
    // CompteElements.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Must come before openDossier below, which takes only a name and finds its file through
        // this folder.
        finance::setDossiersFolder(dir.filePath(QStringLiteral("finance")));
        societe = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        const schema::DatabaseDecl company = schema::companyDatabase();
        // The tables are built from the company's own schema declaration, so the inserts use its
        // real columns. The two SysTransFin tables are the work tables that the conversion fills
        // and must leave empty.
        for (const char* name : {"DefSte", "Client", "Facture", "FinancEcheancier", "Journaux", "Reglement",
                                 "EcheanceReglement", "SysTransFinEch", "SysTransFinRgl"})
            schema::createTable(*societe, *company.table(QString::fromLatin1(name)));
        exec(*societe, "INSERT INTO DefSte (RS, ValeurEuro) VALUES ('Martin', 6.55957)");
        exec(*societe, "INSERT INTO Client (Code, Compte) VALUES ('DUPONT', '411DUPONT')");
        // The only invoice. Rows that name F0002 have nothing to attach to, which is what makes
        // its due date and its link count as not transferred.
        exec(*societe, "INSERT INTO Facture (Code, CodeClient, [Date], CalculEuro) VALUES ('F0001', 'DUPONT', #03/10/2026#, True)");
        exec(*societe, "INSERT INTO Journaux (Code, Libelle) VALUES ('BQ1', 'Banque 1')");
        // The empty label is deliberate: the transferred journal is expected to be named "Journal
        // à définir" instead.
        exec(*societe, "INSERT INTO Journaux (Code, Libelle) VALUES ('BQ2', '')");
        // Paid 110 on a due date of 100: a surplus of 10 for its links.
        echeance(1, 1, 100, 110);
        echeance(2, 2, 50, 0);
        echeance(3, 1, 30, 0); // the number of line 1 again
        // Written out because the helper always uses invoice F0001.
        exec(*societe, "INSERT INTO FinancEcheancier (TypeDoc, NumeroDoc, CodeTiers, NLigne, MontantEcheance, "
                       "CodeDevise) VALUES ('FC', 'F0002', 'DUPONT', 1, 20, 'E')");
        // A gap of 5 kept on the first payment.
        reglement(1, 60, 5);
        // Without a gap, so its link keeps its amount of 50 on the payment side, while payment 1
        // loses 5 on its first link.
        reglement(2, 60, 0);
        lien("F0001", 1, 1, 60, 60);
        lien("F0001", 1, 2, 50, 50);
        lien("F0002", 1, 2, 20, 20);  // its due date is not transferred
        lien("F0001", 2, 99, 10, 10); // no such payment

        dossier = finance::openDossier(QStringLiteral("FIN1"));
        // Records of another application: the new numbers follow them.
        exec(*dossier, "INSERT INTO Echeance (NumEch, ProvApp, ProvFic, TypeTiers, RefDoc, Numero) "
                       "VALUES (7, 'X', 'F', 'C', 'F0001', 1)");
        exec(*dossier, "INSERT INTO Reglement (NumRgl, ProvApp) VALUES (3, 'X')");
    }
    // Both databases are closed before the folder setting is cleared and before the temporary
    // directory is removed with the fixture.
    void TearDown() override
    {
        dossier.reset();
        societe.reset();
        finance::setDossiersFolder({});
    }

    static void exec(dao::Database& db, const char* sql) { db.Execute(QString::fromUtf8(sql)); }
    // The line and the due date number are separate arguments, so that two lines can carry the
    // same number. The invoice, customer and date are fixed.
    void echeance(int ligne, int numero, double montant, double regle)
    {
        societe->Execute(QStringLiteral("INSERT INTO FinancEcheancier (TypeDoc, NumeroDoc, CodeTiers, NLigne, "
                                        "Ech_NumeroEcheance, MontantEcheance, Ech_MontantRegle, CodeDevise, "
                                        "DateEcheance) VALUES ('FC', 'F0001', 'DUPONT', %1, %2, %3, %4, 'E', "
                                        "#04/10/2026#)")
                             .arg(ligne)
                             .arg(numero)
                             .arg(montant)
                             .arg(regle));
    }
    // The number fills %1 in two places, as the payment number and as the day in April, so it has
    // to stay between 1 and 30.
    void reglement(int numero, double montant, double ecart)
    {
        societe->Execute(QStringLiteral("INSERT INTO Reglement (Numero, TypeRgl, TypeTiers, Piece, Code, ModeR, "
                                        "DateR, CalculEuro, MontantEuro, Ecart) VALUES (%1, 'F', 'C', 'F0001', "
                                        "'DUPONT', 'C', #04/%1/2026#, True, %2, %3)")
                             .arg(numero)
                             .arg(montant)
                             .arg(ecart));
    }
    // A link carries two amounts, one for the due date and one for the payment. They start equal
    // here and can differ after the transfer, because the surplus is taken from the first and the
    // gap from the second.
    void lien(const char* piece, int ech, int rgl, double montantEch, double montantRgl)
    {
        societe->Execute(QStringLiteral("INSERT INTO EcheanceReglement (TypeTiers, Piece, NumeroEcheance, "
                                        "NumeroReglement, MontantEchEuro, MontantRglEuro) VALUES ('C', '%1', %2, "
                                        "%3, %4, %5)")
                             .arg(QLatin1String(piece))
                             .arg(ech)
                             .arg(rgl)
                             .arg(montantEch)
                             .arg(montantRgl));
    }
    // Gives one string per row with the fields joined by a space, in the order of the SELECT. A
    // query without rows gives an empty list, and queries returning several rows need an ORDER BY
    // for the comparison to be stable.
    QStringList rows(dao::Database& db, const QString& sql)
    {
        QStringList out;
        for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); !rs->Eof(); rs->MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                fields << rs->Fields(i).Value().toString();
            out << fields.join(QLatin1Char(' '));
        }
        return out;
    }
    // Flattens the four dossier tables into one list so that two states can be compared with a
    // single equality. There is no filter on ProvApp, so a change to the other application's
    // records would show as well.
    QStringList dossierState()
    {
        return rows(*dossier, QStringLiteral("SELECT Code, Nom FROM Journaux ORDER BY Code"))
               + rows(*dossier, QStringLiteral("SELECT NumEch, RefDoc, Numero, Compte, MontantDev, MontantRglDev "
                                               "FROM Echeance ORDER BY NumEch"))
               + rows(*dossier, QStringLiteral("SELECT NumRgl, RefDoc, ProvFic, CodeDevise, MontantDev "
                                               "FROM Reglement ORDER BY NumRgl"))
               + rows(*dossier, QStringLiteral("SELECT NumEch, NumRgl, MontantEch, MontantRgl FROM Lien "
                                               "ORDER BY NumEch, NumRgl"));
    }

    // Declared before the databases, so it is destroyed after them and the files are closed when
    // the directory goes.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> societe;
    std::unique_ptr<dao::Database> dossier;
};

} // namespace

// Follows the seeded rows through one complete run. Numbers continue after the highest already in
// the dossier: due dates after 7 become 8 and 9, payments after 3 become 4 and 5.
TEST_F(FinanceConversionTest, RenumbersDueDatesAndPaymentsAndAbsorbsEachSurplusAndGapOnce)
{
    MessageRecorder messages;
    const Resultat r = Convertit(*societe, *dossier, kAll);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_FALSE(r.interrompu);
    EXPECT_EQ(rows(*dossier, "SELECT Code, Nom FROM Journaux ORDER BY Code"),
              QStringList({"BQ1 Banque 1", "BQ2 Journal à définir"}));
    EXPECT_EQ(rows(*dossier, "SELECT NumEch, RefDoc, Numero, Compte, MontantDev, MontantRglDev FROM Echeance "
                             "WHERE ProvApp = 'E' ORDER BY NumEch"),
              QStringList({"8 F0001 1 411DUPONT 100 100", "9 F0001 2 411DUPONT 50 0"}))
        << "the paid amount is lowered to the due amount";
    EXPECT_EQ(rows(*dossier, "SELECT NumRgl, ProvFic, CodeDevise, MontantDev FROM Reglement WHERE ProvApp = 'E' "
                             "ORDER BY NumRgl"),
              QStringList({"4 F E 60", "5 F E 60"}));
    // The surplus of 10 comes off the first link of due date 8 only; the gap
    // of 5 off the first link of payment 4.
    EXPECT_EQ(rows(*dossier, "SELECT NumEch, NumRgl, MontantEch, MontantRgl FROM Lien ORDER BY NumEch, NumRgl"),
              QStringList({"8 4 50 55", "8 5 50 50"}));

    EXPECT_EQ(r.lignes[Journaux].copies, 2);
    // The four due dates are all accounted for: 2 copied, 1 duplicate and 1 without an invoice.
    // The four links split the same way into 2, 1 and 1.
    EXPECT_EQ(r.lignes[Echeances].copies, 2);
    EXPECT_EQ(r.lignes[Echeances].doubles, 1) << "a number given twice";
    EXPECT_EQ(r.lignes[Echeances].sansPiece, 1);
    EXPECT_EQ(r.lignes[Reglements].copies, 2);
    EXPECT_EQ(r.lignes[Liens].copies, 2);
    EXPECT_EQ(r.lignes[Liens].sansEcheance, 1);
    EXPECT_EQ(r.lignes[Liens].sansReglement, 1);
    // The run also writes to the company, marking the invoice as having its due dates in the
    // dossier.
    EXPECT_EQ(rows(*societe, "SELECT EcheanceCreeDansFinanc FROM Facture"), QStringList({"true"}));
    EXPECT_TRUE(rows(*societe, "SELECT * FROM SysTransFinEch").isEmpty()) << "the work tables are emptied";
    // Each heading is the sum of the reasons listed under it, and kinds with nothing left out,
    // here journals and payments, get no heading.
    EXPECT_EQ(RapportConversion(r),
              "i#La conversion est terminée.@@2 échéance(s) non transférée(s) :@  . 1 échéance(s) en double"
              "@  . 1 échéance(s) issue(s) de factures inexistantes@@2 lien(s) non transféré(s) :"
              "@  . 1 lien(s) issu(s) d'échéances inexistantes@  . 1 lien(s) issu(s) de règlements inexistants");
}

// Once transferred, the company's former payments and due dates are the
// ones the finance link reads: a customer's payments add up with them, and
// a paid due date binds its invoice.
TEST_F(FinanceConversionTest, TheLinkReadsTheTransferredPaymentsAndDueDates)
{
    Convertit(*societe, *dossier, kAll);
    const QString application = QStringLiteral("Velmarot Pradellonier");
    finance::ClsReg reg(QStringLiteral("FIN1"));
    double paye = 0;
    int lus = 0;
    // Each call to litsuivant receives the number of the payment just read and moves on from
    // there. The two payments of 60 make the 120 checked below.
    for (bool lu = reg.LitFirst(application, QStringLiteral("C"), QStringLiteral("DUPONT")); lu;
         lu = reg.litsuivant(application, QStringLiteral("C"), QStringLiteral("DUPONT"), qlonglong(reg.vNumRgl))) {
        paye += reg.VMtDev;
        ++lus;
        EXPECT_EQ(reg.vRefDoc, QStringLiteral("F0001"));
    }
    EXPECT_EQ(lus, 2) << "the other application's payment is not this program's";
    EXPECT_DOUBLE_EQ(paye, 120);

    finance::ClsEch ech(QStringLiteral("FIN1"));
    // Asserted, because the checks that follow and the rewrite work on the fields loaded here.
    ASSERT_TRUE(ech.Lit(application, QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("F0001"), 1));
    EXPECT_DOUBLE_EQ(ech.VMtDev, 100);
    EXPECT_EQ(ech.vCompte, QStringLiteral("411DUPONT"));
    // Due date 1 has payments linked to it, so the invoice's due dates may no longer be changed.
    EXPECT_FALSE(ech.IsEcheancesModifiables(application, QStringLiteral("F"), QStringLiteral("C"),
                                            QStringLiteral("F0001")));
    // Written again by the invoice, the due date keeps its number and links.
    ech.VMtDev = 90;
    ASSERT_TRUE(ech.Ecrit()) << ech.MesErreur.toStdString();
    EXPECT_EQ(rows(*dossier, "SELECT NumEch, MontantDev FROM Echeance WHERE ProvApp = 'E' AND Numero = 1"),
              QStringList({"8 90"}));
    EXPECT_EQ(rows(*dossier, "SELECT Count(*) FROM Lien WHERE NumEch = 8"), QStringList({"2"}));
}

// Running twice must be harmless: the second run recognises what the first one wrote and creates
// no new numbers.
TEST_F(FinanceConversionTest, ASecondRunAddsNothingAndFindsEveryRecordAgain)
{
    Convertit(*societe, *dossier, kAll);
    const QStringList before = dossierState();
    const Resultat r = Convertit(*societe, *dossier, kAll);
    EXPECT_EQ(dossierState(), before);
    for (int ligne = 0; ligne < 4; ++ligne)
        EXPECT_EQ(r.lignes[size_t(ligne)].copies, 0) << ligne;
    EXPECT_EQ(r.lignes[Journaux].existants, 2);
    EXPECT_EQ(r.lignes[Echeances].existants, 3) << "the duplicate is found as the due date it repeats";
    EXPECT_EQ(r.lignes[Reglements].existants, 2);
    EXPECT_EQ(r.lignes[Liens].existants, 2);
}

// The error is thrown from the progress callback at the second payment, when one has already been
// handled. Convertit does not let it escape: it reports the error in a message and returns a
// result marked as interrupted.
TEST_F(FinanceConversionTest, AFailureHalfwayThroughATableLeavesThatTableAsBefore)
{
    MessageRecorder messages;
    // Taken before the run, it holds the other application's payment 3, which must survive the
    // rollback.
    const QStringList reglements = rows(*dossier, "SELECT NumRgl FROM Reglement");
    const Resultat r = Convertit(*societe, *dossier, kAll, [](int ligne, int fait) {
        if (ligne == Reglements && fait == 2)
            throw runtime::RuntimeError(3051, QStringLiteral("Disque plein"));
        return true;
    });
    EXPECT_TRUE(r.interrompu);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Disque plein"))) << messages.texts[0].toStdString();
    EXPECT_EQ(rows(*dossier, "SELECT NumRgl FROM Reglement"), reglements) << "the first payment went back";
    EXPECT_EQ(rows(*dossier, "SELECT Count(*) FROM Echeance WHERE ProvApp = 'E'"), QStringList({"2"}))
        << "the tables before it stay transferred";
    EXPECT_TRUE(rows(*dossier, "SELECT * FROM Lien").isEmpty()) << "nothing after it runs";
    // The work table is emptied on the failure path too, so nothing is left over for a later run.
    EXPECT_TRUE(rows(*societe, "SELECT * FROM SysTransFinRgl").isEmpty());
    // An interrupted run gives this sentence alone, without the counts of rows already left out.
    EXPECT_EQ(RapportConversion(r), "i#La conversion a été interrompue.");
}

// The folder "absent" is never created, so the opening fails: the caller gets a null pointer and
// the user one message naming the file.
TEST_F(FinanceConversionTest, ADossierThatCannotBeOpenedSaysWhy)
{
    MessageRecorder messages;
    EXPECT_EQ(OuvreDossierConversion(dir.filePath(QStringLiteral("absent/FIN9.fin"))), nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Impossible d'ouvrir le dossier Financier présent dans")));
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("FIN9.fin.")));
    EXPECT_EQ(messages.titles[0], "Dossier Financier");
    EXPECT_EQ(CompteElements(*societe, kAll), 12) << "the company's tables are untouched";
}

// Needs no database, since the result is filled in by hand. Counts not set here must start at
// zero, or the first case would list more than its opening sentence.
TEST(FinanceConversionReportTest, JournalsAreCountedInWordsOfTheirNumber)
{
    struct Case {
        int existants;
        int doubles;
        const char* texte;
    };
    // Heading and lines agree in number separately: with 2 existing and 1 duplicate, the heading
    // is plural for 3, the first line plural and the second singular. A reason with a count of
    // zero has no line.
    const Case cases[] = {
        {0, 0, "i#La conversion est terminée."},
        {1, 0, "i#La conversion est terminée.@@1 journal non transféré :@  . 1 journal déjà existant"},
        {2, 1, "i#La conversion est terminée.@@3 journaux non transférés :@  . 2 journaux déjà existants"
               "@  . 1 journal en double"},
    };
    for (const Case& c : cases) {
        Resultat r;
        r.lignes[Journaux].existants = c.existants;
        r.lignes[Journaux].doubles = c.doubles;
        EXPECT_EQ(RapportConversion(r), QString::fromUtf8(c.texte));
    }
}
