/*
 * Drives the component update window as a user would, with keys, mouse and the works list, and
 * checks both its messages and the stored lines. A test opens the window in one mode, types into
 * its fields, then validates with F2; the window asks for confirmation, runs the update and
 * reports the count. Works come from a typed code, from a selection ticked in the list, or from
 * the whole library when neither is given. Messages never reach the screen: a responder records
 * each one and answers 1.
 */
#include "estimate_tools/componentupdatewindow/frmRempCompo.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "library/works/CalculeOuvrage.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"

#include "library/LibraryFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

// Google Test finds this by argument-dependent lookup, so it has to stand in the global namespace
// like QString, outside the unnamed one below. Failures then print readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// DALLE holds an article, CHAPE holds the work DALLE, MUR holds three
// articles (one whose code holds a quote), VIDE holds nothing.
class ComponentUpdateWindowTest : public LibraryTest {
protected:
    ComponentUpdateWindowTest()
        : LibraryTest({"ElementPrixAchat", "FamilleArticle", "FamilleOuvrage", "Fournisseur", "SysPositFiches"})
    {
    }
    // The data goes in before any window opens, since the window refuses to open on a library
    // without works.
    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        // The answer 1 accepts every confirmation, so validating goes straight on to the update.
        // The lambda holds the fixture's address and must be popped in TearDown.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return 1;
        });
        article(QStringLiteral("BRIQUE"), QStringLiteral("F"), 1, 1.5, 2);
        article(QStringLiteral("L'ANGLE"), QStringLiteral("F"), 3, 4, 5);
        article(QStringLiteral("CIMENT"), QStringLiteral("F"), 10, 12, 15);
        base->Execute(QStringLiteral("UPDATE ElementArt SET Libelle = 'Ciment gris', Unite = 'SAC' WHERE Code = 'CIMENT'"));
        // Names in code order, so that the works list shows them so.
        work(QStringLiteral("CHAPE"), {{"Libelle", "Chape"}});
        line(QStringLiteral("CHAPE"), 1, QStringLiteral("DALLE"), 1);
        work(QStringLiteral("DALLE"), {{"Libelle", "Dalle béton"}, {"Unite", "M2"}});
        line(QStringLiteral("DALLE"), 1, QStringLiteral("CIMENT"), 1);
        work(QStringLiteral("MUR"), {{"Libelle", "Mur en briques"}});
        line(QStringLiteral("MUR"), 1, QStringLiteral("BRIQUE"), 10);
        line(QStringLiteral("MUR"), 2, QStringLiteral("L'ANGLE"), 1);
        line(QStringLiteral("MUR"), 3, QStringLiteral("CIMENT"), 2);
        work(QStringLiteral("VIDE"), {{"Libelle", "Vide"}});
        // Gives the works stored prices to start from. VIDE has no lines and is left out.
        for (const char* code : {"CHAPE", "DALLE", "MUR"})
            CalculeOuvrage(QString::fromLatin1(code));
    }
    // Windows are held through QPointer because closing one can delete it or another in the list.
    // Whatever survives is deleted explicitly, and deleting a null pointer does nothing. The
    // responder is popped only afterwards, so a message raised during closing is still answered.
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmRempCompo*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        QCoreApplication::processEvents();
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyServices();
        LibraryTest::TearDown();
    }

    // Mode 0 adds, 1 replaces and 9 removes. Returns null if the window refuses to open.
    // Activation and event processing come before any typing because focus depends on them.
    frmRempCompo* open(int mode)
    {
        window = frmRempCompo::ActiveForm(nullptr, mode);
        if (window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    // Field 0 is the work, 1 the component, 2 its replacement and 3 the quantity. This overload
    // hides the inherited field that reads a table column, which the using-declaration further
    // down makes available again.
    ctl::StdSais* field(int i) { return window->Saisie[size_t(i)]; }
    // Types into a field and leaves it with Tab, as the user does.
    void type(int i, const QString& text)
    {
        // While all works or a selection are meant, a text lies in place of the works field;
        // clicking it gives access to the field.
        if (i == 0 && window->TxtTous->isVisible())
            QTest::mouseClick(window->TxtTous, Qt::LeftButton);
        field(i)->setFocus();
        QCoreApplication::processEvents();
        // Selecting first makes the keys replace the old content. An empty text is entered with
        // Backspace, and a field that is already empty is just left.
        field(i)->selectAll();
        if (text.isEmpty() && !field(i)->text().isEmpty())
            QTest::keyClick(field(i), Qt::Key_Backspace);
        else if (!text.isEmpty())
            QTest::keyClicks(field(i), text);
        // Leaving the field is what looks the code up and fills the label beside it, so tests read
        // labels only after this.
        QTest::keyClick(field(i), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Clears earlier messages first, so that afterwards index 0 is the confirmation, or the
    // refusal, and index 1 the final count.
    void validate()
    {
        texts.clear();
        titles.clear();
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
    }
    // The works list the search key opened.
    lists::frmZUVListe* worksList()
    {
        // The field may be covered by the text for all works, and a hidden field cannot take the
        // focus that F4 needs.
        field(0)->show();
        field(0)->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(field(0), Qt::Key_F4);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == "ELEMOUV")
                return l;
        return nullptr;
    }
    // Ticks these works in the list and takes the choice.
    void tick(const QStringList& codes)
    {
        lists::frmZUVListe* list = worksList();
        ASSERT_TRUE(list);
        // Walks the rows from the first and moves one at a time until the move returns -1. The row
        // is read before each move, so the first one is not skipped.
        list->Positionne(0, lists::PositFirst);
        do {
            if (codes.contains(list->GetID().toString()))
                list->Sélectionne(false);
        } while (list->Positionne(1, lists::PositRelative) != -1);
        // The last argument tells the window what to do: 1 takes the ticked works, 0 forgets them.
        window->FromZUVListe(list, QStringLiteral("ELEMOUV"), 1);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    QStringList lines(const QString& work)
    {
        QStringList out;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT NumLig, CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = '%1' ORDER BY NumLig")
                .arg(work),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << QStringLiteral("%1:%2:%3")
                       .arg(rs->Fields(0).Value().toInt())
                       .arg(rs->Fields(1).Value().toString())
                       .arg(rs->Fields(2).Value().toDouble());
        return out;
    }
    // Stored prices equal those of a fresh calculation.
    void expectPricedAgain(const QString& work)
    {
        // Both prices are read before the calculation, which writes over them.
        const double pr = field(QStringLiteral("ElementOuv"), work, QStringLiteral("Pr"));
        const double pv = field(QStringLiteral("ElementOuv"), work, QStringLiteral("Pv"));
        CalculeOuvrage(work);
        EXPECT_DOUBLE_EQ(field(QStringLiteral("ElementOuv"), work, QStringLiteral("Pr")), pr) << qPrintable(work);
        EXPECT_DOUBLE_EQ(field(QStringLiteral("ElementOuv"), work, QStringLiteral("Pv")), pv) << qPrintable(work);
    }
    using LibraryTest::field;

    // Becomes null if the window deletes itself, so a test can check that it is still there.
    QPointer<frmRempCompo> window;
    QStringList texts;
    QStringList titles;
};

TEST_F(ComponentUpdateWindowTest, AddingToAllWorksMergesAppendsAndPricesAgain)
{
    ASSERT_TRUE(open(0));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ajouter une composante d'ouvrage"));
    EXPECT_EQ(window->Texte[1]->text(), QStringLiteral("Composante à ajouter :"));
    EXPECT_FALSE(field(2)->isVisible());
    EXPECT_TRUE(field(3)->isVisible());
    EXPECT_TRUE(window->TxtTous->isVisible());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));

    // The label shows the article's name and the quantity's label its unit.
    type(1, "CIMENT");
    EXPECT_EQ(window->Label[1]->text(), QStringLiteral("Ciment gris"));
    EXPECT_EQ(window->Label[3]->text(), QStringLiteral("SAC"));
    type(3, "4");
    validate();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[0], QStringLiteral("Confirmez-vous la mise à jour\nde tous les ouvrages ?"));
    EXPECT_EQ(texts[1], QStringLiteral("4 / 4 ouvrages modifiés."));
    EXPECT_EQ(titles[1], QStringLiteral("Ajouter une composante d'ouvrage"));
    // All three outcomes of adding 4: DALLE goes from 1 to 5 and MUR from 2 to 6 on their existing
    // lines, while CHAPE and VIDE get a line after their last one.
    EXPECT_EQ(lines("DALLE"), QStringList({"1:CIMENT:5"}));
    EXPECT_EQ(lines("MUR"), QStringList({"1:BRIQUE:10", "2:L'ANGLE:1", "3:CIMENT:6"}));
    EXPECT_EQ(lines("CHAPE"), QStringList({"1:DALLE:1", "2:CIMENT:4"}));
    EXPECT_EQ(lines("VIDE"), QStringList({"1:CIMENT:4"}));
    EXPECT_TRUE(queued().isEmpty());
    for (const char* code : {"CHAPE", "DALLE", "MUR", "VIDE"})
        expectPricedAgain(QString::fromLatin1(code));
    EXPECT_GT(field(QStringLiteral("ElementOuv"), QStringLiteral("VIDE"), QStringLiteral("Pv")), 0);
    // The window stays open for another run.
    EXPECT_TRUE(window && window->isVisible());
}

TEST_F(ComponentUpdateWindowTest, RefusedNestingsAreSkippedSilently)
{
    ASSERT_TRUE(open(0));
    const struct {
        const char* work;
        const char* component;
        const char* message;
    } cases[] = {
        {"DALLE", "DALLE", "0 / 1 ouvrage modifié."}, // itself
        {"DALLE", "MUR", "0 / 1 ouvrage modifié."},   // DALLE is a component of CHAPE
        {"MUR", "CHAPE", "0 / 1 ouvrage modifié."},   // CHAPE holds a work
        {"MUR", "DALLE", "1 / 1 ouvrage modifié."},
    };
    // The same window serves all cases, each overwriting the fields of the one before. A refused
    // nesting still asks for confirmation and reports 0 of 1; exactly two messages prove that
    // nothing else was said.
    for (const auto& c : cases) {
        type(0, QString::fromLatin1(c.work));
        type(1, QString::fromLatin1(c.component));
        type(3, "1");
        validate();
        ASSERT_EQ(texts.size(), 2) << c.work << " " << c.component << qPrintable(texts.join('|'));
        EXPECT_EQ(texts[0], QStringLiteral("Confirmez-vous la mise à jour\nde l'ouvrage [%1] ?").arg(c.work));
        EXPECT_EQ(texts[1], QString::fromUtf8(c.message)) << c.work << " " << c.component;
    }
    // Only the last case was allowed, so DALLE is unchanged and MUR gains just one line.
    EXPECT_EQ(lines("DALLE"), QStringList({"1:CIMENT:1"}));
    EXPECT_EQ(lines("MUR"), QStringList({"1:BRIQUE:10", "2:L'ANGLE:1", "3:CIMENT:2", "4:DALLE:1"}));
}

TEST_F(ComponentUpdateWindowTest, ReplacingAQuotedCodeInAllWorksCountsOverTheLibrary)
{
    // Added before the window opens, so that two of the four works hold the quoted code.
    line(QStringLiteral("VIDE"), 1, QStringLiteral("L'ANGLE"), 3);
    ASSERT_TRUE(open(1));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Remplacer une composante d'ouvrage"));
    EXPECT_FALSE(field(3)->isVisible());
    EXPECT_TRUE(window->TxtTous->text().isEmpty());
    // The component has to be in place before the works list opens, as the list narrows itself by
    // it.
    type(1, "L'ANGLE");
    type(2, "BRIQUE");

    // Ticking "Concernés" narrows the works list to those holding the
    // component, the quote included.
    lists::frmZUVListe* list = worksList();
    ASSERT_TRUE(list);
    // The list has several boxes of the same class, told apart by their Index property.
    ctl::StdCoche* concernes = nullptr;
    for (ctl::StdCoche* box : list->findChildren<ctl::StdCoche*>())
        if (box->property("Index").toInt() == 2)
            concernes = box;
    ASSERT_TRUE(concernes);
    QTest::mouseClick(concernes, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->NbrTotal(), 2);
    EXPECT_TRUE(list->windowTitle().endsWith(QStringLiteral("Ouvrages concernés par la mise à jour")))
        << qPrintable(list->windowTitle());
    // Unticking brings back all four works, so the filter leaves nothing behind.
    QTest::mouseClick(concernes, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->NbrTotal(), 4);
    // Leaves the list without taking a choice, so the run below covers all works.
    window->FromZUVListe(list, QStringLiteral("ELEMOUV"), 0);
    list->close();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();

    validate();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[0],
              QStringLiteral("Confirmez-vous la mise à jour de tous les ouvrages\ncontenant la composante [L'ANGLE] ?"));
    // Two works changed out of the whole library of four, not out of the two that hold the
    // component.
    EXPECT_EQ(texts[1], QStringLiteral("2 / 4 ouvrages modifiés."));
    EXPECT_EQ(lines("MUR"), QStringList({"1:BRIQUE:10", "2:BRIQUE:1", "3:CIMENT:2"}));
    EXPECT_EQ(lines("VIDE"), QStringList({"1:BRIQUE:3"}));
    EXPECT_EQ(lines("DALLE"), QStringList({"1:CIMENT:1"}));
    EXPECT_TRUE(queued().isEmpty());
    expectPricedAgain(QStringLiteral("MUR"));
}

TEST_F(ComponentUpdateWindowTest, RemovingFromTheMiddleRenumbersTheLines)
{
    ASSERT_TRUE(open(9));
    EXPECT_EQ(window->Texte[1]->text(), QStringLiteral("Composante à enlever :"));
    EXPECT_FALSE(field(2)->isVisible());
    EXPECT_FALSE(field(3)->isVisible());
    // A typed work limits the run, which is why the count below is out of 1.
    type(0, "MUR");
    EXPECT_EQ(window->Label[0]->text(), QStringLiteral("Mur en briques"));
    type(1, "L'ANGLE");
    validate();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[1], QStringLiteral("1 / 1 ouvrage modifié."));
    EXPECT_EQ(lines("MUR"), QStringList({"1:BRIQUE:10", "2:CIMENT:2"}));
    EXPECT_TRUE(queued().isEmpty());
    expectPricedAgain(QStringLiteral("MUR"));
}

TEST_F(ComponentUpdateWindowTest, TickedWorksShowAsASelectionAndAloneAreProcessed)
{
    ASSERT_TRUE(open(0));
    // Four ticked works exceed the three codes the label writes out, hence the dots.
    tick({"CHAPE", "DALLE", "MUR", "VIDE"});
    EXPECT_EQ(window->Label[0]->text(), QStringLiteral("CHAPE, DALLE, MUR ..."));
    // Emptying from the list forgets it; a new list is opened next time.
    ASSERT_TRUE(window->listeOuvrages());
    window->FromZUVListe(window->listeOuvrages(), QStringLiteral("ELEMOUV"), 0);
    EXPECT_TRUE(window->Label[0]->text().isEmpty());
    EXPECT_FALSE(window->listeOuvrages());

    // Exactly three codes fit without dots. DALLE is left unticked to show below that it stays
    // unchanged.
    tick({"CHAPE", "MUR", "VIDE"});
    EXPECT_EQ(window->Label[0]->text(), QStringLiteral("CHAPE, MUR, VIDE"));
    // A selection and a typed code exclude each other: the field is blank and the text over it
    // says so.
    EXPECT_TRUE(field(0)->Text().isEmpty());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Sélection"));
    ASSERT_TRUE(window->listeOuvrages());
    // The list is hidden, not destroyed, since it still carries the selection.
    EXPECT_FALSE(window->listeOuvrages()->isVisible());

    type(1, "BRIQUE");
    type(3, "2");
    validate();
    ASSERT_EQ(texts.size(), 2) << qPrintable(texts.join('|'));
    EXPECT_EQ(texts[0], QStringLiteral("Confirmez-vous la mise à jour\ndes ouvrages sélectionnés ?"));
    EXPECT_EQ(texts[1], QStringLiteral("3 / 3 ouvrages modifiés."));
    // MUR already held BRIQUE, so 10 + 2 = 12 on the same line.
    EXPECT_EQ(lines("MUR")[0], QStringLiteral("1:BRIQUE:12"));
    EXPECT_EQ(lines("VIDE"), QStringList({"1:BRIQUE:2"}));
    EXPECT_EQ(lines("DALLE"), QStringList({"1:CIMENT:1"}));

    // Delete in the blank works field forgets the selection.
    QTest::mouseClick(window->TxtTous, Qt::LeftButton);
    field(0)->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(field(0), Qt::Key_Delete);
    QTest::keyClick(field(0), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->Label[0]->text().isEmpty());
    EXPECT_EQ(window->TxtTous->text(), QStringLiteral("Tous"));
}

TEST_F(ComponentUpdateWindowTest, ChecksOnValidateAndUnknownCodes)
{
    // Each row fills the fields only as far as the check it is meant to trigger. An empty text
    // leaves its field untouched.
    const struct {
        int mode;
        const char* composante;
        const char* remplacement;
        const char* message;
    } cases[] = {
        {0, "", "", "Le code de la composante à\najouter doit être renseigné !"},
        {1, "", "", "Le code de la composante à\nremplacer doit être renseigné !"},
        {1, "BRIQUE", "", "Le code de la composante de\nremplacement doit être renseigné !"},
        {1, "BRIQUE", "BRIQUE", "La nouvelle composante doit être\ndifférente de celle à remplacer !"},
        {9, "", "", "Le code de la composante à\nenlever doit être renseigné !"},
    };
    for (const auto& c : cases) {
        // Every case gets a new window, so nothing typed earlier can satisfy a check.
        ASSERT_TRUE(open(c.mode));
        if (*c.composante)
            type(1, QString::fromLatin1(c.composante));
        if (*c.remplacement)
            type(2, QString::fromLatin1(c.remplacement));
        validate();
        // One message only: a failed check ends the validation before the confirmation is asked.
        ASSERT_EQ(texts.size(), 1) << c.mode << " " << c.composante << qPrintable(texts.join('|'));
        EXPECT_EQ(texts[0], QString::fromUtf8(c.message));
        EXPECT_EQ(titles[0], QStringLiteral("Modification des composantes"));
        window->close();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(lines("MUR"), QStringList({"1:BRIQUE:10", "2:L'ANGLE:1", "3:CIMENT:2"}));

    // A code that is neither an article nor a work is refused and undone.
    ASSERT_TRUE(open(1));
    // Gives the field a valid code to fall back on when the unknown one is refused.
    type(1, "CIMENT");
    texts.clear();
    type(1, "INCONNU");
    ASSERT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Ce code ne fait référence ni à un article,"))) << qPrintable(texts[0]);
    // The last title is read because only the texts were cleared above; titles still holds the one
    // from the last validation.
    EXPECT_EQ(titles.last(), QStringLiteral("Code inconnu"));
    EXPECT_EQ(field(1)->Text(), QStringLiteral("CIMENT"));
    // A work is found after the articles.
    type(2, "DALLE");
    EXPECT_EQ(window->Label[2]->text(), QStringLiteral("Dalle béton"));
}

TEST_F(ComponentUpdateWindowTest, OpeningRefusedWithoutWorksOrRight)
{
    // Withholds right 37 alone and grants the others. The window then stays closed without a
    // message.
    companyServices().verifieDroitAcces = [](int droit, const QString&) { return droit != 37; };
    EXPECT_FALSE(open(0));
    EXPECT_TRUE(texts.isEmpty());

    resetCompanyServices();
    QList<int> ended;
    // Records which task is reported as ended. The second refusal comes after the right was
    // granted, so task 37 has to be closed again even though no window opened.
    companyServices().termineTravail = [&](int travail) { ended << travail; };
    // The component lines go before the works they belong to.
    base->Execute(QStringLiteral("DELETE * FROM ElementCompo"));
    base->Execute(QStringLiteral("DELETE * FROM ElementOuv"));
    EXPECT_FALSE(open(0));
    EXPECT_EQ(texts, QStringList({"Modification impossible : aucun ouvrage n'a été défini."}));
    EXPECT_EQ(titles, QStringList({"Modification des composantes"}));
    EXPECT_EQ(ended, QList<int>({37}));
}

} // namespace
