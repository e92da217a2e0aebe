/*
 * Drives the transfer writer directly, without a company, and checks the bytes it puts into the
 * accounting files. A transfer follows a set order of calls: initialise, choose the layout, open
 * the file, then the journal. For each piece the balance is reset, the fields are set before each
 * record is written, and the piece is validated; the journal's balance is checked last. The tests
 * take this path through several fixed-width layouts and through refused amounts, unbalanced
 * journals and unusable folders, then check the text and amount helpers on their own.
 */
#include "links/transfer/TransferText.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"

#include "core/settings/Parametres.h"
#include "platform/files/Paths.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace accountingtransfer;

namespace {

struct Shown {
    QString journal, piece, account, label;
    double amount;
    bool isDebit, isEuro;
};

// Keeps every value the writer shows except the date.
class RecordingView : public TransferView {
public:
    void TransAff(const QString& journal, const QString& piece, const QDate&, const QString& account,
                  const QString& label, double amount, bool isDebit, bool isEuro) override
    {
        rows.push_back({journal, piece, account, label, amount, isDebit, isEuro});
    }
    std::vector<Shown> rows;
};

class TransferWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        files::setDriveFolder(QLatin1Char('C'), dir.path());
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        writer.setView(&view);
    }
    void TearDown() override
    {
        // Both settings outlive the fixture, so they are cleared before the temporary folder is
        // deleted along with it.
        files::setDriveFolder(QLatin1Char('C'), QString());
        setSharedSettingsPath(QString());
    }
    QByteArray read(const QString& relative) const
    {
        QFile f(dir.filePath(relative));
        // A file that cannot be opened reads as empty, so a missing one shows up as a failed size
        // check.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void mkdir(const QString& relative) const { ASSERT_TRUE(QDir(dir.path()).mkpath(relative)); }

    // One piece of the fixture invoice: customer debit, revenue credit.
    void piece(const QString& code, double amount, int decimals = 2, const QVariant& currency = QVariant(),
               const QVariant& rate = QVariant())
    {
        writer.RazSoldePiece(0);
        // Fills the fields of one record, and is called again before the next. 1 is the piece, 2
        // the account, 3 the date, 5 and 14 take the label, 12 is the currency, 13 the rate, and
        // 15 is 1 on the first record of the piece.
        const auto fields = [&](const char* account, int first) {
            writer.FixeChampTransfert(1, code);
            writer.FixeChampTransfert(2, QString::fromLatin1(account));
            writer.FixeChampTransfert(3, QDate(2026, 3, 7));
            writer.FixeChampTransfert(5, QStringLiteral("Facture ") + code + QStringLiteral(" Bénard"));
            writer.FixeChampTransfert(14, QStringLiteral("Facture ") + code + QStringLiteral(" Bénard"));
            writer.FixeChampTransfert(12, currency);
            writer.FixeChampTransfert(13, rate);
            writer.FixeChampTransfert(15, first);
        };
        fields("411000000", 1);
        writer.EcritLigneTransfert(decimals, 0, true, amount, QStringLiteral("Bénard"), false);
        fields("706", 0);
        writer.EcritLigneTransfert(decimals, 0, false, amount, QStringLiteral("Vente"), false);
        // Closes the piece opened by RazSoldePiece. The 0 is the journal index also given to
        // OuvreJournalTransfert, so the journal must be open by then.
        writer.ValidePiece(0);
    }

    QTemporaryDir dir;
    TransferWriter writer;
    RecordingView view;
};

TEST_F(TransferWriterTest, BrRecordsGoToTheCompanySubFolderAndASecondRunAppends)
{
    mkdir(QStringLiteral("COMPTA/SOC1"));
    // InitialiseTransfert starts the line count again, so it is 2 after each run, but it leaves
    // the BR file in place, which ends up with 4 records.
    for (int run = 0; run < 2; ++run) {
        writer.InitialiseTransfert(3, QStringLiteral("C:\\COMPTA\\"));
        const int layout = writer.TypeFichierTransfert(3, QStringLiteral("VT"));
        ASSERT_EQ(layout, LayoutBr);
        ASSERT_TRUE(writer.OuvreFichierTransfert(layout, QStringLiteral("C:\\COMPTA\\"), QStringLiteral("SOC1"), 2));
        ASSERT_TRUE(writer.OuvreJournalTransfert(0, QStringLiteral("VT")));
        piece(run == 0 ? QStringLiteral("F0001") : QStringLiteral("F0002"), 1234.5);
        EXPECT_TRUE(writer.ControleEquilibreJournal(0));
        EXPECT_EQ(writer.NombreLignesTransfert(), 2);
    }
    const QByteArray bytes = read(QStringLiteral("COMPTA/SOC1/BR_VT.DAT"));
    ASSERT_EQ(bytes.size(), 4 * 690);
    const QByteArray first = bytes.left(690);
    // A BR record has the piece in its first 8 bytes, the account from 8, the date as ddmmyy from
    // 17, the label from 25, the debit from 55 and the credit from 70. The side that does not
    // apply is blank rather than zero.
    EXPECT_EQ(first.mid(0, 8), "F0001   ");
    EXPECT_EQ(first.mid(8, 9), "411000000");
    EXPECT_EQ(first.mid(17, 6), "070326");
    EXPECT_EQ(first.mid(23, 2), "  ");
    // The escape \xe9 stops before the n, which is no hexadecimal digit, so the literal holds one
    // byte E9 followed by "nard".
    EXPECT_EQ(first.mid(25, 30), QByteArray("Facture F0001 B\xe9nard").leftJustified(30, ' '))
        << "é is one Windows-1252 byte";
    EXPECT_EQ(first.mid(55, 15), "000000001234.50");
    EXPECT_EQ(first.mid(70, 15), QByteArray(15, ' '));
    EXPECT_EQ(first.mid(688, 2), "\r\n");
    const QByteArray second = bytes.mid(690, 690);
    EXPECT_EQ(second.mid(8, 9), "706000000") << "accounts are padded with 0";
    EXPECT_EQ(second.mid(55, 15), QByteArray(15, ' '));
    EXPECT_EQ(second.mid(70, 15), "000000001234.50");
    EXPECT_EQ(bytes.mid(2 * 690, 8), "F0002   ") << "the second run comes after the first";

    // The view is not cleared between the runs, so it holds the 2 records of each.
    ASSERT_EQ(view.rows.size(), 4u);
    EXPECT_EQ(view.rows[0].account, "411000000");
    EXPECT_TRUE(view.rows[0].isDebit);
    EXPECT_FALSE(view.rows[1].isDebit);
    EXPECT_DOUBLE_EQ(view.rows[1].amount, 1234.5);
}

TEST_F(TransferWriterTest, EcrRecordsCarryTheCurrencyAndRate)
{
    mkdir(QStringLiteral("COMPTA"));
    writer.InitialiseTransfert(5, QStringLiteral("C:\\COMPTA\\"));
    ASSERT_EQ(writer.TypeFichierTransfert(5, QStringLiteral("VT")), LayoutEcr);
    // The folder comes without its final separator and the journal with a trailing space; the file
    // must still be ECRVT.DAT inside COMPTA.
    ASSERT_TRUE(writer.OuvreFichierTransfert(LayoutEcr, QStringLiteral("C:\\COMPTA"), QString(), 2));
    ASSERT_TRUE(writer.OuvreJournalTransfert(0, QStringLiteral("VT ")));
    piece(QStringLiteral("F0001"), 100, 2, QStringLiteral("F"), 1);
    piece(QStringLiteral("F0002"), 100, 2, QStringLiteral("E"), 6.55957);
    EXPECT_TRUE(writer.ControleEquilibreJournal(0));
    const QByteArray bytes = read(QStringLiteral("COMPTA/ECRVT.DAT"));
    ASSERT_EQ(bytes.size(), 4 * 922);
    const QByteArray franc = bytes.left(922);
    // Each piece takes two records, so the euro piece starts at the third.
    const QByteArray euro = bytes.mid(2 * 922, 922);
    EXPECT_EQ(franc.mid(23, 60).trimmed(), "Facture F0001 B\xe9nard");
    // Amounts have a decimal point and leading zeros, whereas the rate further on has a decimal
    // comma and is padded with spaces on the right.
    EXPECT_EQ(franc.mid(83, 20), "00000000000000100.00");
    EXPECT_EQ(franc.mid(783, 8), "F       ");
    EXPECT_EQ(franc.mid(791, 20), QByteArray("1").leftJustified(20, ' '));
    EXPECT_EQ(franc.mid(871, 1), "1") << "first record of the piece";
    // The flag follows field 15, so the second record of the piece has 0.
    EXPECT_EQ(bytes.mid(922 + 871, 1), "0");
    EXPECT_EQ(euro.mid(783, 8), "E       ");
    EXPECT_EQ(euro.mid(791, 20), QByteArray("6,55957").leftJustified(20, ' '));
    EXPECT_EQ(euro.mid(811, 60).trimmed(), "Facture F0002 B\xe9nard");
    EXPECT_EQ(euro.mid(920, 2), "\r\n");
}

TEST_F(TransferWriterTest, AnAsiwAmountThatDoesNotFitRefusesThePieceAndLeavesTheFileAsItWas)
{
    mkdir(QStringLiteral("COMPTA"));
    writer.InitialiseTransfert(1, QStringLiteral("C:\\COMPTA\\"));
    ASSERT_EQ(writer.TypeFichierTransfert(1, QStringLiteral("5")), LayoutAsiw);
    ASSERT_TRUE(writer.OuvreFichierTransfert(LayoutAsiw, QStringLiteral("C:\\COMPTA\\"), QStringLiteral("12"), 2));
    ASSERT_TRUE(writer.OuvreJournalTransfert(0, QStringLiteral("5")));
    // The name joins the journal, on two digits, and the company number: 5 and 12 give
    // ASIW0512.DAT.
    EXPECT_TRUE(writer.journalFile(0).endsWith(QLatin1String("ASIW0512.DAT")));
    // 9999999.99 takes exactly the 10 characters of the amount field, so it is the largest amount
    // with two decimals that fits.
    piece(QStringLiteral("F0001"), 9999999.99);
    const QByteArray before = read(QStringLiteral("COMPTA/ASIW0512.DAT"));
    ASSERT_EQ(before.size(), 2 * 353);
    EXPECT_EQ(before.mid(51, 10), "9999999.99");
    EXPECT_EQ(before.mid(351, 2), "\r\n");

    MessageRecorder messages;
    // The calls are spelled out because piece() ignores their results. The debit of 10 is
    // accepted; 12345678.90 needs 11 characters and is refused, after which ValidePiece refuses
    // the piece as a whole.
    writer.RazSoldePiece(0);
    writer.FixeChampTransfert(1, QStringLiteral("F0002"));
    writer.FixeChampTransfert(2, QStringLiteral("411000000"));
    writer.FixeChampTransfert(5, QStringLiteral("Facture F0002 Bénard"));
    EXPECT_TRUE(writer.EcritLigneTransfert(2, 0, true, 10, QStringLiteral("Bénard"), false));
    writer.FixeChampTransfert(1, QStringLiteral("F0002"));
    writer.FixeChampTransfert(2, QStringLiteral("706000000"));
    writer.FixeChampTransfert(5, QStringLiteral("Facture F0002 Bénard"));
    EXPECT_FALSE(writer.EcritLigneTransfert(2, 0, false, 12345678.90, QStringLiteral("Vente"), false));
    EXPECT_FALSE(writer.ValidePiece(0));
    // The record and the validation both fail, but the user gets a single message for the piece.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QLatin1String("F0002")));
    EXPECT_TRUE(messages.texts[0].contains(QLatin1String("12 345 678,90")));
    EXPECT_EQ(messages.titles[0], "Transfert comptable");

    piece(QStringLiteral("F0003"), 5);
    EXPECT_TRUE(writer.ControleEquilibreJournal(0)) << "the refused piece left no half in the balance";
    const QByteArray after = read(QStringLiteral("COMPTA/ASIW0512.DAT"));
    // The accepted debit of 10 must not stay behind: the earlier bytes are unchanged and F0003
    // follows them directly.
    EXPECT_EQ(after.left(before.size()), before);
    ASSERT_EQ(after.size(), 4 * 353);
    EXPECT_EQ(after.mid(2 * 353, 8), "F0003   ") << "a later piece is written";
    // Two records each for F0001 and F0003; those of the refused piece are not counted.
    EXPECT_EQ(writer.NombreLignesTransfert(), 4);
}

TEST_F(TransferWriterTest, SatelitRecordsAccountsAndAFreshFileEachTransfer)
{
    mkdir(QStringLiteral("SAT"));
    QFile old(dir.filePath(QStringLiteral("SAT/ECRITURE.WIN")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("left over from the last transfer");
    old.close();

    // An existing Satelit file is moved aside, not appended to, and keptFile() gives its new name
    // in the same folder.
    writer.InitialiseTransfert(4, QStringLiteral("C:\\SAT"));
    EXPECT_FALSE(QFile::exists(old.fileName()));
    EXPECT_EQ(QFileInfo(writer.keptFile()).absolutePath(), QFileInfo(old.fileName()).absolutePath());
    EXPECT_EQ(read(QStringLiteral("SAT/") + QFileInfo(writer.keptFile()).fileName()),
              "left over from the last transfer");
    ASSERT_EQ(writer.TypeFichierTransfert(4, QStringLiteral("VT")), LayoutSatelit);
    ASSERT_TRUE(writer.OuvreFichierTransfert(LayoutSatelit, QStringLiteral("C:\\SAT"), QString(), 4));
    ASSERT_TRUE(writer.OuvreJournalTransfert(0, QStringLiteral("VT")));
    writer.RazSoldePiece(0);
    const struct {
        const char* account;
        bool debit;
    } records[] = {{"411000000", true}, {"70600000X", false}, {"401000000", false}, {"411000000", true}};
    // Two debits and two credits of 1234.50 balance at 2469.00. 411000000 comes twice, so the
    // entries name three accounts and the file has 4 + 3 = 7 records.
    for (const auto& r : records) {
        writer.FixeChampTransfert(1, QStringLiteral("FA000123"));
        writer.FixeChampTransfert(2, QString::fromLatin1(r.account));
        writer.FixeChampTransfert(3, QDate(2026, 3, 7));
        writer.FixeChampTransfert(5, QStringLiteral("Facture FA000123 Bénard"));
        // The first three characters of the account are passed as its name and come back as the
        // label of the account record, "411 " below.
        writer.EcritLigneTransfert(2, 0, r.debit, 1234.5, QString::fromLatin1(r.account).left(3), false);
    }
    writer.ValidePiece(0);
    EXPECT_TRUE(writer.ControleEquilibreJournal(0));
    writer.TermineTransfert();

    const QByteArray bytes = read(QStringLiteral("SAT/ECRITURE.WIN"));
    ASSERT_EQ(bytes.size(), 7 * 145) << "four entries, then one record per account";
    const QByteArray entry = bytes.left(145);
    // In a 145-byte entry the sequence number is at 19, the account at 33, the debit at 40, the
    // credit at 54 and the label at 68. The last five characters of the piece are at 102, so
    // FA000123 gives 00123.
    EXPECT_EQ(entry.left(40), "VT|07032026|     1|     1|     7|900000|");
    EXPECT_EQ(entry.mid(40, 28), "      1234,50|         0,00|");
    EXPECT_EQ(entry.mid(68, 31), QByteArray("Facture FA000123 B\xe9nard").leftJustified(30, ' ') + "|");
    EXPECT_EQ(entry.mid(99, 44), "  |00123|    |        |0| | |          0|  |");
    EXPECT_EQ(entry.right(2), "\r\n");
    EXPECT_EQ(bytes.mid(145 + 33, 6), "706000");
    EXPECT_EQ(bytes.mid(145 + 40, 28), "         0,00|      1234,50|");
    EXPECT_EQ(bytes.mid(2 * 145 + 33, 6), "000000");
    EXPECT_EQ(bytes.mid(3 * 145 + 19, 6), "     4") << "the sequence runs over the transfer";

    // The account records follow the four entries. They have 1e where an entry has its journal,
    // amounts of zero, and a sequence of their own that starts again at 1, so the third has 3.
    const QByteArray accounts = bytes.mid(4 * 145);
    EXPECT_EQ(accounts.left(40), "1e|07032026|     1|     1|     7|900000|");
    EXPECT_EQ(accounts.mid(40, 28), "         0,00|         0,00|");
    EXPECT_EQ(accounts.mid(68, 4), "411 ");
    EXPECT_EQ(accounts.mid(99, 44), "  |     |    |        | | | |          0|  |");
    EXPECT_EQ(accounts.mid(2 * 145 + 19, 13), "     3|     7");

    // This transfer finds the file just written, which must be kept byte for byte under another
    // name.
    writer.InitialiseTransfert(4, QStringLiteral("C:\\SAT"));
    EXPECT_FALSE(QFile::exists(old.fileName())) << "each transfer starts the file afresh";
    EXPECT_EQ(read(QStringLiteral("SAT/") + QFileInfo(writer.keptFile()).fileName()), bytes);
}

TEST_F(TransferWriterTest, AKeptFileTakesAFreeDatedName)
{
    mkdir(QStringLiteral("SAT"));
    const QString file = dir.filePath(QStringLiteral("SAT/ECRITURE.WIN"));
    const QDateTime when(QDate(2026, 3, 7), QTime(14, 5, 9));
    const QStringList expected = {"ECRITURE-20260307-140509.WIN", "ECRITURE-20260307-140509-2.WIN",
                                  "ECRITURE-20260307-140509-3.WIN"};
    // Creating the file takes the name, so the next call for the same second has to move on to the
    // suffix -2 and then -3.
    for (const QString& name : expected) {
        const QString kept = nomFichierConserve(file, when);
        EXPECT_EQ(kept, dir.filePath(QStringLiteral("SAT/") + name));
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
}

// A difference of 100 - 99.99 = 0.01 is reported, while 100.004 - 100 = 0.004 stays under one cent
// and passes.
TEST_F(TransferWriterTest, AJournalIsUnbalancedFromOneCent)
{
    mkdir(QStringLiteral("COMPTA"));
    const struct {
        double credit;
        bool balanced;
    } cases[] = {{100.00, true}, {99.99, false}, {100.004, true}};
    for (const auto& c : cases) {
        MessageRecorder messages;
        writer.InitialiseTransfert(3, QStringLiteral("C:\\COMPTA\\"));
        writer.OuvreFichierTransfert(LayoutBr, QStringLiteral("C:\\COMPTA\\"), QString(), 3);
        ASSERT_TRUE(writer.OuvreJournalTransfert(0, QStringLiteral("AC")));
        writer.RazSoldePiece(0);
        writer.FixeChampTransfert(2, QStringLiteral("401"));
        // Three decimals let the written amount keep the 0.004 of the last case, which two would
        // round away.
        writer.EcritLigneTransfert(3, 0, true, 100, QString(), false);
        writer.FixeChampTransfert(2, QStringLiteral("601"));
        writer.EcritLigneTransfert(3, 0, false, c.credit, QString(), false);
        EXPECT_EQ(writer.ControleEquilibreJournal(0), c.balanced) << c.credit;
        if (c.balanced) {
            EXPECT_TRUE(messages.texts.isEmpty());
        } else {
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.shown[0].lines,
                      QStringList({QStringLiteral("Le transfert sur le journal comptable AC"),
                                   QStringLiteral("est déséquilibré de 0,01."),
                                   QStringLiteral("Veuillez vérifier vos données.")}));
            EXPECT_EQ(messages.titles[0], "Transfert comptable");
        }
    }
}

// One folder is absent under the mapped drive, the other is a bare root. The result of
// OuvreFichierTransfert is left aside, because the refusal and its single message are expected
// when the journal is opened.
TEST_F(TransferWriterTest, AnUnusableFolderStopsTheJournalWithoutWritingElsewhere)
{
    const QString folders[] = {QStringLiteral("C:\\ABSENT\\"), QStringLiteral("\\")};
    for (const QString& folder : folders) {
        MessageRecorder messages;
        writer.InitialiseTransfert(3, folder);
        writer.OuvreFichierTransfert(LayoutBr, folder, QString(), 2);
        EXPECT_FALSE(writer.OuvreJournalTransfert(0, QStringLiteral("VT"))) << folder.toStdString();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(QLatin1String("n'existe pas ou n'est pas accessible")));
    }
    // Neither the root of the file system nor that of the mapped drive may have received the
    // journal instead.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/BR_VT.DAT")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("BR_VT.DAT"))));
}

TEST_F(TransferWriterTest, TheLayoutFollowsTheTargetAndTheJournalNumbering)
{
    // Targets 3 to 6 take their layout whatever the journal is called. Under ALPHA, in either
    // case, targets 1 and 2 accept only journal numbers from 1 to 99: 12 and 99 pass, while VT, 0
    // and 100 give no layout.
    const struct {
        int target;
        const char* journal;
        const char* joCode;
        int layout;
    } cases[] = {
        {3, "VT", "ALPHA", LayoutBr},  {4, "VT", "", LayoutSatelit}, {5, "VT", "", LayoutEcr},
        {6, "VT", "", LayoutEcr},      {1, "VT", "", LayoutAsiw},    {1, "VT", "alpha", LayoutNone},
        {2, "12", "ALPHA", LayoutBr},  {2, "0", "ALPHA", LayoutNone}, {2, "100", "ALPHA", LayoutNone},
        {1, "99", "ALPHA", LayoutAsiw}, {0, "VT", "", LayoutNone},
    };
    for (const auto& c : cases) {
        // Written before each call because the answer depends on it: target 1 with journal VT
        // gives two different layouts in the table.
        EcritParametre(QStringLiteral("FM"), QStringLiteral("JO_CODE"), QString::fromLatin1(c.joCode));
        EXPECT_EQ(writer.TypeFichierTransfert(c.target, QString::fromLatin1(c.journal)), c.layout)
            << c.target << " " << c.journal << " " << c.joCode;
    }
    // With no layout chosen there is nothing to open, so the call has to report failure.
    EXPECT_FALSE(writer.OuvreFichierTransfert(LayoutNone, QStringLiteral("C:\\"), QString(), 2));
}

TEST(TransferWriterTextTest, FitsTextsAndAccounts)
{
    EXPECT_EQ(CadreTexte(QString(), 3, false), "   ");
    EXPECT_EQ(CadreTexte(QStringLiteral("ABCDEF"), 4, false), "ABCD");
    // The last argument aligns to the right: the end of the text is kept when it is too long, and
    // spaces go in front when it is too short.
    EXPECT_EQ(CadreTexte(QStringLiteral("ABCDEF"), 4, true), "CDEF");
    EXPECT_EQ(CadreTexte(QStringLiteral("AB"), 4, true), "  AB");

    const struct {
        const char* account;
        const char* satelit;
    } accounts[] = {{"411000000", "900000"}, {"411000123", "900123"}, {"411700000", "411700"},
                    {"401000000", "000000"}, {"445700000", "445700"}, {"70600000X", "706000"},
                    {"6", "600000"},         {"", "000000"}};
    // Satelit accounts have six characters: 411700000 is cut to 411700 and 6 is filled up to
    // 600000. The general customer and supplier accounts are mapped instead, 411000123 to 900123
    // and 401000000 to 000000.
    for (const auto& a : accounts)
        EXPECT_EQ(compteSatelit(QString::fromLatin1(a.account)), a.satelit) << a.account;

    EXPECT_EQ(montantMasque(1234.5, 2, 15), "000000001234.50");
    // Without decimals the half rounds up, from 1234.5 to 1235.
    EXPECT_EQ(montantMasque(1234.5, 0, 10), "0000001235");
    // The amount needs 11 characters and the width is 10. The empty result tells the caller that
    // it does not fit, where a cut would give a wrong amount.
    EXPECT_EQ(montantMasque(12345678.90, 2, 10), "");
    EXPECT_EQ(montantSatelit(1234.5), "1234,50");
    EXPECT_EQ(montantSatelit(0), "");
}

} // namespace
