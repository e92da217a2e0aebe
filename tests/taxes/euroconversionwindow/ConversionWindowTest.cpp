/*
 * Drives the conversion window through keys, clicks and posted events, on a company holding two
 * articles in francs. The fixture opens the company, open() creates the window and lets
 * ChangeDeMonnaie() show it or refuse, and Answers replies to the messages in place of a user. A
 * conversion runs to its end inside the key press or click that starts it, so the grid, the
 * folders and the stored prices can be checked on the next line. Replies must be queued in the
 * order the messages come, and the warning shown by open() takes one too.
 */
#include "taxes/euroconversionwindow/FrmChangeMonnaie.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "taxes/currency/EuroCheck.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr double kRate = 6.55957;

// Every message in full, answered from a queue, then by 1.
class Answers {
public:
    QList<messages::MessageRequest> shown;
    QList<int> queue;
    bool any(const QString& part) const
    {
        for (const auto& r : shown)
            if (r.text().contains(part))
                return true;
        return false;
    }

private:
    // Declared last so that it is destroyed first: its lambda uses `shown` and `queue`, which must
    // exist for as long as it can be called.
    modal::ScopedResponder<messages::MessageRequest> responder_{[this](const messages::MessageRequest& r) {
        shown << r;
        return queue.isEmpty() ? 1 : queue.takeFirst();
    }};
};

class ConversionWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const QString made = createCompany(QStringLiteral("Menuiserie Roux"));
        writeDefSte(made, [](DefSteRow& r) { r.set(QStringLiteral("DossierEuro"), false); });
        ASSERT_TRUE(QDir(data()).rename(made, kFolder));
        setCurrentFolderName(kFolder);
        ASSERT_EQ(OuvreSociete(), 0);
        setFrancPeriodOver(false);
        // Two articles, so that an interruption after the first leaves one to do. Each costs
        // 65.5957 F, 10 euros once converted.
        for (const char* code : {"ART1", "ART2"}) {
            auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("ElementArt"), dao::dbOpenTable});
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QString::fromLatin1(code));
            for (const auto& [field, value] : {std::pair{"PA", 65.5957}, {"Fg", 10.0}, {"Ben", 50.0}, {"Pv", 131.1914}})
                rs->Fields(QString::fromLatin1(field)).SetValue(value);
            rs->Update();
        }
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. If a test has already deleted it,
        // the QPointer is null and the delete does nothing.
        delete form;
        QCoreApplication::processEvents();
        // A hook set by a test may capture one of its locals, so none may stay installed.
        taxes::resetEuroCheckHooks();
        ShellTest::TearDown();
    }
    // The end date lies either in the past or far ahead, so that the clock of the machine does not
    // decide the outcome.
    void setFrancPeriodOver(bool over)
    {
        EcritParametre(QStringLiteral("Devises"), QStringLiteral("Date Fin Franc"),
                       over ? QStringLiteral("01/01/2002") : QStringLiteral("01/01/2099"));
    }
    // Overwrites `form`, so a test opening a second window must delete the first. A refused
    // opening leaves the window hidden with nothing to activate; a shown one is made active so
    // that the focus checks hold.
    void open(double rate = kRate)
    {
        form = new FrmChangeMonnaie;
        form->ChangeDeMonnaie(rate);
        if (form->isVisible()) {
            form->activateWindow();
            QApplication::setActiveWindow(form);
        }
        QCoreApplication::processEvents();
    }
    QString text(int row, int column) const { return form->Grid->item(row, column)->text(); }
    // Follows whichever company is open: the euro one after a conversion, the franc one after a
    // refusal or an interruption.
    double articlePA(const char* code) const
    {
        auto rs = OuvreTable(companyDatabase().get(),
                             {QStringLiteral("SELECT PA FROM ElementArt WHERE Code = '%1'").arg(QString::fromLatin1(code)),
                              dao::dbOpenSnapshot});
        return rs->Fields(QStringLiteral("PA")).Value().toDouble();
    }

    const QString kFolder = QStringLiteral("SOC01");
    Answers answers;
    QPointer<FrmChangeMonnaie> form;
};

TEST_F(ConversionWindowTest, ARateOfZeroIsRefusedAndNothingElseHappens)
{
    open(0);
    ASSERT_EQ(answers.shown.size(), 1);
    EXPECT_EQ(answers.shown.at(0).text(), QStringLiteral("Vous ne pouvez pas définir une valeur d'Euro nulle !"));
    EXPECT_EQ(answers.shown.at(0).title, QStringLiteral("Erreur"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->ConvertOk());
    EXPECT_FALSE(QDir(data()).exists(QStringLiteral("Euro")));
    EXPECT_EQ(currentFolderName(), kFolder);
}

TEST_F(ConversionWindowTest, TheWarningOffersItsDocumentAndMayCancel)
{
    // 3 picks the last button of the warning, which cancels. The queue is then empty, so the
    // second open() is answered by 1 and goes through.
    answers.queue = {3};
    open();
    ASSERT_EQ(answers.shown.size(), 1);
    const messages::MessageRequest& warning = answers.shown.at(0);
    EXPECT_EQ(warning.title, QStringLiteral("Avertissement sur la conversion Euro"));
    EXPECT_EQ(warning.window, messages::MessageWindow::Info);
    ASSERT_EQ(warning.buttons.size(), 3);
    EXPECT_TRUE(warning.buttons.at(1).isInfo);
    EXPECT_TRUE(warning.document.endsWith(QStringLiteral("/EuroHtml/Velmarot.htm")));
    EXPECT_FALSE(warning.document.startsWith(data())); // beside the data directory, not in it
    EXPECT_FALSE(form->isVisible());

    answers.shown.clear();
    delete form;
    open();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Conversion du dossier en Euro"));
}

TEST_F(ConversionWindowTest, CustomersMustBeConvertedOnceTheFrancPeriodIsOver)
{
    // While the franc period lasts the box starts unticked and can be changed; afterwards it is
    // ticked and locked.
    for (bool over : {false, true}) {
        setFrancPeriodOver(over);
        open();
        EXPECT_EQ(form->Coche->isChecked(), over) << over;
        EXPECT_EQ(form->Coche->isEnabled(), !over) << over;
        EXPECT_EQ(form->Saisie->Text(), QStringLiteral("P"));
        delete form;
    }
}

TEST_F(ConversionWindowTest, TheGridListsTheFilesAndPassesTheFocusAtItsEnds)
{
    open();
    ASSERT_EQ(form->Grid->rowCount(), 13);
    EXPECT_EQ(text(0, 0), QStringLiteral("  Tarifs des fournisseurs"));
    EXPECT_EQ(text(12, 0), QStringLiteral("  Rubriques de paye"));
    EXPECT_EQ(form->Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Existants   "));
    EXPECT_EQ(form->Grid->currentRow(), 0);

    form->Grid->setFocus();
    QTest::keyClick(form->Grid, Qt::Key_Return); // does nothing
    EXPECT_EQ(form->Grid->currentRow(), 0);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->Grid, Qt::Key_Down);
    EXPECT_EQ(form->Grid->currentRow(), 1);
    // The first Up goes from row 1 back to row 0; the second finds no row above and hands the
    // focus to the check box.
    QTest::keyClick(form->Grid, Qt::Key_Up);
    QTest::keyClick(form->Grid, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), form->Coche);

    form->Grid->setFocus();
    form->Grid->setCurrentCell(12, 0);
    QTest::keyClick(form->Grid, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), form->Bouton[1]);

    // Outside a conversion, Echap only says that nothing was converted.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->ConvertOk());
}

TEST_F(ConversionWindowTest, ValidatingConvertsAndShowsTheCounts)
{
    open();
    // Queued after open(), whose warning has already been answered by 1, so this 2 goes to the
    // question raised by F2.
    answers.queue = {2}; // "&Non"
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(currentFolderName(), kFolder);
    EXPECT_DOUBLE_EQ(articlePA("ART1"), 65.5957);

    // The queue is empty again: the question gets 1 and the conversion runs.
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->ConvertOk());
    // Row 1 is the articles; column 1 counts the existing rows and column 2 the converted ones.
    EXPECT_EQ(text(1, 1), QStringLiteral("  2"));
    EXPECT_EQ(text(1, 2), QStringLiteral("  2"));
    EXPECT_EQ(text(0, 2), QStringLiteral("  0"));
    EXPECT_EQ(text(5, 2), QString()); // customers were not asked for
    EXPECT_EQ(form->ProgressBar->value(), 100);
    EXPECT_TRUE(form->Bouton[1]->isEnabled());
    EXPECT_FALSE(form->Bouton[0]->isEnabled());
    EXPECT_EQ(currentFolderName(), kFolder);
    EXPECT_DOUBLE_EQ(articlePA("ART1"), 10);
    EXPECT_TRUE(QDir(data()).exists(QStringLiteral("SOC01_F")));
    EXPECT_EQ(answers.shown.last().title, QStringLiteral("Conversion terminée"));
}

TEST_F(ConversionWindowTest, EchapOrAClickOnInterrompreDuringTheArticlesAbandons)
{
    for (bool byKey : {true, false}) {
        open();
        answers.shown.clear();
        answers.queue = {1, 1}; // the conversion, then the interruption
        bool posted = false;
        // The first count written in the articles' row triggers the interruption, once per pass.
        // The connection ends with `form`, which is deleted before `posted` goes out of scope.
        QObject::connect(form->Grid->model(), &QAbstractItemModel::dataChanged, form, [&](const QModelIndex& index) {
            if (posted || index.row() != 1 || index.column() != 2 || text(1, 2).trimmed().isEmpty())
                return;
            posted = true;
            // Posted, not sent: the event waits until the running conversion lets events through,
            // instead of entering the window in the middle of a grid update. Qt deletes a posted
            // event itself, so it must come from new.
            if (byKey)
                QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            else
                QCoreApplication::postEvent(form->Bouton[0], new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                                             QPointF(5, 5), Qt::LeftButton,
                                                                             Qt::NoButton, Qt::NoModifier));
        });
        QTest::keyClick(form, Qt::Key_F2);
        EXPECT_TRUE(posted) << byKey;
        EXPECT_TRUE(answers.any(QStringLiteral("Confirmez-vous l'interruption de la conversion ?"))) << byKey;
        EXPECT_TRUE(answers.any(QStringLiteral("La conversion a été annulée."))) << byKey;
        EXPECT_FALSE(form->isVisible()) << byKey;
        EXPECT_FALSE(form->ConvertOk()) << byKey;
        EXPECT_FALSE(QDir(data()).exists(QStringLiteral("Euro"))) << byKey;
        EXPECT_EQ(currentFolderName(), kFolder) << byKey;
        EXPECT_DOUBLE_EQ(articlePA("ART2"), 65.5957) << byKey;
        delete form;
    }
}

TEST_F(ConversionWindowTest, TheOpeningCheckConvertsThroughTheWindow)
{
    installEuroConversionWindow();
    int informationOpened = 0;
    taxes::euroCheckHooks().openCompanyInformation = [&] { ++informationOpened; };
    setFrancPeriodOver(true);
    // The check returns only after the conversion, so the click has to be scheduled beforehand. It
    // fires once events are processed, looks for the visible window among the top-level widgets
    // and presses the button that validates.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<FrmChangeMonnaie*>(w); f && f->isVisible())
                f->Bouton_Click(1);
    });
    taxes::VerifieDossierEuro(QDate(2026, 1, 1));
    EXPECT_TRUE(answers.any(QStringLiteral("Souhaitez-vous exécuter cette procédure maintenant ?")));
    EXPECT_EQ(informationOpened, 1);
    EXPECT_DOUBLE_EQ(articlePA("ART1"), 10);
}

TEST_F(ConversionWindowTest, TextsFitTheWindow)
{
    // The window goes through ChangeDeMonnaie(), its warning answered by 1, before its texts are
    // checked. Any problem found is printed on a line of its own.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("FrmChangeMonnaie"), [] {
        auto* w = new FrmChangeMonnaie;
        w->ChangeDeMonnaie(kRate);
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
