/*
 * Drives the import window that F11 opens over an estimate's body, with real key presses, and
 * checks the lines that land in the body, the questions asked and what becomes of the source file.
 * A test calls openImport on a body line, then typeCode for an estimate or chooseKind for a file,
 * then presses F2 or Return in OutLine. That order matters, since the tree is filled once the code
 * or the kind has been entered. Messages are read back from texts, and answer sets the reply to a
 * question. A derived fixture adds a second estimate from which single parts are taken.
 */
#include "documents/bodywindow/SideFormsFixture.h"
#include "documents/lineimport/ZuvFixture.h"

#include "core/errors/CompanyJournal.h"
#include "documents/engine/PressePapierLignes.h"
#include "documents/importwindow/frmDFImport.h"
#include "support/FormTexts.h"

#include <QFile>
#include <QTreeWidget>

namespace {

// Pads the three fields to 20, 60 and 8 characters, so a record is 88 characters long and the
// quantity ends at its right edge. Padding does not cut: a code longer than 20 characters would
// push the later columns to the right.
QString vlmElement(const QString& code, const QString& designation, const QString& quantite)
{
    return code.leftJustified(20) + designation.leftJustified(60) + quantite.rightJustified(8);
}

} // namespace

// The body of estimate D0001 with its import window on F11, the company
// folder holding the files to import.
class ImportWindowTest : public SideFormsTest {
protected:
    // The window is installed before the body opens, and the folder is given with its closing
    // slash. A failed openBody is fatal here, which keeps the test from running without a body.
    void SetUp() override
    {
        SideFormsTest::SetUp();
        errors::setCompanyFolder(dir.path() + QLatin1Char('/'));
        frmDFImport::install();
        ASSERT_TRUE(openBody());
    }
    // The company folder outlives a single test, so it is emptied here and cannot leak into the
    // next one.
    void TearDown() override
    {
        errors::setCompanyFolder(QString());
        SideFormsTest::TearDown();
    }

    // Opened without the Text flag, so line ends reach the disk exactly as given. A failed ASSERT
    // returns from this helper only; the calling test carries on.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // F11 on line n: the import window, shown.
    frmDFImport* openImport(int n)
    {
        // Going to the first line makes the result independent of where the cursor was. The limit
        // of 40 steps ends the loop if the cursor stops moving, and the check after it then
        // reports the wrong line.
        press(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 40 && line() < n; ++i)
            press(Qt::Key_Down);
        EXPECT_EQ(line(), n);
        press(Qt::Key_F11);
        frmDFImport* imp = frmDFImport::of(corps);
        EXPECT_TRUE(imp->isVisible());
        // Qt gives keyboard focus only inside an active window, so typing has to wait for this.
        imp->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(imp));
        return imp;
    }
    // Types the kind letter and leaves the field.
    static void chooseKind(frmDFImport* imp, char letter)
    {
        imp->Saisie[0]->setFocus();
        QTest::keyClick(imp->Saisie[0], letter);
        // Leaving the field is what applies the letter: callers read the tree or the message
        // straight after this call.
        QTest::keyClick(imp->Saisie[0], Qt::Key_Tab);
    }
    // selectAll makes the typed code replace the one already there, and Tab leaves the field so
    // that the estimate is looked up before the caller checks the tree, the label or a refusal.
    static void typeCode(frmDFImport* imp, const QString& code)
    {
        imp->Saisie[1]->setFocus();
        imp->Saisie[1]->selectAll();
        QTest::keyClicks(imp->Saisie[1], code);
        QTest::keyClick(imp->Saisie[1], Qt::Key_Tab);
    }
    // Walks the nodes parent first and indents by two spaces whatever has a parent. Deeper levels
    // get no further indent, so a node two levels down reads like one directly under the root.
    QStringList treeTexts(frmDFImport* imp) const
    {
        QStringList t;
        for (QTreeWidgetItemIterator it(imp->OutLine); *it; ++it)
            t << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
        return t;
    }
    // Both ends are included: 9 to 11 gives three texts such as "T Toiture". A line with an empty
    // Libelle still gives its type and the space, "F ".
    QStringList bodyLines(int from, int to) const
    {
        QStringList t;
        for (int n = from; n <= to; ++n)
            t << QStringLiteral("%1 %2").arg(typeOf(n), at(n).Libelle);
        return t;
    }
};

TEST_F(ImportWindowTest, TheRootOfAnEstimateComesBeforeTheCurrentLine)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0002"), {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"Nom", "MARTIN"}});
    lines(QStringLiteral("D0002"), {line(u'T', QStringLiteral("Toiture")), priced(u'F', QStringLiteral("Tuile"), 10, 3),
                                    priced(u'M', QStringLiteral("Pose"), 2, 40)});
    // Counted beforehand, so the check after the import does not depend on how many lines the
    // fixture's own estimate holds.
    const int avant = corps->document().store().count();
    frmDFImport* imp = openImport(9);
    EXPECT_EQ(imp->windowTitle(), QStringLiteral("Import Devis/Facture"));
    EXPECT_EQ(imp->kind(), QLatin1Char('D'));
    typeCode(imp, QStringLiteral("D0002"));
    // Tuile and Pose are neither sections nor works: they get no node, yet they come along when
    // the root is imported.
    EXPECT_EQ(treeTexts(imp), (QStringList{"Devis [D0002]", "  Toiture"}));
    EXPECT_TRUE(imp->Label->text().startsWith(QStringLiteral("Devis du 15/01/25 - MARTIN")));
    imp->OutLine->setFocus();
    QTest::keyClick(imp->OutLine, Qt::Key_F2);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("?#Confirmez-vous l'import de l'ensemble@du devis [D0002] ?")));
    EXPECT_FALSE(imp->isVisible());
    // Fatal, because the lines read by number below would be the wrong ones if three had not been
    // added.
    ASSERT_EQ(corps->document().store().count(), avant + 3);
    EXPECT_EQ(bodyLines(9, 11), (QStringList{"T Toiture", "F Tuile", "M Pose"}));
    EXPECT_DOUBLE_EQ(at(10).Qte, 10);
    // The import leaves nothing behind in PressePapierLignes that a later paste could bring in.
    EXPECT_TRUE(PressePapierLignes().empty());
    // The line that was current follows the imported lines.
    EXPECT_EQ(at(12).Libelle, QStringLiteral("Second oeuvre"));
}

TEST_F(ImportWindowTest, RefusalsLeaveTheWindowOpen)
{
    frmDFImport* imp = openImport(8);
    // No code has been typed yet, so F2 is refused and the window stays up for the next attempts,
    // which all use this same window.
    QTest::keyClick(imp->Saisie[1], Qt::Key_F2);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#La zone 'Code' doit être renseignée !")));
    EXPECT_TRUE(imp->isVisible());
    typeCode(imp, QStringLiteral("NUL"));
    EXPECT_TRUE(texts.last().contains(QStringLiteral("Ce devis n'existe pas."))) << texts.last().toStdString();
    // An unknown code is removed from the field, not left there to be confirmed.
    EXPECT_EQ(imp->Saisie[1]->Text(), QString());
    // This test writes no file to the folder, so kind Z has nothing to offer: a notice appears and
    // the code field is switched off.
    chooseKind(imp, 'Z');
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("i#Aucun Export d'ZUVMétré n'a été trouvé@dans le dossier courant.")));
    EXPECT_FALSE(imp->Saisie[1]->isEnabled());
    imp->Bouton[0]->click();
    EXPECT_FALSE(imp->isVisible());
}

TEST_F(ImportWindowTest, ALineFileIsPastedAndRenamedOld)
{
    // The file gives PRISE no designation, so the name, unit and price expected below have to come
    // from this library row. The test adds no row for AB or ICTA.
    add("ElementArt", {{"Code", "PRISE"}, {"Type", "F"}, {"PA", 4.0}, {"Fg", 25.0}, {"Pv", 8.0}, {"coef", 2.0},
                       {"Unite", "U"}, {"libellestd", "Prise 16A"}});
    // The title starts at the 60th character of the second line, bracketed names become sections,
    // and AB is a record that ends after its code.
    write(QStringLiteral("plan.Vlm"),
          QStringList{QStringLiteral("PLOMBIER"), QStringLiteral("").leftJustified(59) + QStringLiteral("Plan du rez"),
                      QStringLiteral("[Appareillage]"), vlmElement(QStringLiteral("PRISE"), QString(), QStringLiteral("3")),
                      QStringLiteral("AB"), QStringLiteral("[GAINES]"),
                      vlmElement(QStringLiteral("ICTA"), QStringLiteral("Gaine ICTA"), QStringLiteral("12500"))}
              .join(QStringLiteral("\r\n"))
              .toLatin1());
    // A plan.OLD already in place must not stop the rename: its content has to be replaced by that
    // of the imported file.
    write(QStringLiteral("plan.OLD"), "ancien");
    frmDFImport* imp = openImport(8);
    chooseKind(imp, 'I');
    EXPECT_EQ(imp->kind(), QLatin1Char('I'));
    EXPECT_EQ(treeTexts(imp), (QStringList{"Plan du rez", "  Auteur : Inconnu", "  Date de création : Inconnue",
                                           "  Fichier : plan.Vlm"}));
    imp->OutLine->setFocus();
    // Child 2 is the "Fichier" node. Return on it imports the whole file, whereas in an estimate's
    // tree Return opens a closed node.
    imp->OutLine->setCurrentItem(imp->OutLine->topLevelItem(0)->child(2));
    QTest::keyClick(imp->OutLine, Qt::Key_Return);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("?#Confirmez l'import du fichier@Plan du rez")));
    EXPECT_FALSE(imp->isVisible());
    EXPECT_EQ(bodyLines(8, 12), (QStringList{"T Appareillage", "F Prise 16A", "F ", "T GAINES", "F Gaine ICTA"}));
    EXPECT_EQ(at(9).Unite, QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(at(9).Qte, 3);
    // A euro company's library price stays in euros.
    EXPECT_DOUBLE_EQ(at(9).Prix.PvEuro, 8);
    EXPECT_EQ(at(10).CodeElem, QStringLiteral("AB"));
    // The short AB record has no quantity column; that counts as 0 and the lines after it are
    // still read.
    EXPECT_DOUBLE_EQ(at(10).Qte, 0);
    EXPECT_EQ(at(12).Unite, QStringLiteral("M"));
    // 12500 in the file becomes 12.5 with unit M, a thousandth of the figure, while the 3 of PRISE
    // stays 3 with unit U.
    EXPECT_DOUBLE_EQ(at(12).Qte, 12.5);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("plan.Vlm"))));
    QFile old(dir.filePath(QStringLiteral("plan.OLD")));
    // The first word tells the imported file from the earlier "ancien".
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("PLOMBIER"));
}

TEST_F(ImportWindowTest, SurveyExportsBecomeSectionsOfMeasuredWorks)
{
    namespace z = zuvfixture;
    write(QStringLiteral("a.ZUV"), z::header(QStringLiteral("Chantier"), QStringLiteral("Lot 1"), QStringLiteral("Cloisons"))
                                       + z::element(QStringLiteral("CLO"), QStringLiteral("Cloison"), 1)
                                       + z::detail(QStringLiteral("Mur"), {2, 0, 3, 2.5, 0, 0}));
    frmDFImport* imp = openImport(8);
    chooseKind(imp, 'Z');
    EXPECT_EQ(treeTexts(imp), QStringList{QStringLiteral("Chantier\tLot 1")});
    imp->OutLine->setFocus();
    QTest::keyClick(imp->OutLine, Qt::Key_F2);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("?#Confirmez-vous l'import du fichier@a.ZUV ?")));
    EXPECT_EQ(bodyLines(8, 9), (QStringList{"T Cloisons", "O Cloison"}));
    // The figures of the detail that are not zero multiply to the quantity: 2 x 3 x 2.5 = 15. The
    // zeros among them do not cancel the product.
    EXPECT_DOUBLE_EQ(at(9).Qte, 15);
    EXPECT_TRUE(at(9).FormuleMetre.startsWith(QStringLiteral("Mur : 2"))) << at(9).FormuleMetre.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("a.OLD"))));
    // The work must also be found in the library table ElementOuv, not just as a line of the body.
    EXPECT_EQ(value(QStringLiteral("SELECT libellestd FROM ElementOuv WHERE Code = 'CLO'")).toString(),
              QStringLiteral("Cloison"));
}

TEST_F(ImportWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFImport"), [] {
        auto* w = new frmDFImport;
        // A sample of the text that a found estimate puts in the label, so that its width is
        // checked as well.
        w->Label->setText(QStringLiteral("Devis du 15/01/25 - DUPONT SA"));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// An estimate of two sections, the first holding a work.
class ImportWindowDocumentPartImportTest : public ImportWindowTest {
protected:
    void SetUp() override
    {
        ImportWindowTest::SetUp();
        document(QStringLiteral("Devis"), QStringLiteral("D0002"), {{"CodeClient", "CL0001"}, {"Etat", "0"}});
        LigneDocument work = line(u'O', QStringLiteral("Chevronnage"), 1);
        work.Qte = 3;
        LigneDocument pose = priced(u'M', QStringLiteral("Pose"), 2, 40);
        // NivOuv 1 places Pose inside the work, so it follows Chevronnage whether the section or
        // the work alone is imported.
        pose.NivOuv = 1;
        lines(QStringLiteral("D0002"),
              {line(u'T', QStringLiteral("Toiture")), priced(u'F', QStringLiteral("Tuile"), 10, 3), work, pose,
               line(u'T', QStringLiteral("Zinguerie")),
               priced(u'F', QStringLiteral("Gouttière"), 6, 20)});
    }
    // The window on D0002 with the node of that text selected.
    frmDFImport* selectNode(const QString& texte)
    {
        frmDFImport* imp = openImport(9);
        typeCode(imp, QStringLiteral("D0002"));
        const auto found = imp->OutLine->findItems(texte, Qt::MatchRecursive | Qt::MatchExactly);
        // The text has to be unique in the tree, or the node selected would depend on the order of
        // the matches. With no match the selection is left alone and this check reports it.
        EXPECT_EQ(found.size(), 1);
        imp->OutLine->setFocus();
        if (!found.isEmpty())
            imp->OutLine->setCurrentItem(found.first());
        return imp;
    }
};

TEST_F(ImportWindowDocumentPartImportTest, ASectionOrAWorkComesAlone)
{
    const struct {
        const char* node;
        const char* question;
        QStringList lignes;
    } cases[] = {
        {"Toiture", "?#Confirmez-vous l'import de la tranche sélectionnée ?", {"T Toiture", "F Tuile", "O Chevronnage", "M Pose"}},
        {"Chevronnage", "?#Confirmez-vous l'import de l'ouvrage sélectionné ?", {"O Chevronnage", "M Pose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const int avant = corps->document().store().count();
        frmDFImport* imp = selectNode(QString::fromUtf8(c.node));
        EXPECT_EQ(treeTexts(imp), (QStringList{"Devis [D0002]", "  Toiture", "  Chevronnage", "  Zinguerie"}));
        QTest::keyClick(imp->OutLine, Qt::Key_F2);
        EXPECT_EQ(texts.last(), decoded(QString::fromUtf8(c.question)));
        ASSERT_EQ(corps->document().store().count(), avant + c.lignes.size());
        // The last imported line is 8 plus the number of lines: 9 to 12 for the four of Toiture, 9
        // to 10 for the two of Chevronnage.
        EXPECT_EQ(bodyLines(9, 8 + int(c.lignes.size())), c.lignes);
        // Undone for the next case.
        for (int i = 0; i < c.lignes.size(); ++i)
            corps->document().store().OpereLigne(body::kDelete, 9);
    }
}

TEST_F(ImportWindowDocumentPartImportTest, AnsweringNoChangesNothing)
{
    // The reply 2 stands for No: the window then stays open and the line count is unchanged.
    answer = [](const QString&) { return 2; };
    const int avant = corps->document().store().count();
    frmDFImport* imp = selectNode(QStringLiteral("Zinguerie"));
    QTest::keyClick(imp->OutLine, Qt::Key_F2);
    EXPECT_TRUE(imp->isVisible());
    EXPECT_EQ(corps->document().store().count(), avant);
}

TEST_F(ImportWindowDocumentPartImportTest, TheCodeComesFromTheListOfEstimates)
{
    frmDFImport* imp = openImport(9);
    imp->Saisie[1]->setFocus();
    QTest::keyClick(imp->Saisie[1], Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("DEVIS"));
    ASSERT_TRUE(list);
    choose(list, QStringLiteral("D0002"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(imp->Saisie[1]->Text(), QStringLiteral("D0002"));
    // Choosing from the list loads the tree without a Tab out of the field. value(0) yields an
    // empty text if the tree is empty, so the check fails without reading past the end.
    EXPECT_EQ(treeTexts(imp).value(0), QStringLiteral("Devis [D0002]"));
}

TEST_F(ImportWindowDocumentPartImportTest, NodesOpenAndCloseButTheRootStaysOpen)
{
    frmDFImport* imp = selectNode(QStringLiteral("Toiture"));
    QTreeWidgetItem* toiture = imp->OutLine->currentItem();
    ASSERT_TRUE(toiture->isExpanded());
    QTest::keyClick(imp->OutLine, Qt::Key_Space);
    EXPECT_FALSE(toiture->isExpanded());
    QTest::keyClick(imp->OutLine, Qt::Key_Return);
    EXPECT_TRUE(toiture->isExpanded());
    QTreeWidgetItem* racine = imp->OutLine->topLevelItem(0);
    imp->OutLine->setCurrentItem(racine);
    // Space closed Toiture above, but on the root it must have no effect.
    QTest::keyClick(imp->OutLine, Qt::Key_Space);
    EXPECT_TRUE(racine->isExpanded());
    // Up from the first node goes back to the code.
    QTest::keyClick(imp->OutLine, Qt::Key_Up);
    EXPECT_TRUE(imp->Saisie[1]->hasFocus());
}
