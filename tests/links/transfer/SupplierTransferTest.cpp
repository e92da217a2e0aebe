/*
 * Runs supplier invoice transfers on a company created for the test and checks the accounting
 * records that result. The fixture opens a company holding one March invoice; a run sends it
 * through the writer to a journal file while a recording view keeps what is shown. The tests
 * compare the view, the file bytes and the marks left in the database. Two tests go lower: one
 * builds pieces in memory without a transfer, the other asks which folder the files would go to.
 * The accounting link is global state, so the teardown clears it.
 */
#include "links/transfer/SupplierEntries.h"
#include "links/transfer/TransferFolder.h"
#include "links/transfer/TransferRun.h"
#include "links/transfer/TransferView.h"
#include "platform/files/Paths.h"
#include "links/transfer/TransferWriter.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "links/accounting/LienCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDir>
#include <QFile>

using namespace accountingtransfer;

namespace {

struct Row {
    QString account;
    double amount;
    bool isDebit;
    QString label;
};

// Keeps the values the tests compare and drops the journal, piece, date and euro flag.
class Rows : public TransferView {
public:
    void TransAff(const QString&, const QString&, const QDate&, const QString& account, const QString& label,
                  double amount, bool isDebit, bool) override
    {
        rows.push_back({account, amount, isDebit, label});
    }
    void TransAffTexte(const QString& label, double, bool) override { texts << label; }
    std::vector<Row> rows;
    QStringList texts;
};

class SupplierTransferTest : public ShellTest {
protected:
    // The database calls need an open company, so OuvreSociete comes before the first execute. An
    // ASSERT that fails here keeps the test body from running.
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        ASSERT_TRUE(QDir().mkpath(data() + "Compta"));
        execute("DELETE * FROM Tva");
        execute("INSERT INTO Tva (Code, Taux, CompteTvaDed) VALUES (0, 0, '')");
        execute("INSERT INTO Tva (Code, Taux, CompteTvaDed) VALUES (1, 20, '445660000')");
        execute("INSERT INTO Fournisseur (Code, Nom, Compte) VALUES ('DUPONT', 'Dupont Matériaux', '401DUPONT')");
        invoice("FF0001", 20, 2);
        // Two units at 50 give the 100 that invoice() stores as TotalHT.
        execute("INSERT INTO FactureFourLigne (Code, NumLig, Qte, PA, Compte, CodeTva) "
                "VALUES ('FF0001', 1, 2, 50, '601000000', 1)");
        // The invoice lies inside this range: date literals between # signs put the month first,
        // so 03/10/2026 is 10 March.
        request.start = QDate(2026, 3, 1);
        request.end = QDate(2026, 3, 31);
        request.purchaseJournal = "AC";
        request.folder = data() + "Compta/";
        // Target 3 selects the BR layout, hence the file BR_AC.DAT, named after the purchase
        // journal.
        request.target = 3;
    }
    void TearDown() override
    {
        // One test fills this shared link; left set, it would reach the tests that run later in
        // the same process.
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    static void execute(const QString& sql) { companyDatabase()->Execute(sql); }
    static QVariant value(const QString& sql)
    {
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        // An empty result gives an invalid QVariant, which reads as false or as an invalid date,
        // so a missing row fails the comparison.
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // 100.00 of goods at 20 %, with the totals the invoice engine stores.
    static void invoice(const QString& code, double vat, double discount, const QString& date = "03/10/2026")
    {
        // With a VAT of 20 and a discount of 2 the gross is 120 and the net, rounded to cents, 120
        // * 0.98 = 117.60.
        const double ttc = 100 + vat;
        execute(QStringLiteral("INSERT INTO FactureFour (Code, [Date], CodeFou, Nom, Escompte, TotalHT, TotalTVA, "
                               "TotalTTC, TotalNet, CalculEuro, TransCompta) VALUES ('%1', #%2#, 'DUPONT', "
                               "'Dupont Matériaux', %3, 100, %4, %5, %6, True, False)")
                    .arg(code, date)
                    .arg(discount)
                    .arg(vat)
                    .arg(ttc)
                    .arg(qRound64(ttc * (1 - discount / 100) * 100) / 100.0));
    }
    int run()
    {
        // A fresh view drops the rows of the previous run, so an empty one after a second call
        // means that this run showed nothing.
        view = Rows();
        TransferWriter writer;
        TransferRun r(writer, &view);
        return r.run(request);
    }

    TransferRequest request;
    Rows view;
};

// The discount reduces the VAT as well as the amount owed: 20 becomes 19.60 and 120 becomes
// 117.60, while the goods stay at 100 and the 2.00 taken off them gets its own record. Credits of
// 117.60 + 2.00 and debits of 100.00 + 19.60 both come to 119.60.
TEST_F(SupplierTransferTest, AnInvoiceWithACashDiscountGivesABalancedPiece)
{
    Messages m;
    EXPECT_EQ(run(), 4);
    ASSERT_EQ(view.rows.size(), 4u);
    const struct {
        const char* account;
        double amount;
        bool debit;
        const char* label;
    } expected[] = {
        {"401DUPONT", 117.60, false, "Facture FF0001 Dupont Matériaux"},
        {"765000000", 2.00, false, "Escompte 2,00 % Facture FF0001 Dupont Matériaux"},
        {"601000000", 100.00, true, "Facture FF0001 Dupont Matériaux"},
        {"445660000", 19.60, true, "Tva déductible 20,00 % Facture FF0001 Dupont Matériaux"},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(view.rows[i].account, expected[i].account) << i;
        EXPECT_NEAR(view.rows[i].amount, expected[i].amount, 1e-9) << i;
        EXPECT_EQ(view.rows[i].isDebit, expected[i].debit) << i;
        EXPECT_EQ(view.rows[i].label, QString::fromUtf8(expected[i].label)) << i;
    }
    EXPECT_EQ(view.texts, QStringList({"Journal des achats", "", "", "Journal des achats (équilibré)", ""}));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();

    QFile file(data() + "Compta/BR_AC.DAT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Within a 690-byte record the debit starts at byte 55 and the credit at byte 70, so the
    // supplier's credit is read at 70 and the VAT debit of the fourth record at 55.
    ASSERT_EQ(bytes.size(), 4 * 690);
    EXPECT_EQ(bytes.mid(8, 9), "401DUPONT");
    EXPECT_EQ(bytes.mid(70, 15), "000000000117.60");
    EXPECT_EQ(bytes.mid(3 * 690 + 55, 15), "000000000019.60");

    EXPECT_TRUE(value("SELECT TransCompta FROM FactureFour WHERE Code = 'FF0001'").toBool());
    EXPECT_EQ(value("SELECT datederntrans FROM DefSteCompta").toDate(), QDate::currentDate());
}

TEST_F(SupplierTransferTest, TransferredInvoicesAreWrittenAgainOnlyInReTransferMode)
{
    Messages m;
    ASSERT_EQ(run(), 4);
    // The first run has just set this date to today; it is moved back to see whether the empty run
    // below touches it.
    execute("UPDATE DefSteCompta SET datederntrans = #01/15/2026#");
    EXPECT_EQ(run(), 0) << "already transferred";
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(value("SELECT datederntrans FROM DefSteCompta").toDate(), QDate(2026, 1, 15));

    request.again = true;
    EXPECT_EQ(run(), 4);
    EXPECT_TRUE(value("SELECT TransCompta FROM FactureFour WHERE Code = 'FF0001'").toBool());

    request.again = false;
    // April leaves out the invoice of 10 March. The date is moved back again because the repeated
    // transfer may have stamped it.
    request.start = QDate(2026, 4, 1);
    request.end = QDate(2026, 4, 30);
    execute("UPDATE DefSteCompta SET datederntrans = #01/15/2026#");
    EXPECT_EQ(run(), 0) << "no invoice in the range";
    EXPECT_EQ(value("SELECT datederntrans FROM DefSteCompta").toDate(), QDate(2026, 1, 15));
}

// With a VAT of 25 the net is 122.50, so credits are 124.50 against debits of 119.60, and 4.90 is
// missing on the debit side. With 18 the net is 115.64 and the credits 117.64, so 1.96 is missing
// on the credit side.
TEST_F(SupplierTransferTest, AVatDifferenceBeyondOneGoesTo758Or658)
{
    const struct {
        double vat;
        const char* account;
        double amount;
        bool debit;
    } cases[] = {{25.00, "758", 4.90, true}, {18.00, "658", 1.96, false}};
    const VatTable vat = [] {
        VatTable t;
        t[1].rate = 20;
        return t;
    }();
    for (const auto& c : cases) {
        SupplierInvoice inv;
        inv.discountRate = 2;
        inv.totalHT = 100;
        inv.totalTVA = c.vat;
        inv.totalTTC = 100 + c.vat;
        // Multiplying by 98 applies the 2 % discount and converts to cents at once: 125 * 98 =
        // 12250, then 122.50.
        inv.totalNet = qRound64((100 + c.vat) * 98) / 100.0;
        inv.lines.push_back({2, 50, "601000000", 1});
        const Piece piece = ecrituresFactureFour(inv, vat, 2, nullptr);
        ASSERT_EQ(piece.size(), 5u) << c.vat;
        EXPECT_NEAR(piece[3].amount, 19.60, 1e-9) << "the VAT records stay as computed";
        EXPECT_EQ(piece[4].account, c.account);
        EXPECT_NEAR(std::fabs(piece[4].amount), c.amount, 1e-9);
        // In a Piece a positive amount is a debit and a negative one a credit, so a balanced piece
        // sums to zero.
        EXPECT_EQ(piece[4].amount > 0, c.debit);
        EXPECT_NEAR(pieceBalance(piece), 0, 1e-9);
    }

    // Within 1 the difference goes into the VAT itself; a credit note takes
    // every record to the other side.
    SupplierInvoice inv;
    // The stored VAT is 0.30 above 20 % of 100, so no fourth record is expected. Neither the line
    // nor VAT code 1 names an account, hence the defaults 606000000 and 445600000.
    inv.creditNote = true;
    inv.totalHT = 100;
    inv.totalTVA = 20.30;
    inv.totalTTC = 120.30;
    inv.totalNet = 120.30;
    inv.lines.push_back({1, 100, "", 1});
    const Piece piece = ecrituresFactureFour(inv, vat, 2, nullptr);
    ASSERT_EQ(piece.size(), 3u);
    EXPECT_NEAR(piece[0].amount, 120.30, 1e-9);
    EXPECT_EQ(piece[1].account, "606000000");
    EXPECT_NEAR(piece[1].amount, -100, 1e-9);
    EXPECT_EQ(piece[2].account, "445600000");
    EXPECT_NEAR(piece[2].amount, -20.30, 1e-9);
}

// The same link is tried with a free folder, with COMPTA.MDB in it, with a company file in it, and
// with a folder that does not exist. The two middle cases refuse; the last falls back to the
// company's own folder and warns.
TEST_F(SupplierTransferTest, AFolderHoldingAnAccountingCompanyStopsTheTransferAndSaysWhere)
{
    const QString compta = data() + "Compta/";
    accounting::lienCompta().repCompta = compta;
    accounting::lienCompta().socCompta = "Soc01";
    accounting::lienCompta().numSoc = "01";
    {
        // Each block has its own recorder, so a message count concerns a single call.
        Messages m;
        const TransferPlace p = dossierTransfert();
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.folder, compta);
        EXPECT_TRUE(m.texts.isEmpty());
    }
    // Opening the temporary QFile for writing creates the file, and its destructor closes it at
    // the end of the statement.
    QFile(compta + "COMPTA.MDB").open(QIODevice::WriteOnly);
    {
        Messages m;
        EXPECT_FALSE(dossierTransfert().ok);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].contains(compta)) << m.texts[0].toStdString();
        EXPECT_TRUE(m.texts[0].contains("COMPTA.MDB"));
    }
    // COMPTA.MDB is removed so that the next refusal can come only from Soc01/Ste01.dat, a path
    // made of socCompta and numSoc.
    QFile::remove(compta + "COMPTA.MDB");
    QDir().mkpath(compta + "Soc01");
    QFile(compta + "Soc01/Ste01.dat").open(QIODevice::WriteOnly);
    {
        Messages m;
        EXPECT_FALSE(dossierTransfert().ok);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].contains("Soc01"));
    }
    accounting::lienCompta().repCompta = data() + "Absent/";
    {
        Messages m;
        const TransferPlace p = dossierTransfert();
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.folder, folder(currentFolderName()));
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith("Le chemin d'accès au répertoire de la comptabilité"));
        // The folder the files go to is named.
        EXPECT_TRUE(m.texts[0].endsWith(files::nativePath(p.folder))) << m.texts[0].toStdString();
    }
}

} // namespace
