#include "InvoiceWindowFixture.h"

#include "purchasing/invoicewindow/frmPiedFacFour.h"

#include "company/services/DueDatesObject.h"
#include "core/errors/CompanyJournal.h"
#include "core/messages/CodedMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"

#include "support/ErrorJournal.h"
#include "support/FakeWait.h"
#include "support/FormTexts.h"

#include <QGroupBox>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

using purchasing::ColonneFacture;

namespace {

constexpr int kArticle = static_cast<int>(ColonneFacture::Reference);
constexpr int kQuantite = static_cast<int>(ColonneFacture::Quantite);

// The finance program's due dates refusing every due date written.
class RefusingDueDates : public EcheancierFinancier {
public:
    bool Lit(const QString&, const QString&, const QString&, const QString&, long) override { return false; }
    bool Ecrit() override { return false; }
    bool EcheancesSuppr(const QString&, const QString&, const QString&, const QString&) override { return true; }
    bool IsEcheancesModifiables(const QString&, const QString&, const QString&, const QString&) override { return true; }
    QString MesErreur() const override { return QStringLiteral("Le compte du fournisseur est fermé."); }
};

// Runs one statement on a connection of SQLite's own: what no program
// statement would do to the company.
void rawStatement(const QString& path, const char* sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_busy_timeout(raw, 5000);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

QString shown(const QString& coded)
{
    return messages::decodeMessage(coded, QString(), QString(), 0).text();
}

} // namespace

// The real footer over the invoice window, shown without waiting so the
// test can type into it.
class FooterWindowTest : public InvoiceWindowTest {
protected:
    void SetUp() override
    {
        InvoiceWindowTest::SetUp();
        add("FinancModeRegLig", {{"Code", "3X"}, {"Lig", 1}, {"Pour", 30.0}, {"Typep", "N"}, {"Nj", 30}, {"ModeP", "V"}});
        add("FinancModeRegLig", {{"Code", "3X"}, {"Lig", 2}, {"Pour", 30.0}, {"Typep", "N"}, {"Nj", 60}, {"ModeP", "V"}});
        add("FinancModeRegLig", {{"Code", "3X"}, {"Lig", 3}, {"Pour", 40.0}, {"Typep", "N"}, {"Nj", 90}, {"ModeP", "V"}});
        add("FinancModeReg", {{"Code", "3X"}, {"Libelle", "Trois fois"}});
        add("FinancModeReg", {{"Code", "30J"}, {"Libelle", "30 jours"}});
        frmFactureFour::affichPied() = [this](frmFactureFour& f, const QString& reason) {
            footer = new frmPiedFacFour;
            footer->Ouvre(f, reason);
            return false;
        };
    }
    void TearDown() override
    {
        delete footer.data();
        InvoiceWindowTest::TearDown();
    }

    // Invoice `code` of 10 bags of cement at 8.00 (96.00 with tax) saved
    // with F2, its footer shown.
    frmFactureFour* invoiceWithFooter(const QString& code, bool avoir = false)
    {
        frmFactureFour* f = open(1, code);
        if (!f)
            return nullptr;
        if (avoir)
            type(f, InvoiceField::Type, QStringLiteral("A"));
        type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
        typeCell(f, 0, kArticle, QStringLiteral("CIMENT"));
        typeCell(f, 0, kQuantite, QStringLiteral("10"));
        QTest::keyClick(f, Qt::Key_F2);
        QCoreApplication::processEvents();
        if (footer) {
            footer->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(footer));
        }
        return f;
    }

    void typeInFooter(InvoiceFooterField field, const QString& text)
    {
        ctl::StdSais* s = footer->field(field);
        s->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), s);
        s->selectAll();
        QTest::keyClicks(s, text);
        QTest::keyClick(s, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    QPointer<frmPiedFacFour> footer;
};

TEST_F(FooterWindowTest, AThreeLineScheduleIsWrittenAndHandedBackToTheInvoice)
{
    frmFactureFour* f = invoiceWithFooter(QStringLiteral("F1"));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->windowTitle(), QStringLiteral("Pied de la facture Fournisseur "));
    EXPECT_DOUBLE_EQ(footer->field(InvoiceFooterField::TTC)->valeur(), 96.0);
    EXPECT_TRUE(footer->PanEch->isVisible());
    EXPECT_TRUE(footer->field(InvoiceFooterField::TTC)->isEnabled());
    EXPECT_TRUE(footer->isActiveWindow());

    // Outside one unit of the computed VAT the amount with tax is refused.
    typeInFooter(InvoiceFooterField::TTC, QStringLiteral("100"));
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), QStringLiteral("Montant TTC"));
    EXPECT_DOUBLE_EQ(footer->field(InvoiceFooterField::TTC)->valeur(), 96.0);
    typeInFooter(InvoiceFooterField::TTC, QStringLiteral("96,5"));
    EXPECT_DOUBLE_EQ(footer->field(InvoiceFooterField::TVA)->valeur(), 16.5);

    typeInFooter(InvoiceFooterField::ModeReg, QStringLiteral("3X"));
    ASSERT_EQ(footer->pied().echeances.size(), 3);
    EXPECT_EQ(footer->grille().CurMaxLigne(), 3);
    // A discount amount re-spreads the schedule: validation then accepts it.
    typeInFooter(InvoiceFooterField::Escompte, QStringLiteral("6,5"));
    EXPECT_DOUBLE_EQ(footer->pied().chiffres.Net, 90.0);
    EXPECT_DOUBLE_EQ(footer->Ech_CalculTotalEcheance(), 90.0);

    texts.clear();
    QTest::keyClick(footer, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_FALSE(footer->isVisible());
    EXPECT_TRUE(footer->validated());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE TypeDoc = 'FF' AND NumeroDoc = 'F1'"), 3);
    EXPECT_NEAR(value("SELECT SUM(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'F1'").toDouble(), 90, 1e-9);
    // FromPied wrote the footer's values.
    EXPECT_EQ(value("SELECT ModeReg FROM FactureFour WHERE Code = 'F1'").toString(), QStringLiteral("3X"));
    EXPECT_NEAR(value("SELECT TotalNet FROM FactureFour WHERE Code = 'F1'").toDouble(), 90, 1e-9);
    EXPECT_NEAR(value("SELECT TotalTVA FROM FactureFour WHERE Code = 'F1'").toDouble(), 16.5, 1e-9);
}

TEST_F(FooterWindowTest, TermsWhoseLineGivesNoDateSayWhyOnce)
{
    add("FinancModeReg", {{"Code", "CASS"}, {"Libelle", "Mode cassé"}});
    add("FinancModeRegLig", {{"Code", "CASS"}, {"Lig", 1}, {"Pour", 50.0}, {"Typep", "N"}, {"Nj", 30}, {"ModeP", "V"}});
    add("FinancModeRegLig", {{"Code", "CASS"}, {"Lig", 2}, {"Pour", 50.0}, {"Typep", "X"}, {"Nj", 60}, {"ModeP", "V"}});
    frmFactureFour* f = invoiceWithFooter(QStringLiteral("F1"));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(footer, nullptr);
    texts.clear();
    typeInFooter(InvoiceFooterField::ModeReg, QStringLiteral("CASS"));
    EXPECT_EQ(texts, QStringList{QStringLiteral(
                         "Les échéances ne peuvent être calculées :\nla ligne 2 du mode de règlement 'CASS' est incorrecte.")});
    EXPECT_EQ(titles.last(), QStringLiteral("Financier"));
}

TEST_F(FooterWindowTest, AScheduleOffTheNetIsRefusedWithTheSoldeHint)
{
    frmFactureFour* f = invoiceWithFooter(QStringLiteral("F2"));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(footer, nullptr);
    // One due date loses a cent in the grid.
    grid::Scroll& g = footer->grille();
    ASSERT_GE(g.CurMaxLigne(), 1);
    g.setDonneeL(1, QStringLiteral("MontantEcheance"), 95.99);
    footer->grille().MoveCellule(1, QStringLiteral("MontantEcheance"));
    footer->LigneLostFocus(QString());
    texts.clear();
    QTest::keyClick(footer, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(titles.last(), QStringLiteral("Echéancier"));
    EXPECT_TRUE(texts.last().contains(QStringLiteral("Utiliser le bouton Solde (F5) pour solder le montant restant.")));
    EXPECT_TRUE(footer->isVisible());
    EXPECT_NEAR(value("SELECT SUM(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'F2'").toDouble(), 96, 1e-9);

    // "Solde (F5)" on the due date puts the missing cent back.
    ASSERT_TRUE(footer->Cellule->hasFocus());
    QTest::keyClick(footer, Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(footer->Ech_CalculTotalEcheance(), 96.0);
    QTest::keyClick(footer, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(footer->validated());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE NumeroDoc = 'F2'"), 1);
}

TEST_F(FooterWindowTest, TheInvoiceWaitsForItsFooterAndMakesRoomForTheNextOnceValidated)
{
    // The footer as the program opens it: the invoice waits until it closes.
    frmFactureFour::affichPied() = realFooter;
    frmFactureFour* f = open(1, QStringLiteral("F3"));
    ASSERT_NE(f, nullptr);
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kArticle, QStringLiteral("CIMENT"));
    // Validated from inside the wait, once it is shown.
    // A footer never found is closed after many ticks rather than left to
    // hold the test forever.
    bool seen = false;
    int ticks = 0;
    QTimer validate;
    QObject::connect(&validate, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmPiedFacFour*>(w); p && p->isVisible()) {
                seen = ticks < 1000;
                validate.stop();
                p->Bouton_Click(seen ? 1 : 0);
                return;
            }
    });
    validate.start(10);
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    validate.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE TypeDoc = 'FF' AND NumeroDoc = 'F3'"), 1);
    // A new invoice validated makes room for the next one.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facture Fournisseur [Créer]"));
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(FooterWindowTest, ACreditNoteShowsNoScheduleAndKeepsItsDueDate)
{
    frmFactureFour* f = invoiceWithFooter(QStringLiteral("A1"), true);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(footer, nullptr);
    ASSERT_TRUE(f->facture().entete.Avoir);
    const QDate due = value("SELECT DateEcheance FROM FinancEcheancier WHERE TypeDoc = 'AF' AND NumeroDoc = 'A1'").toDate();
    ASSERT_TRUE(due.isValid());
    EXPECT_FALSE(footer->PanEch->isVisible());
    EXPECT_FALSE(footer->field(InvoiceFooterField::Escompte)->isVisible());
    EXPECT_FALSE(footer->field(InvoiceFooterField::TTC)->isEnabled());

    QTest::keyClick(footer, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(footer->validated());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FinancEcheancier WHERE NumeroDoc = 'A1'"), 1);
    EXPECT_EQ(value("SELECT DateEcheance FROM FinancEcheancier WHERE NumeroDoc = 'A1'").toDate(), due);
}

TEST_F(FooterWindowTest, TheFooterShowsItsTextsWholeAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPiedFacFour"), [] {
        return new frmPiedFacFour;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// An invoice held by another workstation is viewed read-only: its footer's
// Valider writes nothing and says why, where it closed without a word.
TEST_F(FooterWindowTest, ValidatingTheFooterOfAnInvoiceHeldElsewhereSaysWhyNothingIsWritten)
{
    frmFactureFour* f = invoiceWithFooter(QStringLiteral("FF1"));
    ASSERT_TRUE(f && footer);
    footer->close();
    delete f;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(reserveOnB(QStringLiteral("FF1")), QString());
    const double net = value("SELECT NetAPayer FROM FactureFour WHERE Code = 'FF1'").toDouble();

    f = open(1, QStringLiteral("FF1"));  // "Visualiser"
    ASSERT_TRUE(f);
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_TRUE(footer && footer->isVisible());
    texts.clear();
    footer->Bouton[1]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(texts, QStringList{QStringLiteral("Cette facture ne peut pas être modifiée (réseau)")});
    EXPECT_FALSE(footer && footer->isVisible());
    EXPECT_DOUBLE_EQ(value("SELECT NetAPayer FROM FactureFour WHERE Code = 'FF1'").toDouble(), net);
}

// Each way Valider can keep nothing, forced: the footer says what happened
// and what to do, the journal keeps the cause, nothing of the footer is
// written; once the cause is gone, Valider goes through (without its invoice
// window the footer goes once it said so). These refusals left the footer up
// without a word.
TEST_F(FooterWindowTest, EveryRefusalOfValiderSaysWhyAndIsJournaled)
{
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
    std::shared_ptr<dao::Database> other;
    std::unique_ptr<FakeWait> clock;
    const struct Case {
        const char* code;
        purchasing::FooterRefusal refusal;
        std::function<void(frmFactureFour*&)> arrange;
        std::function<void()> restore;
        QString said;     // the footer's last words
        QString journal;  // what the journal's line holds
    } cases[] = {
        {"R1", purchasing::FooterRefusal::InvoiceClosed,
         [&](frmFactureFour*& f) {
             delete f;
             f = nullptr;
         },
         {}, shown(purchasing::footerRefusalMessage(purchasing::FooterRefusal::InvoiceClosed, QStringLiteral("R1"))),
         QStringLiteral("R1 non validé : fenêtre de la facture fermée")},
        // Another workstation writes; the wait is given up ("Interrompre").
        {"R2", purchasing::FooterRefusal::LockNotTaken,
         [&](frmFactureFour*&) {
             other = OuvreBase({path});
             other->BeginTrans();
             other->Execute("UPDATE Fournisseur SET Nom = 'Dupont SA' WHERE Code = 'DUPONT'");
             clock = std::make_unique<FakeWait>();
             tables::setRetryPause(30);
             answer = [](const QString& t) { return t.contains(QStringLiteral("Temps de réponse")) ? 2 : 1; };
         },
         [&] {
             other->CommitTrans();
             FermeBase(other);
             clock.reset();
             tables::setRetryPause(2);
             answer = nullptr;
         },
         shown(purchasing::footerRefusalMessage(purchasing::FooterRefusal::LockNotTaken, QStringLiteral("R2"))),
         QStringLiteral("R2 non validé : transaction non commencée")},
        {"R3", purchasing::FooterRefusal::DueDatesRefused,
         [](frmFactureFour*&) { setDueDatesObjectMaker([] { return std::make_unique<RefusingDueDates>(); }); },
         [] { setDueDatesObjectMaker({}); },
         shown(purchasing::footerRefusalMessage(purchasing::FooterRefusal::DueDatesRefused, QStringLiteral("R3"))),
         QStringLiteral("R3 non validé : échéances non enregistrées")},
        // The supplier's balance refused: the invoice swallowed it.
        {"R4", purchasing::FooterRefusal::InvoiceRefused,
         [&](frmFactureFour*&) {
             rawStatement(path, "CREATE TRIGGER Refus BEFORE UPDATE ON Fournisseur BEGIN SELECT RAISE(ABORT, 'Fournisseur figé'); END;");
         },
         [&] { rawStatement(path, "DROP TRIGGER Refus;"); },
         QStringLiteral("Le pied de la facture R4 n'a pas été enregistré :\nle solde du fournisseur n'a pu être mis à jour."
                        "\n\nValidez de nouveau ; si le refus persiste, quittez le pied\net rouvrez la facture."),
         QStringLiteral("R4 : le solde du fournisseur n'a pu être mis à jour")},
        {"R5", purchasing::FooterRefusal::CommitFailed,
         [](frmFactureFour*&) {
             purchasing::PiedFactureFournisseur::commitValidation() = [](tables::LockedTransaction&) { return 1; };
         },
         [] {
             purchasing::PiedFactureFournisseur::commitValidation() = [](tables::LockedTransaction& t) {
                 return t.commit();
             };
         },
         shown(purchasing::footerRefusalMessage(purchasing::FooterRefusal::CommitFailed, QStringLiteral("R5"))),
         QStringLiteral("R5 non validé : fin de transaction refusée")},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        frmFactureFour* f = invoiceWithFooter(code);
        ASSERT_TRUE(f && footer);
        // A discount: the footer moves the net and the supplier's balance.
        typeInFooter(InvoiceFooterField::Taux, QStringLiteral("5"));
        const double solde = this->solde();
        c.arrange(f);
        texts.clear();
        footer->Bouton[1]->click();
        QCoreApplication::processEvents();
        // Without its invoice window the footer could never be validated: it goes.
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->isVisible(), f != nullptr);
        EXPECT_FALSE(footer->validated());
        EXPECT_EQ(texts.value(texts.size() - 1).toStdString(), c.said.toStdString());
        const QStringList journal = errorJournalLines(dir.path());
        EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const QString& l) { return l.contains(c.journal); }))
            << journal.join('\n').toStdString();
        // Nothing of the footer kept: neither its net, nor the balance, nor its mark.
        EXPECT_NEAR(value(QStringLiteral("SELECT TotalNet FROM FactureFour WHERE Code = '%1'").arg(code)).toDouble(), 96, 1e-9);
        EXPECT_TRUE(value(QStringLiteral("SELECT EcheanceCreeDansFinanc FROM FactureFour WHERE Code = '%1'").arg(code)).isNull());
        EXPECT_NEAR(this->solde(), solde, 1e-9);
        if (c.restore)
            c.restore();
        if (!f) {
            delete footer.data();
            continue;
        }

        texts.clear();
        footer->Bouton[1]->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
        EXPECT_TRUE(footer->validated());
        EXPECT_NEAR(value(QStringLiteral("SELECT TotalNet FROM FactureFour WHERE Code = '%1'").arg(code)).toDouble(), 91.2, 1e-9);
        EXPECT_NEAR(this->solde(), solde - 4.8, 1e-9);
        EXPECT_FALSE(value(QStringLiteral("SELECT EcheanceCreeDansFinanc FROM FactureFour WHERE Code = '%1'").arg(code)).isNull());
        delete f;
        delete footer.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    errors::setCompanyFolder(QString());
}

// Closes a window as soon as it is disabled: what a handler of its focused
// field, left as the footer opens, does when it closes the window.
class ClosesWhenDisabled : public QObject {
public:
    explicit ClosesWhenDisabled(QWidget* w) : w_(w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == w_ && e->type() == QEvent::EnabledChange && w_ && !w_->isEnabled())
            QMetaObject::invokeMethod(w_, "close", Qt::DirectConnection);
        return false;
    }

private:
    QPointer<QWidget> w_;
};

// The invoice window closes while its footer opens. The footer, closed with
// it before it showed, then showed with every button dead, Valider and
// Quitter alike, and said nothing; now it says so and goes.
TEST_F(FooterWindowTest, AnInvoiceClosedWhileItsFooterOpensLeavesNoDeadFooter)
{
    errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
    frmFactureFour* f = open(1, QStringLiteral("F1"));
    ASSERT_TRUE(f);
    QPointer<frmFactureFour> window(f);
    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    typeCell(f, 0, kArticle, QStringLiteral("CIMENT"));
    typeCell(f, 0, kQuantite, QStringLiteral("10"));
    ClosesWhenDisabled closes(f);
    texts.clear();
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window && window->isVisible());
    ASSERT_EQ(value("SELECT COUNT(*) FROM FactureFour WHERE Code = 'F1'").toInt(), 1);
    if (footer && footer->isVisible()) {
        const int before = int(texts.size());
        footer->Bouton[1]->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(texts.size() > before || !footer->isVisible()) << "Valider did nothing and said nothing";
        footer->Bouton[0]->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(footer->isVisible()) << "Quitter did nothing";
    }
    EXPECT_FALSE(footer && footer->isVisible());
    EXPECT_EQ(texts.value(texts.size() - 1).toStdString(),
              shown(purchasing::footerRefusalMessage(purchasing::FooterRefusal::InvoiceClosed, QStringLiteral("F1"))).toStdString());
    const QStringList journal = errorJournalLines(dir.path());
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(),
                            [](const QString& l) { return l.contains(QStringLiteral("F1 non validé : fenêtre de la facture fermée")); }))
        << journal.join('\n').toStdString();
    errors::setCompanyFolder(QString());
}
