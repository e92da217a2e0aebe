/*
 * Tests the profitability window from the opening to the printed page: which fields are enabled,
 * the work table a run fills, the margins computed for the print engine and the delivered layout.
 * The fixture adds the tables this analysis needs to the consumption data and records messages. A
 * layout must be there before ActiveForm(), either from defaultLayout() or from
 * StandardLayoutPrinting. Planned amounts are put on the existing tranches by an UPDATE, real ones
 * come from a consumption row on "Mur", and the margins follow from comparing the two.
 */
#include "jobs/analyseswindow/frmAnaRentabilite.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/EditionCaller.h"
#include "security/rights/Rights.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

// Site "CH1" with "Gros oeuvre" holding "Mur"; "CH1*" holds nothing.
class ProfitabilityWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        // The tranches and the consumption table come from the base fixture; these are the further
        // ones the analysis works with.
        for (const char* t : {"SysAnaRenta", "SuiviMOHisto", "Facture", "FactureLigne"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(t)));
        // Records the message and answers 1, so that no dialog waits during a run.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return 1;
        });
    }
    void TearDown() override
    {
        // The window must go while its database and the responder still exist; a null pointer is
        // accepted.
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }
    // Stored for the current station, where the window looks for its default layout when it opens.
    static void defaultLayout(int numero)
    {
        EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("ParamDéfaut_RENTAG"),
                              numero);
    }
    // Replaces the field's content by key strokes and leaves it by Tab, as the enabling of other
    // fields follows what was entered.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    security::ScopedSuspend rights;
    QPointer<frmAnaRentabilite> form;
    QStringList texts;
    QStringList titles;
};

TEST_F(ProfitabilityWindowTest, WithoutALayoutTheWindowDoesNotOpen)
{
    form = frmAnaRentabilite::ActiveForm(nullptr);
    EXPECT_TRUE(form.isNull());
    // An ASSERT, as the next line needs at least one recorded text.
    ASSERT_EQ(titles, QStringList{QStringLiteral("Analyse de la rentabilité")});
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));
}

TEST_F(ProfitabilityWindowTest, ARunFillsTheWorkTableTheEditionReads)
{
    defaultLayout(1);
    form = frmAnaRentabilite::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull());
    QApplication::setActiveWindow(form);
    // At opening the analysis is global, so there is neither a tranche to choose nor a percentage
    // to give.
    EXPECT_EQ(form->Saisie[frmAnaRentabilite::kType]->Text(), QStringLiteral("G"));
    EXPECT_FALSE(form->Saisie[frmAnaRentabilite::kTranches]->isEnabled());
    EXPECT_FALSE(form->Saisie[frmAnaRentabilite::kPourcentage]->isEnabled());

    // A site that plans and consumed nothing.
    type(frmAnaRentabilite::kSuivi, QStringLiteral("CH1*"));
    // The star belongs to the code: the label must be that of the site CH1* itself, not of CH1.
    EXPECT_EQ(form->Label[frmAnaRentabilite::kSuivi]->text(), QStringLiteral("Autre"));
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Aucune donnée ne correpond aux critères spécifiés.")});

    type(frmAnaRentabilite::kSuivi, QStringLiteral("CH1"));
    type(frmAnaRentabilite::kType, QStringLiteral("O"));
    EXPECT_TRUE(form->Saisie[frmAnaRentabilite::kTranches]->isEnabled());
    EXPECT_EQ(form->Texte[frmAnaRentabilite::kTranches]->text(), QStringLiteral("Ouvrages:"));
    // Has to come before the percentage: until "S" is entered that field is disabled and could not
    // take the typed 50.
    type(frmAnaRentabilite::kAvancement, QStringLiteral("S"));
    EXPECT_TRUE(form->Saisie[frmAnaRentabilite::kPourcentage]->isEnabled());
    type(frmAnaRentabilite::kPourcentage, QStringLiteral("50"));
    // Without a WHERE, both "Gros oeuvre" and "Mur" get the same planned 100 and 130.
    base->Execute(QStringLiteral("UPDATE SuiviTranche SET PrevDebFour = 100, PrevPrFour = 130"));
    // 2 x 10 makes 20, and 20 % of overheads bring the real cost to 24.
    add("SuiviConsoHisto", {{"CodeSuivi", "CH1"}, {"Tranche", mur}, {"CodeElem", "BETON"},
                            {"Date", QDate(2026, 3, 2)}, {"Quantite", 2}, {"Prix", 10}, {"Fg", 20}});
    texts.clear();
    form->Lance(QLatin1Char('E'));
    const QString table = form->workTable();
    ASSERT_TRUE(table.startsWith(QStringLiteral("Tmp_AnaRenta")));
    // Three rows: one for the site and one for each of its two tranches.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM ") + table).toInt(), 3);
    // The planned 100 is reduced to the 50 % progress entered, hence 50, while the real cost of 24
    // is left as it is.
    EXPECT_EQ(value(QStringLiteral("SELECT AvtTranche & '|' & PrevDebFour & '|' & RealPrFour FROM %1"
                                   " WHERE CodeTranche = %2")
                        .arg(table)
                        .arg(mur))
                  .toString(),
              QStringLiteral("50|50|24"));

    // What the print engine asks for: the table, then per printed row (its
    // keys given) the margins and gaps.
    EXPECT_EQ(form->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("NOMTABLE")}).toString(), table);
    EXPECT_EQ(form->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("TYPEIMPRESSION")}).toInt(), 0);
    // Planned cost at 50 % is 65, so the planned margin is 65 - 50 = 15.
    EXPECT_DOUBLE_EQ(form->FROMZUVIMPR(printing::kCallHeading, {1, QStringLiteral("CH1"), mur}).toDouble(), 15);
    // The gap between planned and real cost: 65 - 24 = 41.
    EXPECT_DOUBLE_EQ(form->FROMZUVIMPR(printing::kCallHeading, {13, QStringLiteral("CH1"), mur}).toDouble(), 41);
    // With -1 in place of the tranche the answer is again 41.
    EXPECT_DOUBLE_EQ(form->FROMZUVIMPR(printing::kCallHeading, {13, QStringLiteral("CH1"), -1}).toDouble(), 41);
    // A site that is not in the work table gives an invalid variant, which an edition can tell
    // from a gap of zero.
    EXPECT_FALSE(form->FROMZUVIMPR(printing::kCallHeading, {13, QStringLiteral("CH9"), mur}).isValid());
}

} // namespace

// The delivered layout: the window opens on it and prints a line for each
// site and tranche of the work table with what it planned and reached.
TEST_F(ProfitabilityWindowTest, TheDeliveredLayoutPrintsALinePerTranche)
{
    // Supplies the layout and captures the page, so it has to exist before the window is opened;
    // defaultLayout() is not called here.
    StandardLayoutPrinting printing(QDir(dir.path()), QStringLiteral("RENTAG"));
    base->Execute(QStringLiteral("UPDATE SuiviTranche SET PrevDebFour = 100, PrevPrFour = 130"));
    add("SuiviConsoHisto", {{"CodeSuivi", "CH1"}, {"Tranche", mur}, {"CodeElem", "BETON"},
                            {"Date", QDate(2026, 3, 2)}, {"Quantite", 2}, {"Prix", 10}, {"Fg", 20}});
    form = frmAnaRentabilite::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull()) << texts.join('|').toStdString();
    QApplication::setActiveWindow(form);
    type(frmAnaRentabilite::kSuivi, QStringLiteral("CH1"));
    type(frmAnaRentabilite::kType, QStringLiteral("O"));
    // "I" prints, where "E" in the test above only had the table prepared and questioned. No
    // percentage is entered this time.
    ASSERT_TRUE(form->Lance(QLatin1Char('I')));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();

    const QString text = printing.printed();
    EXPECT_TRUE(text.contains(QStringLiteral("Analyse de rentabilité"))) << qPrintable(text);
    // A printed line carries the site's code, the tranche's number and its name. The number is
    // matched loosely because the database assigns it.
    for (const QString& tranche : {QStringLiteral("Gros oeuvre"), QStringLiteral("Mur")})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CH1\\s+\\d+\\s+") + tranche))) << qPrintable(text);
    // Mur's reached cost: two of BETON at 10 with 20 % overheads.
    EXPECT_TRUE(text.contains(QStringLiteral("24,00"))) << qPrintable(text);
}
