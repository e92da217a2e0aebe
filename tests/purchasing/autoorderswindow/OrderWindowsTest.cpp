/*
 * Drives the two automatic ordering windows and the lists they open with simulated clicks. A
 * responder pushed on the modal seam plays the user: it records every message and returns a button
 * number, so no box waits for input. A test opens a form, clicks Bouton[1], finds the resulting
 * list by its type with shownList(), presses one of its buttons, and compares the recorded texts
 * or the rows of orders(). Replies other than the first button must be put in `answers` before the
 * click that raises the messages.
 */
#include "library/LibraryFixture.h"

#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "purchasing/autoorders/OrderWorkTables.h"
#include "purchasing/autoorderswindow/frmAppro.h"
#include "purchasing/autoorderswindow/frmCdeAuto.h"
#include "purchasing/batchwindow/frmImpSupGrp.h"
#include "security/rights/Rights.h"
#include "support/FormTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Two supplies under their threshold from two suppliers; every message
// recorded and answered with `answers` in turn (1 when none is left).
class OrderWindowsTest : public LibraryTest {
protected:
    OrderWindowsTest()
        : LibraryTest({"ElementPrixAchat", "Fournisseur", "CmdFou", "CmdFouLigne", "Devis", "DevisLigne",
                       "SysPositFiches"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Needs the database opened by LibraryTest::SetUp, and must come before a test opens a
        // list or registers a standard view.
        lists::CreeTablesVues(base.get());
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        add("Fournisseur", {{"Code", "POINTP"}, {"Nom", "Point P"}});
        add("Fournisseur", {{"Code", "CEDEO"}, {"Nom", "Cedeo"}});
        supply("A-SOUS", "POINTP");
        supply("C-PLOMB", "CEDEO");
        // The value returned is the number of the button pressed, counted from 1. Texts, titles
        // and buttons get one entry per message, so an index means the same message in all three
        // until a test clears one of them.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            static const char* const icons[] = {"!", "i", "?"};
            // A message is flattened to one string: icon sign, one # per beep, then the lines
            // joined by @. A question with one beep and two lines reads "?#first@second"; an icon
            // outside 0 to 2 gives no sign.
            QString text = r.icon >= 0 && r.icon <= 2 ? QString::fromLatin1(icons[r.icon]) : QString();
            texts << text + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
            titles << r.title;
            QStringList captions;
            // A + marks the default button and a - the one Escape presses, as in
            // "+&Editer;-&Quitter".
            for (const messages::MessageButton& b : r.buttons)
                captions << (b.isDefault ? QStringLiteral("+") : QString()) + (b.isEscape ? QStringLiteral("-") : QString())
                                + b.caption;
            buttons << captions.join(QLatin1Char(';'));
            return answers.isEmpty() ? 1 : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        // Deleting one window may take others with it. The guarded pointers then turn null, and
        // deleting null does nothing, so no window is deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Popped after the windows are gone, so that a message raised while one closes still gets
        // an answer.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }
    // Stock is 10 - 7 = 3, under the threshold of 5, so 17 units are needed to come back to 20.
    void supply(const QString& code, const QString& fournisseur)
    {
        add("ElementArt", {{"Code", code}, {"Type", "F"}, {"NumPA", 1}, {"libellestd", code}, {"Unite", "U"},
                           {"CodeTva", 2}});
        add("ElementStock", {{"CodeElem", code}, {"QttAppro", 10}, {"QttConso", 7}, {"SeuilSecu", 5}, {"QteNormale", 20}});
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", 1}, {"CodeFour", fournisseur}, {"PAPublic", 10.0},
                                 {"RemiseFour", 20.0}, {"PaNet", 8.0}});
    }
    // Null when no visible window has the type; with several, the last one met wins.
    template <class W>
    static W* shown()
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<W*>(w); x && x->isVisible())
                found = x;
        return found;
    }
    // A list already unloaded may still exist as a widget until its deferred deletion runs, so it
    // is passed over. Null when no list of that type is on screen.
    static lists::frmZUVListe* shownList(const QString& type)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                                  && l->GetType() == type)
                return l;
        return nullptr;
    }
    // The buttons share one object name and differ by their Index property. An index that matches
    // none clicks nothing, and the failure then shows in the caller's next check.
    static void press(lists::frmZUVListe* l, int index)
    {
        for (QWidget* w : l->findChildren<QWidget*>(QStringLiteral("Bouton")))
            if (w->property("Index").toInt() == index)
                QTest::mouseClick(qobject_cast<QAbstractButton*>(w), Qt::LeftButton);
        // No event loop runs here, so windows closed with deleteLater would linger. They are
        // destroyed now, which means `l` may be gone once this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One string per order line: code, supplier, article, quantity. Sorting by supplier puts CEDEO
    // before POINTP. The inner join leaves out an order without lines.
    QStringList orders()
    {
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT CmdFou.Code, CodeFou, CodeElem, Qte FROM CmdFou INNER JOIN"
                                                     " CmdFouLigne ON CmdFou.Code = CmdFouLigne.Code ORDER BY CodeFou"),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringList{rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                               rs->Fields(2).Value().toString(), rs->Fields(3).Value().toString()}
                       .join(QLatin1Char(' '));
        return out;
    }

    // A member, so it holds from before SetUp until after TearDown.
    security::ScopedSuspend rights;
    QStringList texts;
    QStringList titles;
    QStringList buttons;
    // Taken from the front, one for each message; once empty, every further message gets button 1.
    QList<int> answers;
};

TEST_F(OrderWindowsTest, ReplenishmentListsTheOrdersCreatesThemAndOffersToPrintTheFirst)
{
    EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("ParamDéfaut_CDEFOUR"), 1);
    // Guarded, because creating the orders may close and delete the form before the test looks at
    // it again.
    QPointer<frmAppro> form = frmAppro::ActiveForm(nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Réapprovisionnement"));
    EXPECT_EQ(form->LabelFournisseur->text(), QStringLiteral("Tous"));
    EXPECT_EQ(form->LabelFamille->text(), QStringLiteral("Toutes"));
    // `answers` is still empty, so the confirmation gets button 1 and the list opens.
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("?#Confirmez-vous le réapprovisionnement@automatique du stock ?"));
    lists::frmZUVListe* list = shownList(QStringLiteral("APPRO"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Réapprovisionnement : Liste des commandes à générer"));
    // Two suppliers, so two orders to generate.
    EXPECT_EQ(list->NbrTotal(), 2);

    texts.clear();
    answers = {1, 1}; // confirm, then "Editer"
    press(list, 1);
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("?#Confirmez-vous la création des commandes@aux fournisseurs affichés ?"));
    const QStringList created = orders();
    ASSERT_EQ(created.size(), 2);
    // The codes are not fixed in advance: they are read from the rows, then expected at their
    // place in the closing message.
    const QString first = created[0].section(QLatin1Char(' '), 0, 0);
    const QString last = created[1].section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(created[0].section(QLatin1Char(' '), 1), QStringLiteral("CEDEO C-PLOMB 17"));
    EXPECT_EQ(created[1].section(QLatin1Char(' '), 1), QStringLiteral("POINTP A-SOUS 17"));
    EXPECT_EQ(texts[1], QStringLiteral("i#2 / 2 commandes générées.@@Première commande : ") + first
                            + QStringLiteral("@Dernière commande : ") + last);
    // Unlike `texts`, `buttons` was not cleared: 0 is the first confirmation, 1 the creation
    // question, 2 the closing message.
    EXPECT_EQ(buttons[2], QStringLiteral("+&Editer;-&Quitter"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: the form already deleted, or merely hidden.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    // Button 1 of the closing message, "Editer", leads to the printing window.
    frmImpSupGrp* batch = shown<frmImpSupGrp>();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->windowTitle(), QStringLiteral("Edition des commandes"));
}

// The lists' standard views are shared by the workstations; each still lists
// its own work tables.
TEST_F(OrderWindowsTest, ReplenishmentListsShowThisWorkstationsOrdersWhenAnotherOpenedThemFirst)
{
    // Any number will do as long as it differs from the current station's.
    const QString other = currentStationNumber() == QLatin1String("98") ? QStringLiteral("97") : QStringLiteral("98");
    const purchasing::OrderWorkTables theirs = purchasing::tablesReappro(other);
    // Nothing is added to these tables, so a list that still read the view stored for the other
    // station could not show the two orders expected below.
    purchasing::prepareTablesReappro(*base, theirs);
    ASSERT_TRUE(lists::ensureStandardView(base.get(), QStringLiteral("APPRO"), theirs.recap,
                                          QStringLiteral("SELECT CodeFour, MontantHT FROM ") + theirs.recap));
    ASSERT_TRUE(lists::ensureStandardView(base.get(), QStringLiteral("APPROD"), theirs.lignes,
                                          QStringLiteral("SELECT CodeElem, Qte FROM ") + theirs.lignes));

    QPointer<frmAppro> form = frmAppro::ActiveForm(nullptr);
    ASSERT_TRUE(form);
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    lists::frmZUVListe* list = shownList(QStringLiteral("APPRO"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NbrTotal(), 2);
    // Button 2 opens the lines of an order; each supplier has a single article, hence one line.
    press(list, 2);
    lists::frmZUVListe* detail = shownList(QStringLiteral("APPROD"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->NbrTotal(), 1);
}

TEST_F(OrderWindowsTest, AutomaticOrdersNeedADocumentAndCancellingCreatesNothing)
{
    QPointer<frmCdeAuto> form = frmCdeAuto::ActiveForm(nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Commandes automatiques"));
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    // Comparing the whole list also proves that the refusal was the sole message, with no
    // confirmation asked.
    EXPECT_EQ(texts, QStringList{QStringLiteral("!#La zone 'Devis' doit être renseignée !")});

    texts.clear();
    // D9 does not exist yet: the code is filled in, so the check on the empty field passes and the
    // search itself finds nothing.
    form->Document->SetText(QStringLiteral("D9"));
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(texts, QStringList{QStringLiteral("!#Aucun devis ne correspond aux critères spécifiés.")});

    texts.clear();
    add("Devis", {{"Code", "D1"}, {"DossierEuro", true}});
    // The line names its supplier in FourSsTrait, and this one line gives the single order the
    // list counts.
    add("DevisLigne", {{"Code", "D1"}, {"NumLig", 1}, {"Type", "F"}, {"CodeElem", "A-SOUS"}, {"Libelle", "Sable"},
                       {"Deb", 8.0}, {"Qte", 2}, {"FourSsTrait", "POINTP"}});
    form->Document->SetText(QStringLiteral("D1"));
    answers = {1, 2}; // confirm the gathering, cancel the creation
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(texts.value(0), QStringLiteral("?#Confirmez-vous la génération automatique@des commandes à partir du devis 'D1' ?"));
    lists::frmZUVListe* list = shownList(QStringLiteral("CDEAUTO"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->NbrTotal(), 1);
    press(list, 1);
    // Entry 0 is the gathering question, 1 the creation question answered with 2, and 2 the
    // outcome.
    EXPECT_EQ(texts.value(2), QStringLiteral("i#Aucune commande générée."));
    EXPECT_TRUE(orders().isEmpty());
}

} // namespace

namespace {

TEST_F(OrderWindowsTest, TextsFitTheWindows)
{
    // Problems of both windows are gathered before the check, so one failure reports them all.
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmAppro"), [] { return frmAppro::ActiveForm(nullptr); });
    problems += formtexts::renderAndCheck(QStringLiteral("frmCdeAuto"), [] { return frmCdeAuto::ActiveForm(nullptr); });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
