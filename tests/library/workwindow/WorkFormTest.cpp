/*
 * Drives the work form as a user would, with keys and mouse, and compares what it shows with what
 * the database holds. A test opens the form directly with open, or through the works list with
 * openList and then press, and the helpers type into its fields and into its component grid.
 * Messages do not wait for a user: a responder notes each text in texts and replies with answer,
 * or with 1 when none is set. Later tests cover forms kept for reuse, the grid's layout and
 * leaving a refused field.
 */
#include "library/workwindow/frmElemOuv.h"

#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "grid/model/Colonne.h"
#include "grid/view/FrmScrollParam.h"
#include "grid/view/GridPicture.h"
#include "library/workrecord/WorkEditor.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Engine.h"

#include "library/LibraryFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// GoogleTest finds PrintTo through the namespace of the argument's type. QString is global, so
// this stands outside the unnamed namespace; failures then show readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class WorkFormTest : public LibraryTest {
protected:
    WorkFormTest()
        : LibraryTest({"ElementPrixAchat", "FamilleArticle", "FamilleOuvrage", "Fournisseur", "SysPositFiches"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        // The responder captures the fixture, so TearDown has to remove it. Texts are noted
        // decoded, but answer receives the coded form.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << decoded(r.text());
            return answer ? answer(r.text()) : 1;
        });
        article("SUP", "F", 100, 110, 130);
        article("MO", "M", 50, 60, 70);
    }
    void TearDown() override
    {
        // Deleting one window may delete another that belongs to it. The guarded pointers then
        // turn null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmElemOuv*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Removed after the windows are gone, so a message raised while they are destroyed still
        // gets a reply.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyServices();
        LibraryTest::TearDown();
    }

    static QString decoded(const QString& coded)
    {
        // The prefix is dropped only when the second character is #: "i#A@B" becomes A and B on
        // two lines, and a text without a prefix keeps its first characters.
        QString t = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return t.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }
    // One work opened through CodeAGerer, as another form opens it.
    frmElemOuv* open(const QString& code, int op)
    {
        // An op of 0 creates a work and 1 modifies one. The form is deleted in TearDown, or
        // earlier by the test itself.
        form = new frmElemOuv;
        form->CodeAGerer(code, op);
        QApplication::setActiveWindow(form);
        return form;
    }
    lists::frmZUVListe* openList()
    {
        frmElemOuv::OuvreListe(&caller, QStringLiteral("Fiche"));
        list = shownList(QStringLiteral("ELEMOUV"));
        return list;
    }
    // Lists that are hidden or unloaded do not count, so a null answer means that the list has
    // closed, even if its object still exists.
    static lists::frmZUVListe* shownList(const QString& type)
    {
        lists::frmZUVListe* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                                  && l->GetType() == type)
                found = l;
        return found;
    }
    frmElemOuv* press(Qt::Key key)
    {
        QTest::keyClick(list->page(), key);
        // Reset first, so that a key which opens nothing gives null and not the form of an earlier
        // call.
        form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmElemOuv*>(w); f && f->isVisible())
                form = f;
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            QApplication::setActiveWindow(form);
        }
        return form;
    }
    static void goTo(lists::frmZUVListe* l, const QString& code)
    {
        // The loop ends on the code or past the last row, and the check below tells the two apart.
        for (l->MoveFirst(); !l->EOF_() && l->GetID().toString() != code;)
            l->MoveNext();
        ASSERT_FALSE(l->EOF_()) << qPrintable(code);
    }
    // Moves the list to the code and validates it with Enter.
    static void choose(lists::frmZUVListe* l, const QString& code)
    {
        goTo(l, code);
        QTest::keyClick(l->page(), Qt::Key_Return);
    }
    // Types into a field and leaves it with Tab.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    void label(const QString& text)
    {
        form->Libelle->setFocus();
        form->Libelle->selectAll();
        QTest::keyClicks(form->Libelle, text);
        QTest::keyClick(form->Libelle, Qt::Key_Tab);
    }
    // Types into the grid's current cell and leaves it forward.
    void typeCell(const QString& text)
    {
        form->SaisScroll->selectAll();
        // Typing an empty text sends no key, so the selected content has to be erased explicitly.
        if (text.isEmpty())
            QTest::keyClick(form->SaisScroll, Qt::Key_Backspace);
        QTest::keyClicks(form->SaisScroll, text);
        QTest::keyClick(form->SaisScroll, Qt::Key_Tab);
    }
    // The grid's code cell of a line, entered.
    void codeCell(int ligne)
    {
        form->grille().SetFocus();
        form->grille().MoveCellule(std::min(ligne, std::max(1, form->grille().CurMaxLigne())), QStringLiteral("Code"));
        // A new line is reached with the arrow, as the user does.
        while (form->grille().CurLig() < ligne && form->grille().CurLig() == form->grille().CurMaxLigne())
            QTest::keyClick(form->SaisScroll, Qt::Key_Down);
        form->grille().setCurcol(QStringLiteral("Code"));
        ASSERT_EQ(form->grille().Curcol(), "Code");
        ASSERT_EQ(form->grille().CurLig(), ligne);
    }
    double shown(int champ) const { return form->Saisie[size_t(champ)]->valeur(); }
    QStringList storedLines(const QString& work)
    {
        // Each entry is the code and the quantity, in line order. A whole quantity prints without
        // decimals, as in "SUP 2".
        QStringList lines;
        auto rs = base->OpenRecordset(
            QStringLiteral("SELECT CodeCompo, Quantite FROM ElementCompo WHERE CodeOuv = '%1' ORDER BY NumLig")
                .arg(work),
            dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            lines << QStringLiteral("%1 %2").arg(rs->Fields(0).Value().toString()).arg(rs->Fields(1).Value().toDouble());
        return lines;
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    // One mouse event on the grid's surface.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // A move carries no button of its own, only those held down; a release names its button
        // but no longer holds it.
        QMouseEvent e(type, QPointF(at), form->PicScroll->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(form->PicScroll, &e);
    }

    QWidget caller;
    QPointer<lists::frmZUVListe> list;
    QPointer<frmElemOuv> form;
    // Left empty, the reply is 1, which confirms; tests use 2 for "Non".
    std::function<int(const QString&)> answer;
    QStringList texts;
};

TEST_F(WorkFormTest, AWorkIsBuiltFromTheListWithTypedAndSearchedComponents)
{
    work("OUV01", {{"libellestd", "Sous-ouvrage"}});
    line("OUV01", 1, "MO", 2);  // 100 dry, 120 cost, 140 sale
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Fiche Ouvrage [Créer]");
    EXPECT_EQ(form->Saisie[0]->Text(), "OUV02") << "the next free code";
    type(0, "MUR");
    label("Mur de parpaings");

    codeCell(1);
    // An accepted code starts with a quantity of 1, hence 100 at once and 200 after the 2 is
    // typed.
    typeCell("SUP");
    EXPECT_EQ(form->grille().Curcol(), "Qte") << "an accepted code moves to its quantity";
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 100);
    typeCell("2");
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 200);
    EXPECT_EQ(shown(frmElemOuv::kChampPr), 220);
    EXPECT_EQ(shown(frmElemOuv::kChampPv), 260);

    // F4 searches the articles, Shift+F4 the works (RechOuvDefaut off).
    codeCell(2);
    QTest::keyClick(form->SaisScroll, Qt::Key_F4);
    lists::frmZUVListe* articles = shownList(QStringLiteral("RECHART"));
    ASSERT_TRUE(articles);
    // MO adds 50, 60 and 70 to the 200, 220 and 260 of the first line.
    choose(articles, "MO");
    EXPECT_FALSE(shownList(QStringLiteral("RECHART")));
    EXPECT_EQ(form->grille().DonneeL(2, "Code").toString(), "MO");
    EXPECT_EQ(form->grille().Curcol(), "Qte");
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 250);

    codeCell(3);
    QTest::keyClick(form->SaisScroll, Qt::Key_F4, Qt::ShiftModifier);
    lists::frmZUVListe* works = shownList(QStringLiteral("RECHOUV"));
    ASSERT_TRUE(works);
    // OUV01 is worth 2 x MO, so it adds 100, 120 and 140: 250 + 100 = 350, 280 + 120 = 400 and 330
    // + 140 = 470.
    choose(works, "OUV01");
    EXPECT_EQ(form->grille().DonneeL(3, "Type").toString(), "O");
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 350);
    EXPECT_EQ(shown(frmElemOuv::kChampPr), 400);
    EXPECT_EQ(shown(frmElemOuv::kChampPv), 470);

    // F2 saves. In creation the form stays open and is emptied for another work, whereas a
    // modification or a copy closes it.
    QTest::keyClick(form->SaisScroll, Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(value("SELECT libellestd FROM ElementOuv WHERE Code = 'MUR'").toString(), "Mur de parpaings");
    EXPECT_EQ(field("ElementOuv", "MUR", "PA"), 350);
    EXPECT_EQ(field("ElementOuv", "MUR", "Pv"), 470);
    EXPECT_EQ(storedLines("MUR"), QStringList({"SUP 2", "MO 1", "OUV01 1"}));
    // The list opened before the save counts the new work beside OUV01.
    EXPECT_EQ(list->NbrTotal(), 2);
    // Ready for the next work.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->grille().CurMaxLigne(), 0);
}

// Articles and works share one set of codes. At the save OUV02 is taken by a work and OUV03 by an
// article, so the record goes to OUV04, which also becomes the last code remembered.
TEST_F(WorkFormTest, AProposedCodeTakenMeanwhileGivesTheNextFreeOneAtTheSave)
{
    work("OUV01", {{"libellestd", "Sous-ouvrage"}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    ASSERT_EQ(form->Saisie[0]->Text(), "OUV02");
    label("Mur de parpaings");
    codeCell(1);
    typeCell("SUP");
    typeCell("2");
    // Meanwhile another workstation saves a work under that code, and an
    // article under the next one.
    work("OUV02", {{"libellestd", "Autre poste"}});
    article(QStringLiteral("OUV03"), QStringLiteral("F"), 1, 1, 1);

    QTest::keyClick(form->SaisScroll, Qt::Key_F2);
    EXPECT_EQ(texts, QStringList{decoded("i#Le code 'OUV02' a été attribué entre-temps sur un autre poste :@"
                                         "l'enregistrement est fait sous le code 'OUV04'.")});
    EXPECT_EQ(value("SELECT libellestd FROM ElementOuv WHERE Code = 'OUV02'").toString(), "Autre poste");
    EXPECT_EQ(value("SELECT libellestd FROM ElementOuv WHERE Code = 'OUV04'").toString(), "Mur de parpaings");
    EXPECT_EQ(storedLines("OUV04"), QStringList({"SUP 2"}));
    // The lines must follow the new code; filed under OUV02, they would become components of the
    // other workstation's work.
    EXPECT_TRUE(storedLines("OUV02").isEmpty()) << "the other workstation's work keeps its lines";
    EXPECT_EQ(LitParametreDossier(QStringLiteral("ElementOuv"), QStringLiteral("Dernier code")), "OUV04");
}

TEST_F(WorkFormTest, AWorkIsReopenedCopiedAndDeletedFromTheList)
{
    work("MUR", {{"libellestd", "Mur"}, {"Libelle", "Mur"}, {"PA", 250.0}});
    line("MUR", 1, "SUP", 2);
    line("MUR", 2, "MO", 1);
    work("DALLE", {{"libellestd", "Dalle"}, {"Libelle", "Dalle"}});
    line("DALLE", 1, "MUR", 1);
    ASSERT_TRUE(openList());

    goTo(list, "MUR");
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Fiche Ouvrage [Modifier]");
    EXPECT_EQ(form->Saisie[0]->Text(), "MUR");
    EXPECT_EQ(form->grille().DonneeL(2, "Code").toString(), "MO");
    codeCell(2);
    // codeCell only enters the code column; the quantity is reached by naming its column.
    form->grille().setCurcol(QStringLiteral("Qte"));
    typeCell("3");
    // 2 x 100 + 3 x 50 = 350. DALLE holds one MUR, so the save must bring it to 350 as well.
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 350);
    form->Bouton[1]->click();
    EXPECT_FALSE(form->isVisible()) << "Valider closes a modified work";
    EXPECT_EQ(storedLines("MUR"), QStringList({"SUP 2", "MO 3"}));
    EXPECT_EQ(field("ElementOuv", "DALLE", "PA"), 350) << "the work holding it is priced again";

    goTo(list, "MUR");
    ASSERT_TRUE(press(Qt::Key_F5));
    texts.clear();  // no free code follows these codes
    EXPECT_EQ(form->windowTitle(), "Fiche Ouvrage [Copier]");
    // Field 6 holds the reason for the change; a copy fills it in, and the save stores it as
    // MotifMAJ.
    EXPECT_EQ(form->Saisie[6]->Text(), "Copie");
    type(0, "MUR2");
    form->Bouton[1]->click();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_FALSE(form->isVisible()) << "a copy closes once saved";
    EXPECT_EQ(storedLines("MUR2"), QStringList({"SUP 2", "MO 3"}));
    EXPECT_EQ(value("SELECT MotifMAJ FROM ElementOuv WHERE Code = 'MUR2'").toString(), "Copie");
    EXPECT_EQ(storedLines("MUR"), QStringList({"SUP 2", "MO 3"}));

    goTo(list, "MUR");
    // Deleting MUR also removes its lines and the line of DALLE that used it. DALLE is left empty
    // and priced 0, with nothing waiting in the queue.
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementOuv WHERE Code = 'MUR'"), 0);
    EXPECT_TRUE(storedLines("MUR").isEmpty());
    EXPECT_TRUE(storedLines("DALLE").isEmpty());
    EXPECT_EQ(field("ElementOuv", "DALLE", "PA"), 0);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(WorkFormTest, AnEmptiedCodeKeepsItsLineAndF10DeletesIt)
{
    work("MUR", {{"libellestd", "Mur"}, {"Libelle", "Mur"}});
    line("MUR", 1, "SUP", 2);
    line("MUR", 2, "MO", 1);
    open("MUR", 1);
    codeCell(1);
    // An emptied code is refused and SUP comes back, so a line cannot disappear by erasing its
    // code; F10 is the way to delete it.
    typeCell("");
    EXPECT_EQ(texts, QStringList({"Veuillez faire F10 pour supprimer une ligne !"}));
    EXPECT_EQ(form->grille().DonneeL(1, "Code").toString(), "SUP");
    EXPECT_EQ(form->editeur().lignes().size(), 2);

    // The deletion applies to the editor's lines alone until the work is saved, which is why
    // answering "Non" leaves both stored lines.
    QTest::keyClick(form->SaisScroll, Qt::Key_F10);
    ASSERT_EQ(form->editeur().lignes().size(), 1);
    EXPECT_EQ(form->grille().DonneeL(1, "Code").toString(), "MO");
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 50);
    EXPECT_TRUE(form->modifie());

    texts.clear();
    answer = [](const QString&) { return 2; };  // "Non": leaves without saving
    form->Bouton[0]->click();
    EXPECT_EQ(texts, QStringList({"Enregistrer les modifications avant de quitter ?"}));
    EXPECT_EQ(storedLines("MUR"), QStringList({"SUP 2", "MO 1"}));
}

TEST_F(WorkFormTest, ComponentCodesAreRefusedByTheNestingRules)
{
    work("MUR", {{"libellestd", "Mur"}});
    work("DALLE", {{"libellestd", "Dalle"}});
    line("DALLE", 1, "MUR", 1);
    work("SOUS", {{"libellestd", "Sous"}});
    line("SOUS", 1, "SUP", 1);
    // DALLE already holds MUR, so it serves for two refusals: a work inside itself, and a
    // component entered twice.
    open("DALLE", 1);

    // A work that contains a work, chosen in the works list: the list stays.
    codeCell(2);
    QTest::keyClick(form->SaisScroll, Qt::Key_F4, Qt::ShiftModifier);
    lists::frmZUVListe* works = shownList(QStringLiteral("RECHOUV"));
    ASSERT_TRUE(works);
    choose(works, "DALLE");
    EXPECT_EQ(texts, QStringList{"Un ouvrage ne peut être composé de lui-même !"});
    EXPECT_TRUE(shownList(QStringLiteral("RECHOUV"))) << "the list stays open after a refusal";
    texts.clear();
    choose(works, "MUR");
    EXPECT_EQ(texts, QStringList{"Cette référence est déjà présente dans la liste !"});
    EXPECT_TRUE(shownList(QStringLiteral("RECHOUV")));
    // The list is still open after the refusals, so the test removes it before closing the form it
    // was opened from.
    delete works;
    form->close();

    // MUR is held by DALLE: it may not hold a work itself.
    texts.clear();
    // The reply 2 declines the offer to create an article for XYZ further down.
    answer = [](const QString&) { return 2; };
    open("MUR", 1);
    codeCell(1);
    // Works nest one level deep. MUR is a component of DALLE, so it can hold articles but not the
    // work SOUS.
    typeCell("SOUS");
    EXPECT_EQ(texts, QStringList{"L'ouvrage [MUR] ne peut contenir un ouvrage\ncar il fait déjà partie d'un ou "
                                 "plusieurs ouvrage !"});
    EXPECT_EQ(form->grille().DonneeL(1, "Code").toString(), "");
    texts.clear();
    // After a refusal the cell stays current and empty, so the next code is typed in the same
    // place.
    typeCell("XYZ");
    EXPECT_EQ(texts, QStringList{"Ce code ne fait référence ni à un article,\nni à un ouvrage de la bibliothèque.\n\n"
                                 "Souhaitez-vous créer un nouvel article ?"});
    EXPECT_TRUE(form->editeur().lignes().isEmpty());
    // Refused codes leave no line behind and do not mark the work as modified.
    EXPECT_FALSE(form->modifie());
}

TEST_F(WorkFormTest, InModeSEveryEditOfTheRatesAndPricesIsRefused)
{
    const QString refus = QStringLiteral("Le mode de calcul des ouvrages que vous\navez défini en préférence ne "
                                         "permet pas\nla mise à jour des coefficients des ouvrages.");
    work("MUR", {{"libellestd", "Mur"}});
    line("MUR", 1, "SUP", 1);
    open("MUR", 1);
    // The rates, Pr and Pv are tried in turn on one form. Each try must give the refusal exactly
    // once and put the former text back, so the next field starts from an unchanged work.
    for (int champ : {7, 8, 9, 10, frmElemOuv::kChampPr, frmElemOuv::kChampPv}) {
        texts.clear();
        const QString avant = form->Saisie[size_t(champ)]->Text();
        type(champ, "500");
        EXPECT_EQ(texts, QStringList{refus}) << champ;
        EXPECT_EQ(form->Saisie[size_t(champ)]->Text(), avant) << champ;
    }
    EXPECT_FALSE(form->modifie());
}

TEST_F(WorkFormTest, InModeDTheRatesAndPricesRollTheWorkUp)
{
    settings("D", 2, 2, 2);
    // The company's defaults are changed in the table and then loaded again, before any form
    // opens; a new work reads them from the loaded settings.
    base->Execute("UPDATE DefSte SET FgF = 10, FgMO = 20, Ben = 5");
    ChargeParametresSociete();
    work("MUR", {{"libellestd", "Mur"}, {"FgF", 10.0}, {"FgMO", 20.0}});
    line("MUR", 1, "SUP", 1);
    line("MUR", 2, "MO", 1);
    open("MUR", 1);
    EXPECT_EQ(shown(frmElemOuv::kChampPr), 170) << "100 x 1.1 + 50 x 1.2";
    // 100 x 1.1 + 50 x 1.1 = 165. The edit also writes the reason for the change into field 6.
    type(8, "10");
    EXPECT_EQ(shown(frmElemOuv::kChampPr), 165) << "one rate for both";
    EXPECT_EQ(form->Saisie[6]->Text(), "F.G.Main-d'oeuvre");
    // Typing Pv works backwards to the rate in field 10: 198 / 165 = 1.2, hence 20.
    type(frmElemOuv::kChampPv, "198");
    EXPECT_EQ(shown(10), 20);
    // The purchases come to 100 + 50 = 150, so a Pr of 100 is below them: it is refused and 165
    // comes back.
    type(frmElemOuv::kChampPr, "100");
    EXPECT_EQ(texts, QStringList{"Le prix de revient ne peut\nêtre inférieur au déboursé !"});
    EXPECT_EQ(shown(frmElemOuv::kChampPr), 165);
    form->Bouton[1]->click();
    EXPECT_EQ(field("ElementOuv", "MUR", "Pv"), 198);
    EXPECT_EQ(field("ElementOuv", "MUR", "FgMO"), 10);

    // A new work takes the company's default rates.
    texts.clear();
    open("NEUF", 0);
    EXPECT_EQ(shown(7), 10);
    EXPECT_EQ(shown(8), 20);
    EXPECT_EQ(shown(10), 5);
}

// Opening rolls the prices up from the lines, 3 x 100 = 300, for display only. The stored 1 is
// neither shown nor replaced, and closing asks nothing.
TEST_F(WorkFormTest, AStaleWorkShowsItsRolledUpPricesWithoutBeingModified)
{
    work("MUR", {{"libellestd", "Mur"}, {"Libelle", "Mur"}, {"PA", 1.0}, {"Pv", 2.0}});
    line("MUR", 1, "SUP", 3);
    line("MUR", 2, "GONE", 3);
    open("MUR", 1);
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 300);
    EXPECT_EQ(form->grille().CurMaxLigne(), 1) << "a component gone from the library is not shown";
    EXPECT_FALSE(form->modifie());

    form->close();
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(field("ElementOuv", "MUR", "PA"), 1.0);
}

// Opened with Modifier from the list and left at once with Esc, from the
// field the form gives the focus to: nothing changed, nothing is asked.
TEST_F(WorkFormTest, AWorkOpenedFromTheListAndLeftAtOnceAsksNothing)
{
    work("MUR", {{"libellestd", "Mur"}, {"Libelle", "Mur"}, {"PA", 250.0}});
    line("MUR", 1, "SUP", 2);
    line("MUR", 2, "MO", 1);
    ASSERT_TRUE(openList());
    goTo(list, "MUR");
    ASSERT_TRUE(press(Qt::Key_Return));
    ASSERT_EQ(form->windowTitle(), "Fiche Ouvrage [Modifier]");
    texts.clear();
    // The key goes to the widget that holds the focus, so that field's own leaving check takes
    // part; the form is the fallback when nothing has it.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : form, Qt::Key_Escape);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_FALSE(form->isVisible());
}

// A form opened for one work and closed serves the next work as a new form
// would: the next work's fields, label, lines and prices, the standard
// label, the grid's buttons. Another company gets a form of its own.
TEST_F(WorkFormTest, AClosedFormServesTheNextWorkAsANewOne)
{
    work("MUR", {{"libellestd", "Mur"}, {"LibelleTec", "Béton banché"}, {"Famille", "GO"}});
    line("MUR", 1, "SUP", 2);
    line("MUR", 2, "MO", 1);
    line("MUR", 3, "SUP", 1);
    work("DAL", {{"libellestd", "Dalle"}});
    line("DAL", 1, "MO", 4);
    // Gives a snapshot of all that an opening could leave behind, as texts that compare in one go.
    // Place 2 is the label and place 4 the number of lines.
    const auto opened = [this](const QString& code) {
        form->CodeAGerer(code, 1);
        QApplication::setActiveWindow(form);
        QStringList seen{form->windowTitle(), form->isVisible() ? "visible" : "hidden", form->Libelle->toPlainText(),
                         form->TxtTec->isVisibleTo(form) ? "technique" : "standard",
                         QString::number(form->grille().CurMaxLigne()),
                         form->grille().DonneeL(1, QStringLiteral("Code")).toString(),
                         form->Bouton[5]->isEnabled() ? "F10" : "-", form->modifie() ? "modifié" : "-"};
        for (int champ = 0; champ < 15; ++champ)
            seen << form->Saisie[size_t(champ)]->Text();
        return seen;
    };

    // The reference comes from a form that has served no other work. It is deleted before acquire
    // is called.
    form = new frmElemOuv;
    const QStringList asNew = opened("DAL");
    delete form.data();

    form = frmElemOuv::acquire();
    ASSERT_EQ(opened("MUR").at(4), "3");
    // Leaves traces on the form before closing it: the technical label on show, three lines, and
    // the grid on its last line with the F10 button enabled. None may reach the next work.
    QTest::mouseClick(form->Bouton[7], Qt::LeftButton);
    ASSERT_EQ(form->Libelle->toPlainText(), "Béton banché");
    codeCell(3);
    ASSERT_TRUE(form->Bouton[5]->isEnabled());
    form->close();
    ASSERT_FALSE(form->isVisible());
    // Remembers which object was released, to prove that acquire hands back the same one.
    const QPointer<frmElemOuv> closed = form.data();
    frmElemOuv::release(form);

    form = frmElemOuv::acquire();
    EXPECT_EQ(form.data(), closed.data()) << "the closed form was not kept";
    EXPECT_EQ(opened("DAL"), asNew);
    EXPECT_EQ(asNew.at(2), "Dalle");
    // Released once more, so that a kept form exists when the company changes below.
    form->close();
    frmElemOuv::release(form);

    // The kept form holds the grid layout of the company it served.
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    setCompanyDatabase(other);
    // acquire destroys the kept form when the company's database is no longer the one it served,
    // so closed turns null.
    frmElemOuv* fresh = frmElemOuv::acquire();
    EXPECT_TRUE(closed.isNull()) << "a form of the closed company was kept";
    delete fresh;
    // The fixture's database is put back before the other one is closed, as TearDown still needs
    // it.
    setCompanyDatabase(base);
    FermeBase(other);
}

// Another workstation changes the work, its lines and the table's fields
// while the form is closed: the form opened again shows all of it, nothing
// kept from its last opening.
TEST_F(WorkFormTest, AnotherWorkstationsChangesShowAtTheNextOpening)
{
    work("MUR", {{"libellestd", "Mur"}});
    line("MUR", 1, "SUP", 2);
    const auto opened = [this] {
        form = frmElemOuv::acquire();
        form->CodeAGerer(QStringLiteral("MUR"), 1);
        return QStringList{form->Libelle->toPlainText(), QString::number(form->grille().CurMaxLigne()),
                           form->grille().DonneeL(1, QStringLiteral("Qte")).toString(),
                           form->Bouton[6]->isEnabled() ? "supplément" : "-"};
    };
    // A form is closed before it is released; the next acquire may hand it out again.
    const auto closed = [this] {
        form->close();
        frmElemOuv::release(form);
    };
    ASSERT_EQ(opened(), (QStringList{"Mur", "1", "2", "-"}));
    closed();
    {
        // A second connection plays the other workstation, and the block drops it before the form
        // is opened again.
        auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        other->Execute(QStringLiteral("UPDATE ElementOuv SET libellestd = 'Mur porteur' WHERE Code = 'MUR'"));
        other->Execute(QStringLiteral("UPDATE ElementCompo SET Quantite = 3 WHERE CodeOuv = 'MUR'"));
        other->Execute(QStringLiteral("INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) "
                                      "VALUES ('MUR', 2, 'MO', 1)"));
        dao::TableDef td = other->TableDefs()[QStringLiteral("ElementOuv")];
        dao::Field chantier = td.CreateField(QStringLiteral("Chantier"), dao::dbText, 20);
        td.Fields().Append(chantier);
        // The property goes on the field read back from the table, after it has been appended.
        // This Supplement field is what enables button 6 at the next opening.
        td.Fields()[QStringLiteral("Chantier")].Properties().Append(
            chantier.CreateProperty(QStringLiteral("Supplement"), dao::dbBoolean, true));
    }
    EXPECT_EQ(opened(), (QStringList{"Mur porteur", "2", "3", "supplément"}));
    closed();
}

TEST_F(WorkFormTest, SavingChecksTheCodeAndTheLabel)
{
    work("MUR", {{"libellestd", "Mur"}});
    open("NEUF", 0);
    // A refused code leaves the field usable, so the three codes are typed one after the other;
    // NEUF alone passes without a message.
    type(0, "SUP");
    EXPECT_EQ(texts, QStringList{"Ce code correspond à un article !\nVous ne pouvez pas l'utiliser pour un ouvrage."});
    texts.clear();
    type(0, "MUR");
    EXPECT_EQ(texts, QStringList{"Ce code ouvrage existe déjà !\nVous ne pouvez pas l'utiliser à nouveau."});
    texts.clear();
    type(0, "NEUF");
    // The code is now valid, so the save gets as far as the label, which is empty. Nothing is
    // written: MUR remains the one row.
    QTest::keyClick(form->Saisie[1], Qt::Key_F2);
    EXPECT_EQ(texts, QStringList{"Le libellé doit être renseigné !"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementOuv"), 1);
}

TEST_F(WorkFormTest, ACodeWithParenthesesIsRefused)
{
    // The form is created here and not through open, which would activate a window that is
    // expected to stay hidden.
    form = new frmElemOuv;
    form->CodeAGerer("MUR(1)", 0);
    EXPECT_EQ(texts, QStringList({"Le code ouvrage ne peut contenir de parenthèses !"}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WorkFormTest, AMovedAndWidenedColumnComesBackAtTheNextOpening)
{
    work("MUR", {{"libellestd", "Mur"}});
    open("MUR", 1);
    const auto order = [this] {
        QStringList ids;
        // Columns are numbered from 1, and hidden ones are left out so that the list matches what
        // the user sees.
        for (int i = 1; i <= form->grille().NbCol(); ++i)
            if (form->grille().colonne(i)->shownInGrid())
                ids << form->grille().GetIdentifiant(i);
        return ids;
    };
    const QStringList before = order();
    ASSERT_GE(before.size(), 3);
    grid::Scroll& g = form->grille();
    const int y = g.HauteurTitre() / 2;
    // The second column dragged by its title onto the first.
    const QPoint from(g.textRect(0, 2).center().x(), y);
    const QPoint to(g.textRect(0, 1).center().x(), y);
    // The drag follows the real order of events: hover, press, a short move with the button held,
    // the move to the target, release.
    mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, from - QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QStringList moved = before;
    moved.swapItemsAt(0, 1);
    ASSERT_EQ(order(), moved);
    // The first column's border dragged 30 pixels right.
    const int edge = g.textRect(0, 1).right();
    const int width = g.colonne(1)->Largeur();
    mouse(QEvent::MouseMove, {edge, y}, Qt::NoButton, Qt::NoButton);
    // Hovering over the border must already have changed the grid's mode, because the press that
    // follows has to widen the column and not drag it.
    ASSERT_EQ(g.CurMode(), 102);
    mouse(QEvent::MouseButtonPress, {edge, y}, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {edge + 15, y}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, {edge + 30, y}, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {edge + 30, y}, Qt::LeftButton, Qt::NoButton);
    const int widened = g.colonne(1)->Largeur();
    ASSERT_GT(widened, width);
    // The second opening creates a new form, so its order and width must come from what the first
    // one stored, not from the object.
    form->close();

    open("MUR", 1);
    EXPECT_EQ(order(), moved);
    EXPECT_EQ(form->grille().colonne(1)->Largeur(), widened);
}

TEST_F(WorkFormTest, TheComplementPanelEditsAComponentsQuantity)
{
    work("MUR", {{"libellestd", "Mur"}});
    line("MUR", 1, "SUP", 1);
    open("MUR", 1);
    codeCell(1);
    // F6 does not return until the panel closes, so the work on the panel is scheduled before the
    // key is sent.
    QTimer::singleShot(0, [this] {
        grid::FrmScrollParam* panel = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<grid::FrmScrollParam*>(w); p && p->isVisible())
                panel = p;
        ASSERT_TRUE(panel);
        // The panel's fields follow the order of its identifiers, so the place of Qte in that list
        // also gives its field.
        const int qte = int(panel->identifiants().indexOf("Qte"));
        ASSERT_GE(qte, 0);
        ctl::StdSais* s = panel->Saisie[qte];
        QApplication::setActiveWindow(panel);
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, "4");
        QTest::keyClick(s, Qt::Key_Tab);
        QTest::keyClick(panel, Qt::Key_F2);
    });
    QTest::keyClick(form->SaisScroll, Qt::Key_F6);
    // The quantity has to reach the editor's line, the grid and the price together: 4 x 100 = 400.
    EXPECT_EQ(form->editeur().lignes().value(0).qte, 4);
    EXPECT_EQ(shown(frmElemOuv::kChampPA), 400);
    EXPECT_EQ(form->grille().DonneeL(1, "Qte").toDouble(), 4);
}

} // namespace

TEST_F(WorkFormTest, ARefusedPriceIsToldOnceAndTheFieldCanBeLeft)
{
    // The company's mode refuses any edit of a work's prices: the user must
    // still get out of the field, to Esc or to the preferences.
    work("MUR", {{"libellestd", "Mur"}});
    line("MUR", 1, "SUP", 1);
    open("MUR", 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    ctl::StdSais* pr = form->Saisie[size_t(frmElemOuv::kChampPr)];
    ctl::StdSais* pv = form->Saisie[size_t(frmElemOuv::kChampPv)];
    const QString avant = pr->Text();
    // The two ways out differ: Tab moves on by keyboard, while the click lands in another field
    // that also refuses edits. Neither may repeat the message or hold the focus.
    const struct {
        const char* how;
        std::function<void()> leave;
    } exits[] = {
        {"Tab", [&] { QTest::keyClick(pr, Qt::Key_Tab); }},
        {"click", [&] { QTest::mouseClick(pv, Qt::LeftButton); }},
    };
    for (const auto& e : exits) {
        texts.clear();
        // Coming back from the other field must be silent too, as it was left untouched.
        QTest::mouseClick(pr, Qt::LeftButton);
        ASSERT_TRUE(pr->hasFocus()) << e.how;
        pr->selectAll();
        QTest::keyClicks(pr, "500");
        e.leave();
        EXPECT_EQ(texts.size(), 1) << e.how;
        EXPECT_FALSE(pr->hasFocus()) << e.how;
        EXPECT_EQ(pr->Text(), avant) << e.how;
        // Back in the field, leaving it untouched is silent.
        QTest::mouseClick(pr, Qt::LeftButton);
        QTest::keyClick(pr, Qt::Key_Tab);
        EXPECT_EQ(texts.size(), 1) << e.how;
        EXPECT_FALSE(pr->hasFocus()) << e.how;
    }
    // The refused 500 never reached the row, which keeps the price it was created with.
    EXPECT_EQ(field("ElementOuv", "MUR", "Pr"), 0);
}

// The component grid as the user first sees it: every column wide enough
// for the values it shows (a reference of ten letters, a price of four
// figures), and the edit field nowhere over the titles while no cell is
// entered.
TEST_F(WorkFormTest, TheGridShowsItsValuesWholeAndNoEmptyFieldOverItsTitles)
{
    article("BAIGNOIRE1", "F", 1000, 1100, 1234.8);
    work("SDB", {{"libellestd", "Salle de bains"}, {"Libelle", "Salle de bains"}});
    line("SDB", 1, "BAIGNOIRE1", 12.5);
    open("SDB", 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Leaves a picture of the form beside the test program for inspection by eye; no check depends
    // on it.
    form->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/frmElemOuv-grid.png"));
    grid::Scroll& g = form->grille();
    const QFontMetrics fm(form->PicScroll->font());
    const struct {
        const char* column;
        const char* value;
    } cases[] = {{"Code", "BAIGNOIRE1"}, {"Pv", "1 234,80"}, {"Qte", "12,50"}, {"MtPv", "15 435,00"}};
    for (const auto& c : cases) {
        grid::Colonne* col = g.GetCol(QString::fromLatin1(c.column));
        ASSERT_TRUE(col) << c.column;
        if (!col->shownInGrid())
            continue;
        // Text is measured in the font the grid draws with, plus 4 pixels so that it does not
        // touch the borders.
        EXPECT_GE(col->Largeur(), fm.horizontalAdvance(QString::fromUtf8(c.value)) + 4) << c.column;
    }
    // With the focus in the edit field a cell is being entered, and its position is then not
    // checked.
    if (form->focusWidget() != form->SaisScroll) {
        const QRect titles(0, 0, form->PicScroll->width(), g.HauteurTitre());
        EXPECT_FALSE(form->SaisScroll->geometry().intersects(titles))
            << form->SaisScroll->geometry().x() << "," << form->SaisScroll->geometry().y();
    }
}
