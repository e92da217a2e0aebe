/*
 * Runs the layout designer window through its dialogs, menus and shortcuts, from choosing a layout
 * to editing, saving, exporting and undoing. A modal dialog blocks the call that opens it, so a
 * test first queues a handler with whenModal and only then shows the window, triggers the action
 * or presses the key. Message boxes take their replies from `answers` and leave their wording in
 * `texts`, while name prompts draw on `names`. The outcome is read from d.state() and, once saved,
 * from the database.
 */
#include "DesignerFixture.h"

#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/preview/PagePicture.h"
#include "printing/preview/frmVisu.h"

#include "platform/ctl/StdBout.h"
#include "printing/designerwindow/DataPanel.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/LabelsPanel.h"
#include "printing/designer/LabelSheet.h"
#include "platform/ctl/StdSais.h"
#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParam.h"
#include "printing/designerwindow/frmParamTexte.h"
#include "support/FormTexts.h"
#include "platform/dao/Engine.h"
#include "schema/Table.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QToolButton>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace printing;
using namespace printing::designer;

namespace {

// Keeps the display order, so a comparison checks the order of the rows as well as their texts.
QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Searches at every depth, because the types sit below group nodes. The first match wins, and a
// label that is not there gives null.
QTreeWidgetItem* typeItem(QTreeWidget* tree, const QString& label)
{
    const auto found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Chooses the type in the outline and the line in the list, then validates with F2.
void pick(frmListeParam& c, const QString& typeLabel, int row)
{
    QTreeWidgetItem* type = typeItem(c.OutLine, typeLabel);
    // ASSERT_NE returns from this helper only, not from the test that called it.
    ASSERT_NE(type, nullptr) << typeLabel.toStdString();
    // Making the type current fills the list, so this has to come before the row is looked up and
    // clicked.
    c.OutLine->setCurrentItem(type);
    QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(row)).center());
    // Return is sent to the list itself and validates the chooser with the row just clicked.
    QTest::keyClick(c.lst, Qt::Key_Return);
}

// Writes each block as name@top+height. "Corps@30+30" starts at 30 and ends at 60, where the next
// block of the stack begins, so one comparison covers names, order and positions.
QStringList blockNames(const Layout& l)
{
    QStringList out;
    for (const LayoutBlock& b : l.blocks)
        out << b.name + "@" + QString::number(b.top) + "+" + QString::number(b.height);
    return out;
}

// Keys reach the window's shortcuts only once no dialog is up and the
// window is active again.
void activate(QWidget& w)
{
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    w.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &w; }));
    // Lets the events queued by the activation be delivered before the caller sends its key.
    QCoreApplication::processEvents();
}

class frmParamDesignerTest : public DesignerFixture {
protected:
    // The designer shown, its first activation running "&Ouvrir" on the
    // reserved line of `typeLabel`.
    void openNew(frmParam& d, const QString& typeLabel = "Devis")
    {
        // Has to be queued before show(), since the first activation opens the chooser. Row 0 is
        // the reserved line only while the type is below its maximum; for a full type it would be
        // a stored layout.
        whenModal<frmListeParam>([typeLabel](frmListeParam& c) { pick(c, typeLabel, 0); });
        d.show();
        ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
        makeActive(d);
    }
};

} // namespace

TEST_F(frmParamDesignerTest, TheFirstActivationShowsTheTypeOutlineAndTheReservedNameMakesANewLayout)
{
    frmParam d(db.get(), headings);
    QStringList outline;
    QStringList devisLines;
    // The checks inside this handler run while the chooser is open; what it collects in the two
    // lists is compared once the dialog has gone.
    whenModal<frmListeParam>([&](frmListeParam& c) {
        EXPECT_EQ(c.windowTitle(), "Ouvrir");
        QTreeWidgetItem* documents = c.OutLine->topLevelItem(0);
        EXPECT_EQ(documents->text(0), "Documents");
        EXPECT_TRUE(documents->isExpanded());
        EXPECT_FALSE(c.OutLine->topLevelItem(1)->isExpanded());
        for (int i = 0; i < documents->childCount(); ++i)
            outline << documents->child(i)->text(0);
        // Nothing has been selected yet, so the list must be empty until a type is made current
        // below.
        EXPECT_TRUE(c.lst->count() == 0) << "a group lists nothing";
        c.OutLine->setCurrentItem(typeItem(c.OutLine, "Devis"));
        devisLines = lines(c.lst);
        pick(c, "Devis", 0);
    });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    EXPECT_EQ(outline, QStringList({"Devis", "Petit"}));
    EXPECT_EQ(devisLines, QStringList({"\"Nouveau Paramétrage\""}));
    // Number 0 stands for a layout that has no row yet; its first save gives it a real number,
    // starting at 1.
    EXPECT_EQ(d.state().layout.number, 0);
    EXPECT_EQ(d.state().layout.script, "Imprimer Entête\r\nImprimer Corps\r\nImprimer Pied");
    // The blocks come from the names in the default script, each 30 high and stacked in script
    // order: 0, 30, 60.
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Entête@0+30", "Corps@30+30", "Pied@60+30"}));
    EXPECT_EQ(d.windowTitle(), "Paramétrage Devis : <Sans Nom>");
    EXPECT_FALSE(d.state().modified);
}

TEST_F(frmParamDesignerTest, CancellingTheChooserWithNoLayoutOpenClosesTheDesigner)
{
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([](frmListeParam& c) { QTest::keyClick(&c, Qt::Key_Escape); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return !d.isVisible(); }));
}

TEST_F(frmParamDesignerTest, SavingAsksTheNameRefusesTheReservedOneAndStoresTheRow)
{
    frmParam d(db.get(), headings);
    openNew(d);
    // The only name on offer is the reserved one, so the save ends with a message and without a
    // row.
    names = {kReservedName};
    QTest::keyClick(&d, Qt::Key_F2);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "Impossible d'utiliser ce nom...");
    EXPECT_TRUE(layoutLinesOf("DEVIS").isEmpty());

    names = {"Mon devis"};
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_EQ(layoutLinesOf("DEVIS"), QStringList({" 1. Mon devis"}));
    EXPECT_EQ(d.state().layout.number, 1);
    EXPECT_EQ(d.windowTitle(), "Paramétrage Devis : Mon devis");
    const auto stored = readLayout(db.get(), "DEVIS", 1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->script, d.state().layout.script);
    EXPECT_EQ(stored->blocks.size(), 3);

    // A second save keeps the number; a save as takes the next one.
    names = {"Mon devis bis"};
    d.mnuEnregistrerSous->trigger();
    // After a save as, the window goes on with the copy: its number is now 2, and row 1 keeps its
    // old name.
    EXPECT_EQ(d.state().layout.number, 2);
    EXPECT_EQ(layoutLinesOf("DEVIS"), QStringList({" 1. Mon devis", " 2. Mon devis bis"}));
}

TEST_F(frmParamDesignerTest, ATypeAtItsMaximumOffersNoReservedLineAndNoSaveAs)
{
    // Two layouts bring this type to its maximum. The reserved line then disappears and the rows
    // shift up by one, so row 1 is "Deux" here, while in a type with room it would be the first
    // stored layout.
    store("PETIT", 1, "Un", {"Corps"});
    store("PETIT", 2, "Deux", {"Corps"});
    frmParam d(db.get(), headings);
    QStringList shown;
    whenModal<frmListeParam>([&](frmListeParam& c) {
        c.OutLine->setCurrentItem(typeItem(c.OutLine, "Petit"));
        shown = lines(c.lst);
        EXPECT_EQ(c.lst->currentRow(), 0);
        pick(c, "Petit", 1);
    });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    EXPECT_EQ(shown, QStringList({" 1. Un", " 2. Deux"}));
    EXPECT_EQ(d.state().layout.name, "Deux");
    EXPECT_EQ(d.state().layout.number, 2);
    // A save as would need one more row than the type allows; a plain save rewrites the layout's
    // own row and stays possible.
    EXPECT_FALSE(d.mnuEnregistrerSous->isEnabled());
    EXPECT_TRUE(d.mnuEnregistrer->isEnabled());
}

TEST_F(frmParamDesignerTest, OpeningALayoutTakesItsRowAndTheModelTypeTakesTheDefaultScript)
{
    // Number 4 with nothing before it shows that the list gives the stored number, not the
    // position: the layout is on row 1, behind the reserved line, and reads " 4. Chiffré".
    store("DEVIS", 4, "Chiffré", {"Haut", "Lignes"});
    store("SYS_MODELE", 1, "Modèle", {"Autre"});
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([&](frmListeParam& c) {
        c.OutLine->setCurrentItem(typeItem(c.OutLine, "Devis"));
        EXPECT_EQ(lines(c.lst), QStringList({"\"Nouveau Paramétrage\"", " 4. Chiffré"}));
        EXPECT_EQ(c.lst->currentRow(), 1) << "the first layout is preselected";
        QTest::keyClick(&c, Qt::Key_F2);
    });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    EXPECT_EQ(d.state().layout.name, "Chiffré");
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Haut@0+40", "Lignes@40+40"}));
    // This script is the one of the stored row; the default script would have named other blocks.
    EXPECT_EQ(d.state().layout.script, "Imprimer Haut,Lignes");

    // The model type has no reserved line, so row 0 is already the stored layout. Its name comes
    // from the row, but its script is replaced by the type's default, which does not mention the
    // stored block "Autre".
    whenModal<frmListeParam>([&](frmListeParam& c) { pick(c, "Modèle des listes", 0); });
    // trigger() returns only after the chooser has closed, so the state can be checked without
    // waiting.
    d.mnuOuvrir->trigger();
    EXPECT_EQ(d.state().layout.name, "Modèle");
    EXPECT_EQ(d.state().layout.script, "Imprimer HautPage\r\nImprimer Détail\r\nImprimer BasPage\r\n");
    EXPECT_EQ(d.windowTitle(), "Paramétrage Modèle des listes : Modèle");
}

TEST_F(frmParamDesignerTest, UnsavedChangesAreAskedAboutBeforeClosingAndOpening)
{
    frmParam d(db.get(), headings);
    openNew(d);
    d.markModified();
    // A reply is the position of the button: 1 is yes, 2 is no, 3 is cancel.
    answers = {3};
    d.close();
    EXPECT_TRUE(d.isVisible()) << "-&Annuler keeps the window";
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], "Enregistrer d'abord les modifications ?");

    // "&Oui" with the name cancelled: the save is not done, so nothing opens.
    answers = {1};
    d.mnuOuvrir->trigger();
    EXPECT_EQ(texts.size(), 2);
    EXPECT_TRUE(d.state().modified);

    // "No" lets the window close and drops the changes, so the table still has no row for the
    // type.
    answers = {2};
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(layoutLinesOf("DEVIS").isEmpty());
}

TEST_F(frmParamDesignerTest, ALayoutThatIsNotModifiableCannotBeDeleted)
{
    // The false marks the layout as not modifiable; the next one takes the default and can be
    // deleted.
    store("DEVIS", 1, "Livré", {"Corps"}, false);
    store("DEVIS", 2, "Perso", {"Corps"});
    frmParam d(db.get(), headings);
    openNew(d);
    bool lockedEnabled = true;
    bool ownEnabled = false;
    whenModal<frmListeParam>([&](frmListeParam& c) {
        EXPECT_EQ(c.windowTitle(), "Supprimer");
        EXPECT_FALSE(c.Bouton[2]->isVisible());
        c.OutLine->setCurrentItem(typeItem(c.OutLine, "Devis"));
        // When deleting, the list has no reserved line, so rows 0 and 1 are the stored layouts
        // themselves.
        EXPECT_EQ(lines(c.lst), QStringList({" 1. Livré", " 2. Perso"}));
        QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(0)).center());
        lockedEnabled = c.Bouton[1]->isEnabled();
        // F2 on the locked layout must do nothing. Had it asked, `texts` would hold a second
        // confirmation besides the one for "Perso".
        QTest::keyClick(&c, Qt::Key_F2);
        QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(1)).center());
        ownEnabled = c.Bouton[1]->isEnabled();
        QTest::keyClick(&c, Qt::Key_F2);
        EXPECT_EQ(lines(c.lst), QStringList({" 1. Livré"})) << "the list is refreshed and stays open";
        // A deletion does not close the chooser, so Escape has to end it; otherwise the trigger()
        // below would not return.
        QTest::keyClick(&c, Qt::Key_Escape);
    });
    d.mnuSupprimer->trigger();
    EXPECT_FALSE(lockedEnabled);
    EXPECT_TRUE(ownEnabled);
    EXPECT_EQ(texts, QStringList({"Confirmez la suppression du\nparamétrage \"Perso\"."}));
    EXPECT_EQ(layoutLinesOf("DEVIS"), QStringList({" 1. Livré"}));
}

TEST_F(frmParamDesignerTest, AScriptDroppingTwoBlocksAsksOnceAndNoLeavesEverything)
{
    store("DEVIS", 1, "Quatre", {"Entête", "Corps", "Pied", "Total"});
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([&](frmListeParam& c) { pick(c, "Devis", 1); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    // A copy, not a reference, so it keeps the blocks and items as they were before the script
    // changes.
    const Layout before = d.state().layout;

    answers = {2};
    const QString old = d.state().layout.script;
    // replaceScript() only exchanges the text. InitBlocsChampsRubr() then compares the blocks with
    // the new script, and asks before dropping those it no longer prints; it is given the previous
    // script as its argument.
    d.replaceScript("Imprimer Entête\rImprimer Total");
    EXPECT_FALSE(d.InitBlocsChampsRubr(old));
    EXPECT_EQ(texts, QStringList({"Attention, les blocs Corps, Pied vont etre supprimes !\n"
                                  "Confirmez les modifications du script."}));
    EXPECT_EQ(d.state().layout.blocks, before.blocks);
    EXPECT_EQ(d.state().layout.items, before.items);

    // The refusal left the new script in the layout, so the same call can simply be repeated.
    // Accepted this time, it drops Corps and Pied, and Total moves up from 120 to 40 with its
    // height of 40 unchanged.
    answers = {1};
    EXPECT_TRUE(d.InitBlocsChampsRubr(old));
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Entête@0+40", "Total@40+40"}));
}

TEST_F(frmParamDesignerTest, TheChooserReadsWellAtEveryScale)
{
    store("DEVIS", 1, "Un devis", {"Corps"});
    // The form is built by a function handed to the check, with its caption and texts filled in
    // there because no designer window is around to set them.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmListeParam"), [this] {
        auto* c = new frmListeParam(db.get(), headings);
        c->Bouton[1]->setCaption("&Valider;F2");
        return c;
    });
    EXPECT_EQ(problems, QStringList());
    const QStringList editor = formtexts::renderAndCheck(QStringLiteral("frmParamTexte"), [] {
        auto* e = new frmParamTexte;
        e->txt->setPlainText("Imprimer Corps");
        return e;
    });
    EXPECT_EQ(editor, QStringList());
}

TEST_F(frmParamDesignerTest, AStarTypedOutsideQuotesIsAProductSignAndInsideStaysAStar)
{
    frmParam d(db.get(), headings);
    openNew(d);
    QString shown;
    whenModal<frmParamTexte>([&](frmParamTexte& e) {
        shown = e.windowTitle();
        // This button is hidden for a script without an origin line;
        // AnEditedScriptOfOriginIsMarkedAsChanged covers the case where it shows.
        EXPECT_FALSE(e.Bouton[2]->isVisible());
        e.txt->selectAll();
        // Typed key by key, as a user would, rather than set as a whole. The star between the
        // quotes must survive, the one in 3 * 2 must become ×, and the carriage return ends up as
        // \r\n in the layout.
        QTest::keyClicks(e.txt, "Imprimer Corps\rA = \"x*y\" & 3 * 2");
        QTest::keyClick(&e, Qt::Key_F2);
    });
    // The key press returns once the editor has been validated and the script applied, so its
    // handler had to be queued above.
    QTest::keyClick(&d, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(shown, "Script");
    EXPECT_EQ(d.state().layout.script, "Imprimer Corps\r\nA = \"x*y\" & 3 × 2");
    EXPECT_TRUE(d.state().modified);
    ASSERT_EQ(texts.size(), 1) << "Entête and Pied are dropped";
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Corps@0+30"}));
}

TEST_F(frmParamDesignerTest, ALayoutExportedThenImportedInAnotherCompanyTakesTheFirstFreeNumber)
{
    store("DEVIS", 3, "À partager", {"Haut", "Lignes"});
    const QString library = dir.filePath("Partage.Fep");
    QStringList titles;
    // Answers file requests for as long as `files` lives. Export and import get the same path, so
    // the second window reads the library the first one wrote.
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        titles << r.title;
        return library;
    });
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([&](frmListeParam& c) { pick(c, "Devis", 1); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));

    d.mnuExporter->trigger();
    EXPECT_EQ(texts, QStringList({"Paramétrage exporté avec succès."}));
    // The layout is already in the library by now, so the second export asks before overwriting
    // and is told no. The file itself is asked for both times, hence two identical titles.
    answers = {2};
    d.mnuExporter->trigger();
    EXPECT_EQ(texts.value(1), "Ce paramétrage existe déjà !\nÉcraser ?");
    EXPECT_EQ(titles, QStringList({"Sélection/création de la bibliothèque de paramétrage(s)",
                                   "Sélection/création de la bibliothèque de paramétrage(s)"}));

    // The other company holds DEVIS 1 and 2 already.
    const QString otherPath = dir.filePath("Autre.mdb");
    schema::writeDatabase(schema::layoutDatabase(), otherPath);
    auto other = OuvreBase({otherPath});
    // store() writes through the fixture's `db`, so the second base takes its place for two calls
    // and is then swapped back. Without the second swap, `other` would be the first company and
    // the import would go there.
    std::swap(db, other);
    store("DEVIS", 1, "Un", {"Corps"});
    store("DEVIS", 2, "Deux", {"Corps"});
    std::swap(db, other);
    frmParam elsewhere(other.get(), headings);
    // Any layout will do to get this window open; row 1 is "Un", behind the reserved line.
    whenModal<frmListeParam>([&](frmListeParam& c) { pick(c, "Devis", 1); });
    elsewhere.show();
    ASSERT_TRUE(waitUntil([&] { return elsewhere.state().open; }));
    QStringList offered;
    // On import the chooser lists the library instead of the company's base, so it offers the
    // layout under its old number 3 and without a reserved line.
    whenModal<frmListeParam>([&](frmListeParam& c) {
        EXPECT_EQ(c.windowTitle(), "Importer");
        EXPECT_FALSE(c.Bouton[2]->isVisible());
        c.OutLine->setCurrentItem(typeItem(c.OutLine, "Devis"));
        offered = lines(c.lst);
        QTest::keyClick(&c, Qt::Key_F2);
    });
    // The reserved name is refused and the name is asked for again, which is why both messages
    // follow from a single import.
    names = {kReservedName, "Importé"};
    texts.clear();
    elsewhere.mnuImporter->trigger();
    EXPECT_EQ(offered, QStringList({" 3. À partager"}));
    EXPECT_EQ(texts, QStringList({"Impossible d'utiliser ce nom...", "Paramétrage(s) importé(s) avec succès."}));
    QStringList imported;
    for (const LayoutLine& l : layoutLines(other.get(), "DEVIS"))
        imported << l.text;
    // Numbers 1 and 2 are taken in this base, so the copy gets 3, the first free one.
    EXPECT_EQ(imported, QStringList({" 1. Un", " 2. Deux", " 3. Importé"}));
    const auto copy = readLayout(other.get(), "DEVIS", 3);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(blockNames(*copy), QStringList({"Haut@0+40", "Lignes@40+40"}));
    // The window still holds a pointer to `other`, so it is hidden before that base is closed.
    elsewhere.hide();
    FermeBase(other);
}

TEST_F(frmParamDesignerTest, ATestPrintShowsTheEditedLayoutInThePreview)
{
    setSharedSettingsPath(dir.filePath("Pradel.ini"));
    language::installLayoutLanguage();
    // The engine looks up edition types through this hook. It captures the fixture, so it must not
    // outlive the test; the reset at the end sees to that.
    engineServices().loadEditionType = [this](const QString& type) { return readEditionType(headings, type); };
    installPreview();
    store("DEVIS", 1, "Essai", {"Entête", "Corps", "Pied"});
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([&](frmListeParam& c) { pick(c, "Devis", 1); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    // The edited script prints two of the blocks; the stored layout is not read.
    d.replaceScript("Imprimer Entête\rImprimer Pied");
    // Drops Corps, which the new script no longer prints, and so brings the blocks in line before
    // the preview is asked for.
    ASSERT_TRUE(d.InitBlocsChampsRubr(QString("Imprimer Entête,Corps,Pied")));

    d.btnApercu->trigger();
    frmVisu* preview = previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPageCourante(), 1);
    // The stored layout has three blocks and the edited one two, so a count of 2 proves that the
    // edited copy was printed.
    EXPECT_EQ(printEngine().layout().blocks.size(), 2);
    const QImage page = preview->PicVisu->image();
    // Counts the pixels darker than middle grey. A low bound of 50 is enough to tell drawn text
    // from a blank page without depending on how the font is rendered.
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            ink += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(ink, 50) << "the blocks' texts are drawn";
    preview->FinForm();
    // Runs the pending deleteLater() calls now, so that whatever the closed preview left to delete
    // is gone before the engine's services and the settings path are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engineServices() = EngineServices();
    setSharedSettingsPath(QString());
}

TEST_F(frmParamDesignerTest, AnEditedScriptOfOriginIsMarkedAsChanged)
{
    // Built by hand rather than with store(), because the script needs its origin line on top.
    Layout l;
    l.type = "DEVIS";
    l.number = 1;
    l.name = "D'origine";
    l.script = "<ORIGINE Devis standard>\r\nImprimer Corps";
    setFreshBlocks(l, {"Corps"}, 40);
    ASSERT_EQ(EnregistreParamEdition(db.get(), l, QRect(0, 0, 750, 1060)), 1);
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([&](frmListeParam& c) { pick(c, "Devis", 1); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    makeActive(d);
    bool originShown = false;
    whenModal<frmParamTexte>([&](frmParamTexte& e) {
        originShown = e.Bouton[2]->isVisible();
        // The cursor goes to the end first, so the typed text is added to the last line and the
        // origin line is left untouched by the typing.
        e.txt->moveCursor(QTextCursor::End);
        QTest::keyClicks(e.txt, " ' plus");
        QTest::keyClick(&e, Qt::Key_F2);
    });
    QTest::keyClick(&d, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_TRUE(originShown);
    EXPECT_TRUE(d.state().scriptChangedAgainstOrigin);
    // The marker is put on a line of its own at the top and the old origin line gets a leading
    // apostrophe; the rest stays as typed.
    EXPECT_EQ(d.state().layout.script, "'Script modifié\r\n'<ORIGINE Devis standard>\r\nImprimer Corps ' plus");
}

namespace {

// The top-level lines of the data panel, each with its entries.
QStringList panelLines(const DataPanel& p)
{
    // Gives one string per group, such as "C: Code, Nom", with the entries in tree order. Only two
    // levels are read.
    QStringList out;
    for (int i = 0; i < p.tvw->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = p.tvw->topLevelItem(i);
        QStringList entries;
        for (int j = 0; j < g->childCount(); ++j)
            entries << g->child(j)->text(0);
        out << g->text(0) + ": " + entries.join(", ");
    }
    return out;
}

// A company with one customer table shown "Clients", its "Nom" shown
// "Nom du client".
class frmParamDesignerDataTest : public frmParamDesignerTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the path below is built from its `dir`.
        frmParamDesignerTest::SetUp();
        const QString path = dir.filePath("Pradel.mdb");
        {
            // The new file is closed and its handle released at the end of this block, before
            // OuvreBase() opens it again.
            auto created = dao::CreateDatabase(path);
            schema::TableDecl client("Client");
            client.caption("Clients");
            // This field has no caption, so it reads "Code" in both display modes; only the other
            // field's text changes when the panel is switched.
            client.text("Code", 8).isRequired();
            client.text("Nom", 30).zeroLength().caption("Nom du client");
            client.primaryKey("Code");
            schema::createTable(*created, client);
            created->Close();
        }
        company = OuvreBase({path});
        setCompanyDatabase(company);
    }
    void TearDown() override
    {
        // Undone in reverse order: the shared pointer to the company base is cleared before that
        // base is closed, and the fixture is taken down last.
        setCompanyDatabase(nullptr);
        FermeBase(company);
        frmParamDesignerTest::TearDown();
    }
    std::shared_ptr<dao::Database> company;
};

} // namespace

TEST_F(frmParamDesignerDataTest, TheDataPanelFollowsTheScriptsListsHeadingsAndVariables)
{
    frmParam d(db.get(), headings);
    openNew(d);
    DataPanel& panel = *d.panRubriques;
    // The default script opens no list: the type's heading has its table's
    // group, the program's values are general information.
    QStringList shown = panelLines(panel);
    ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
    EXPECT_EQ(shown[0], "Devis: Code du devis");
    EXPECT_TRUE(shown[1].startsWith("Informations generales: ")) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains("[Page]")) << shown[1].toStdString();

    // The panel is shown and switched to field names before the script is edited, to check that
    // rebuilding its tree loses neither setting.
    d.btnRubriques->trigger();
    EXPECT_TRUE(panel.isVisible());
    QTest::mouseClick(panel.btnData, Qt::LeftButton);
    EXPECT_EQ(panel.lblTitre->text(), "Données (références)");

    whenModal<frmParamTexte>([](frmParamTexte& e) {
        // Opens a list on the table under the name C and sets a variable N, so both a new group
        // and a new general value should appear.
        e.txt->setPlainText("C = LISTE Client\rImprimer Entête\rImprimer Corps\rN = 1\rImprimer Pied");
        QTest::keyClick(&e, Qt::Key_F2);
    });
    activate(d);
    QTest::keyClick(&d, Qt::Key_F12, Qt::ControlModifier);
    // Rebuilt, still shown and still by field names.
    EXPECT_TRUE(panel.isVisible());
    shown = panelLines(panel);
    ASSERT_GE(shown.size(), 3) << shown.join("\n").toStdString();
    // By field names, the group carries the script's own name for the list, C. Switched back, the
    // same group shows the table's caption, "Clients".
    EXPECT_EQ(shown[0], "C: Code, Nom");
    QTest::mouseClick(panel.btnData, Qt::LeftButton);
    EXPECT_EQ(panel.lblTitre->text(), "Données");
    shown = panelLines(panel);
    EXPECT_EQ(shown[0], "Clients: Code, Nom du client");
    EXPECT_EQ(shown[1], "Devis: Code du devis");
    EXPECT_TRUE(shown[2].contains("[N]")) << shown[2].toStdString();
    ASSERT_NE(findObject(d.state().analysis, "C"), nullptr);
    // The list is opened above the first print line, so it belongs to the three blocks printed
    // after it.
    EXPECT_EQ(findObject(d.state().analysis, "C")->blocks, QStringList({"Entête", "Corps", "Pied"}));
}

TEST_F(frmParamDesignerDataTest, AScriptTheAnalysisStopsOnIsEditedAgain)
{
    frmParam d(db.get(), headings);
    openNew(d);
    const QString before = d.state().layout.script;
    int shownTimes = 0;
    // Held in a std::function so that the handler can queue itself again for the second editor.
    std::function<void(frmParamTexte&)> drive = [&](frmParamTexte& e) {
        ++shownTimes;
        if (shownTimes == 1) {
            e.txt->setPlainText("F = LISTE Inconnue\rImprimer Corps");
            QTest::keyClick(&e, Qt::Key_F2);
            // Queued from inside the first handler, because the second editor opens within the
            // same key press below and the test gets no turn in between.
            whenModal<frmParamTexte>(drive);
        } else {
            // The editor returns with the text that was refused, not with the earlier script.
            // Escape gives up, or it would go on coming back.
            EXPECT_EQ(e.txt->toPlainText(), "F = LISTE Inconnue\nImprimer Corps");
            QTest::keyClick(&e, Qt::Key_Escape);
        }
    };
    whenModal<frmParamTexte>(drive);
    activate(d);
    QTest::keyClick(&d, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(shownTimes, 2);
    EXPECT_FALSE(texts.isEmpty());
    // The blocks stay those of the script that could be analysed.
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Entête@0+30", "Corps@30+30", "Pied@60+30"}));
    // The refused text nevertheless stays in the layout as its script; only the blocks remain
    // those of the earlier one.
    EXPECT_NE(d.state().layout.script, before);
}

TEST_F(frmParamDesignerTest, ALayoutSavedForAnotherPageWidthIsToldWhenOpened)
{
    const int printer = printerPageWidth();
    // These two widths sit on either side of the tolerance: 101 units off is reported, 100 is not.
    // With a printer width of 750 they would be 649 and 850.
    store("DEVIS", 1, "Étroit", {"Corps"}, true, printer - 101);
    store("DEVIS", 2, "Presque", {"Corps"}, true, printer + 100);
    struct Case {
        int row;
        bool told;
    };
    // The rows count the reserved line, so 2 is "Presque" and 1 is "Étroit".
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        // The messages pile up over the whole test, so each case starts from an empty list.
        texts.clear();
        frmParam d(db.get(), headings);
        whenModal<frmListeParam>([&](frmListeParam& chooser) { pick(chooser, "Devis", c.row); });
        d.show();
        ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
        EXPECT_EQ(d.printerWidth(), printer);
        if (c.told) {
            ASSERT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts[0].startsWith("Les paramètres actuels de l'imprimante ne correspondent pas\n"))
                << texts[0].toStdString();
        } else {
            EXPECT_EQ(texts, QStringList()) << c.row;
        }
    }
}

TEST_F(frmParamDesignerTest, TheDesignerHidesTheIconBarAndShowsItsHintUntilItCloses)
{
    QWidget main;
    auto* bar = new QWidget(&main);
    auto* second = new QLabel(&main);
    // Starts hidden, so that finding it visible later proves the designer showed it.
    second->hide();
    // isVisible() is false for a child of a window that is not shown, so without this the checks
    // on the bar would prove nothing.
    main.show();
    QString shared = dir.filePath("Pradel.ini");
    // Set before the designer is built, because the window looks up its bar code option in this
    // file.
    setSharedSettingsPath(shared);
    {
        frmParam d(db.get(), headings);
        d.setBarreIcone(bar);
        d.setSecondPanel(second);
        EXPECT_FALSE(bar->isVisible());
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(second->text(), "Esp : modes déplacement partiel");
        // The option is missing: written "NON", and the button stays hidden.
        EXPECT_FALSE(d.btnCodesBarres->isVisible());
        EXPECT_EQ(LitParametre("Général", "Edition Codes barres"), "NON");
        ASSERT_GT(d.LstCodesBarres->count(), 1);
        // The first entry means no bar code and carries 0; the next one carries a positive value
        // in its user data.
        EXPECT_EQ(d.LstCodesBarres->item(0)->text(), "Aucun");
        EXPECT_EQ(d.LstCodesBarres->item(0)->data(Qt::UserRole).toInt(), 0);
        EXPECT_GT(d.LstCodesBarres->item(1)->data(Qt::UserRole).toInt(), 0);
        EXPECT_GT(d.lstPolices->count(), 0);
        d.close();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_FALSE(second->isVisible());
    }
    // Written after the first window is gone; the window built next finds the option and shows the
    // button.
    EcritParametre("Général", "Edition Codes barres", "OUI");
    frmParam d(db.get(), headings);
    answers = {};
    openNew(d);
    EXPECT_TRUE(d.btnCodesBarres->isVisible());
    // The settings path is shared by the whole process, so it is cleared for the tests that
    // follow.
    setSharedSettingsPath(QString());
}

TEST_F(frmParamDesignerTest, AnnulerGivesBackTheScriptAndBlocksBeforeAnEditOnce)
{
    frmParam d(db.get(), headings);
    openNew(d);
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());
    const QStringList threeBlocks = blockNames(d.state().layout);
    const QString script = d.state().layout.script;
    whenModal<frmParamTexte>([](frmParamTexte& e) {
        e.txt->setPlainText("Imprimer Corps");
        QTest::keyClick(&e, Qt::Key_F2);
    });
    // Accepts the loss of Entête and Pied, which the shorter script no longer prints.
    answers = {1};
    activate(d);
    QTest::keyClick(&d, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Corps@0+30"}));
    ASSERT_TRUE(d.mnuAnnuler->isEnabled());

    // Script and blocks come back together; giving back one alone would leave blocks that the
    // script does not name, or the reverse.
    d.mnuAnnuler->trigger();
    EXPECT_EQ(blockNames(d.state().layout), threeBlocks);
    EXPECT_EQ(d.state().layout.script, script);
    // One level: a second "&Annuler" is not offered.
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());

    // A new layout starts without a snapshot.
    whenModal<frmParamTexte>([](frmParamTexte& e) { QTest::keyClick(&e, Qt::Key_F2); });
    activate(d);
    QTest::keyClick(&d, Qt::Key_F12, Qt::ControlModifier);
    // The editor was validated without any change, and that alone is enough to take a snapshot.
    ASSERT_TRUE(d.mnuAnnuler->isEnabled());
    // Declines the save in case opening another layout asks for it.
    answers = {2};
    whenModal<frmListeParam>([](frmListeParam& c) { pick(c, "Devis", 0); });
    d.mnuOuvrir->trigger();
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());
}

TEST_F(frmParamDesignerTest, ALabelsTypeOffersItsLabelSettingsAndSavesTheSheetInCanvasUnits)
{
    const QString labelsHeadings = dir.filePath("Etiquettes.Dat");
    QStringList faults;
    // Two types that differ in the point that matters: the first has an [ETIQ] section set to OUI,
    // which makes it a labels type, and the second has none.
    writeHeadings(parseHeadingsSource("[MENU]\n :ETIQ\n :DEVIS\n"
                                      "[TYPE]\nETIQ\n[NOM]\nEtiquettes\n[LIMIT]\n9\n[ETIQ]\nOUI\n[SCRIPT]\nImprimer Adresse\n"
                                      "[TYPE]\nDEVIS\n[NOM]\nDevis\n[LIMIT]\n9\n[SCRIPT]\nImprimer Corps\n",
                                      faults),
                  labelsHeadings);
    ASSERT_EQ(faults, QStringList());
    {
        // Kept in its own block, so this window is gone before the labels window opens on the same
        // base.
        frmParam d(db.get(), labelsHeadings);
        openNew(d, "Devis");
        EXPECT_FALSE(d.mnuEtiquette->isVisible());
    }
    frmParam d(db.get(), labelsHeadings);
    openNew(d, "Etiquettes");
    ASSERT_TRUE(d.mnuEtiquette->isVisible());
    QStringList shown;
    whenModal<LabelsPanel>([&](LabelsPanel& p) {
        // Reads the starting values before anything is typed, for the comparison with the defaults
        // further down.
        for (ctl::StdSais* f : p.txtEtiq)
            shown << f->text();
        p.txtEtiq[0]->setFocus();
        p.txtEtiq[0]->selectAll();
        QTest::keyClicks(p.txtEtiq[0], "60");
        QTest::keyClick(p.txtEtiq[0], Qt::Key_Return);
        // Return walks from field to field without changing them. With five fields the bound stops
        // after index 3, leaving the last one to be filled in; Return there validates the panel.
        for (size_t i = 1; i + 1 < p.txtEtiq.size(); ++i)
            QTest::keyClick(p.txtEtiq[i], Qt::Key_Return);
        p.txtEtiq[4]->selectAll();
        QTest::keyClicks(p.txtEtiq[4], "2");
        QTest::keyClick(p.txtEtiq[4], Qt::Key_Return);
    });
    d.mnuEtiquette->trigger();
    ASSERT_EQ(shown.size(), 5);
    // Only the start of the text is compared, so the way decimals or a unit are written does not
    // matter.
    EXPECT_TRUE(shown[0].startsWith("100")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith("50")) << shown[1].toStdString();
    // The panel works in millimetres and the layout in canvas units, so the expected values go
    // through the same conversion. The height was passed over with Return and keeps its 50.
    EXPECT_EQ(d.state().labels.width, millimetresToUnits(60));
    EXPECT_EQ(d.state().labels.height, millimetresToUnits(50));
    EXPECT_EQ(d.state().labels.across, 2);
    EXPECT_TRUE(d.state().modified);

    names = {"Planche"};
    // The panel took the focus, so the window is made active again for F2 to reach it.
    makeActive(d);
    QTest::keyClick(&d, Qt::Key_F2);
    const std::optional<Layout> stored = readLayout(db.get(), "ETIQ", 1);
    ASSERT_TRUE(stored.has_value()) << texts.join("|").toStdString();
    EXPECT_TRUE(stored->labels);
    EXPECT_EQ(stored->labelWidth, millimetresToUnits(60));
    EXPECT_EQ(stored->labelsAcross, 2);

    // Opened again, the panel shows the millimetres typed.
    frmParam again(db.get(), labelsHeadings);
    whenModal<frmListeParam>([](frmListeParam& c) { pick(c, "Etiquettes", 1); });
    again.show();
    ASSERT_TRUE(waitUntil([&] { return again.state().open; }));
    makeActive(again);
    LabelFields reread;
    // Reads the fields and then cancels, so that looking at the panel leaves the layout
    // unmodified.
    whenModal<LabelsPanel>([&](LabelsPanel& p) {
        reread = p.fields();
        p.reject();
    });
    again.mnuEtiquette->trigger();
    // The width has gone from millimetres to canvas units, into the base and back, and must still
    // read 60.
    EXPECT_DOUBLE_EQ(reread.width, 60.0);
    EXPECT_DOUBLE_EQ(reread.height, 50.0);
    EXPECT_EQ(reread.across, 2);
    EXPECT_FALSE(again.state().modified);
}

TEST_F(frmParamDesignerTest, ARightClickOnAFormulaOpensItsEditorAndAnEmptyTextDeletesIt)
{
    Layout l;
    l.type = "DEVIS";
    l.number = 1;
    l.name = "Formules";
    l.script = "Imprimer Corps";
    setFreshBlocks(l, {"Corps"}, 100);
    LayoutItem formula;
    formula.kind = kItemFormula;
    formula.rect = QRect(QPoint(20, 20), QPoint(160, 40));
    formula.expression = "1 + 2";
    LayoutItem text;
    // The kind is left at its default, which makes this item a plain text zone.
    text.rect = QRect(QPoint(20, 60), QPoint(160, 80));
    text.text = "Bonjour";
    l.items = {formula, text};
    bool modifiable = true;
    // Saved with the printer's own page width, so that opening it brings up no message about a
    // different page.
    ASSERT_EQ(EnregistreParamEdition(db.get(), l, QRect(0, 0, printerPageWidth(), 100), &modifiable), 1);

    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([](frmListeParam& c) { pick(c, "Devis", 1); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    // Reads the item's rectangle from the current layout at each call and converts its centre to
    // canvas coordinates, so the index has to match the items as they are at that moment.
    const auto rightClickOn = [&](int item) {
        const QPoint at = d.picFeuille->fromLayout(d.state().layout.items[item].rect.center());
        QTest::mouseClick(d.picFeuille, Qt::RightButton, {}, at);
    };

    QString title;
    QString shown;
    whenModal<frmParamTexte>([&](frmParamTexte& e) {
        title = e.windowTitle();
        shown = e.txt->toPlainText();
        e.txt->selectAll();
        QTest::keyClicks(e.txt, "3 * 4");
        QTest::keyClick(&e, Qt::Key_F2);
    });
    activate(d);
    rightClickOn(0);
    EXPECT_EQ(title, "Formule de calcul");
    EXPECT_EQ(shown, "1 + 2");
    // The formula editor treats a typed star like the script editor does: outside quotes it
    // becomes ×.
    EXPECT_EQ(d.state().layout.items[0].expression, "3 × 4");
    EXPECT_TRUE(d.state().modified);

    // A text zone is edited in place, not in the formula editor.
    // The click runs to its end: an editor it opened would be closed here.
    bool editorShown = false;
    // Started before the click, since a modal editor would keep mouseClick() from returning. The
    // timer would fire inside that editor's event loop, note that it was shown and close it.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* e = qobject_cast<frmParamTexte*>(QApplication::activeModalWidget())) {
            editorShown = true;
            e->Bouton_Click(0);
        }
    });
    closer.start(200);
    activate(d);
    rightClickOn(1);
    EXPECT_FALSE(editorShown);

    // Validating an empty formula removes the item, so the text zone moves from index 1 to index
    // 0.
    whenModal<frmParamTexte>([](frmParamTexte& e) {
        e.txt->clear();
        QTest::keyClick(&e, Qt::Key_F2);
    });
    activate(d);
    rightClickOn(0);
    // Stops the test if the count is wrong, because the next line reads items[0].
    ASSERT_EQ(d.state().layout.items.size(), 1);
    EXPECT_EQ(d.state().layout.items[0].text, "Bonjour");
}

TEST_F(frmParamDesignerTest, DraggingABlockEdgeInTheTitlesMovesWhatFollowsAndAnnulerTakesItBack)
{
    store("DEVIS", 1, "Deux blocs", {"Haut", "Corps"});
    frmParam d(db.get(), headings);
    whenModal<frmListeParam>([](frmListeParam& c) { pick(c, "Devis", 1); });
    d.show();
    ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
    const Layout before = d.state().layout;
    ASSERT_EQ(blockNames(before), QStringList({"Haut@0+40", "Corps@40+40"}));

    // The edge lies at 40 and is caught from 41, one unit off. What counts is the distance
    // dragged, 61 - 41 = 20, so Haut grows from 40 to 60 and does not jump to 61.
    QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 41));
    QTest::mouseMove(d.picFeuille, QPoint(5, 55));
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 61));
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Haut@0+60", "Corps@60+40"}));
    // Haut only grows, so its item stays in place; Corps moves down by 20 and takes its item
    // along.
    EXPECT_EQ(d.state().layout.items[0].rect, before.items[0].rect);
    EXPECT_EQ(d.state().layout.items[1].rect, before.items[1].rect.translated(0, 20));
    EXPECT_TRUE(d.state().modified);

    // Away from the title column, or off an edge, nothing moves.
    QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, QPoint(200, 60));
    // This drag starts level with the edge at 60 but too far right; the next one starts in the
    // title column but 30 units above that edge.
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, QPoint(200, 30));
    QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 30));
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(blockNames(d.state().layout), QStringList({"Haut@0+60", "Corps@60+40"}));

    // One step goes back to the layout before the first drag. The two drags that moved nothing
    // took no snapshot, or the edge would return to 60 instead of 40.
    d.mnuAnnuler->trigger();
    EXPECT_EQ(d.state().layout.blocks, before.blocks);
    EXPECT_EQ(d.state().layout.items, before.items);
}
