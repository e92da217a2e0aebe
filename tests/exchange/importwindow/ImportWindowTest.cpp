/*
 * Drives the import windows as a user would, by keys and typed text, and checks what reaches the
 * grids, the status panel, the recorded messages and the database. Except for the missing-model
 * case, a test starts with createOn(), which opens the list, presses Insert and types a label and
 * a source path; where a text file is to be mapped, mapLabour() then ties four catalogue lines to
 * its fields. openList() and press() set the fixture's list and form, so they must run before
 * type() and cell(). From the definition grid F7 builds a sample and F2 saves; once the sample is
 * shown, F2 runs the import.
 */
#include "ImportWindowFixture.h"

#include "platform/dao/Database.h"

#include <QListWidget>

namespace {

// Catalogue lines of the article model (see the template's rows).
enum { Code = 0, Libelle = 1, Type = 3, Net = 12 };

// 25 labour articles, one line each, separated by ";".
QByteArray labourArticles()
{
    QByteArray bytes;
    // One arg() fills both %1, so i = 1 gives "mo01;Pose 01;M;35". The padding to two digits keeps
    // the text order of the codes the same as their numeric order, which the start bounds "mo20"
    // and "mo99" rely on.
    for (int i = 1; i <= 25; ++i)
        bytes += QStringLiteral("mo%1;Pose %1;M;35\r\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    return bytes;
}

// A bare Libelle here is a row of the definition grid, while frmImport::Libelle is the index of a
// header field; the two must not be swapped.
class ImportWindowTest : public ImportWindowFixture {
protected:
    // A new definition of articles over `path`, its grid left empty.
    void createOn(const QString& path)
    {
        // The order matters: press() sends its key to the list that openList() stored, and type()
        // writes into the form that press() stored.
        ASSERT_TRUE(openList());
        ASSERT_TRUE(press(Qt::Key_Insert));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Import Articles [Créer]"));
        // type() moves the focus to the file field after the label, and back to the label after
        // the path. That last move is what makes the form read the file, so the path is typed
        // last.
        type(frmImport::Libelle, QStringLiteral("Main d'oeuvre"));
        type(frmImport::Fichier, path);
    }
    // Lines code, label, type and net price at fields 1 to 4.
    void mapLabour()
    {
        // The first argument is the grid row, which is the catalogue line, and the text is the
        // field's rank in the file, counted from 1. The price thus sits on row 12 but is read from
        // field 4, and the rows between stay empty.
        cell(Code, frmImport::ColPosition, QStringLiteral("1"));
        cell(Libelle, frmImport::ColPosition, QStringLiteral("2"));
        cell(Type, frmImport::ColPosition, QStringLiteral("3"));
        cell(Net, frmImport::ColPosition, QStringLiteral("4"));
    }
};

TEST_F(ImportWindowTest, ATextDefinitionIsTranslatedSampledAndRun)
{
    createOn(writeFile(QStringLiteral("articles.txt"), labourArticles()));
    // Leaving the file field finds the separator of its second line.
    EXPECT_EQ(form->Saisie[frmImport::LongEnrg]->Text(), QStringLiteral(";"));
    // For a text source the column takes field numbers; the Access test sees the same header turn
    // to "Champ", where field names are expected.
    EXPECT_EQ(form->Definition->horizontalHeaderItem(frmImport::ColPosition)->text(), QStringLiteral("Position"));
    mapLabour();
    EXPECT_EQ(form->Definition->item(Net, frmImport::ColPosition)->text(), QStringLiteral("4"));

    // F5 on the type line: the definition is saved for its translations.
    form->Definition->setCurrentCell(Type, frmImport::ColPosition);
    // The key goes to the form, but it is the grid's current row that decides which line the
    // translations belong to.
    key(form, Qt::Key_F5);
    auto* corresp = shown<frmCorrespImport>();
    ASSERT_NE(corresp, nullptr);
    // Translations are stored under the definition's code, so a new definition must have been
    // given one by now; zero would mean it was not saved.
    const qint32 code = form->codeDefinition();
    ASSERT_NE(code, 0);
    QTest::keyClicks(corresp->Saisie[0], QStringLiteral("M"));
    // The two trailing blanks are typed on purpose: the query below expects a bare "A", so they
    // must be dropped on the way to the table.
    QTest::keyClicks(corresp->Saisie[1], QStringLiteral("A  "));
    key(corresp, Qt::Key_F2);
    // Ordre holds the grid row of the translated line, here 3 for Type.
    EXPECT_EQ(value(QStringLiteral("SELECT Correspondance FROM ImportCorresp WHERE Code = %1 AND Ordre = %2 "
                                   "AND DonneeBrute = 'M'")
                        .arg(code)
                        .arg(Type))
                  .toString(),
              QStringLiteral("A"));
    // Saving empties the entry field and leaves the window open for another translation, which is
    // why Esc is still needed to close it.
    EXPECT_EQ(corresp->Saisie[0]->Text(), QString());
    key(corresp, Qt::Key_Escape);
    EXPECT_FALSE(shown<frmCorrespImport>());
    // Only the line that has a translation gets the marker; Code, which has none, keeps an empty
    // cell.
    EXPECT_EQ(form->Definition->item(Type, frmImport::ColMarque)->text(), QStringLiteral("»"));
    EXPECT_EQ(form->Definition->item(Code, frmImport::ColMarque)->text(), QString());

    // F7: a title row and 19 rows of data, nothing written.
    key(form, Qt::Key_F7);
    // A refused sample shows itself as a message, so the recorded texts are printed if this fails.
    ASSERT_TRUE(form->modeEchantillon()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form->Grille->isVisible());
    EXPECT_FALSE(form->Definition->isVisible());
    EXPECT_EQ(form->Grille->rowCount(), 20);
    // Row 0 is the title, so row n shows the nth article, and the columns follow the catalogue
    // lines. The file's "mo01" comes out in capitals.
    EXPECT_EQ(form->Grille->item(1, Code)->text(), QStringLiteral("MO01"));
    EXPECT_EQ(form->Grille->item(19, Code)->text(), QStringLiteral("MO19"));
    // The file says "M"; the "A" shows that the translation saved above is already applied to the
    // sample.
    EXPECT_EQ(form->Grille->item(1, Type)->text(), QStringLiteral("A"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Echantillon"));
    // The same button and key change meaning with the mode: F2 imports while the sample is shown
    // and validates the definition otherwise, as the last check of this test confirms.
    EXPECT_EQ(form->Bouton[1]->Caption(), QStringLiteral("&Importer;F2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt")), 0);

    // F2 runs it once confirmed; the counts stay on the status panel.
    texts.clear();
    key(form, Qt::Key_F2);
    // `answer` is not set here, so the responder returns 1, which the form takes as a yes.
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts[0], decoded(QStringLiteral("?#Confirmez-vous le lancement de l'importation ?")));
    // The run covers the whole file, 25 articles, and not just the 19 shown in the sample.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt")), 25);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt WHERE Type = 'A'")), 25);
    EXPECT_EQ(panel.text, QStringLiteral("Ajouts ou Modifications : 25, Non traités : 0"));
    // A completed run leaves the sample mode and brings the definition grid back, with the window
    // still open.
    EXPECT_FALSE(form->modeEchantillon());
    EXPECT_TRUE(form->Definition->isVisible());
    EXPECT_EQ(form->Bouton[1]->Caption(), QStringLiteral("&Valider;F2"));
}

// Covers the two ways to end without an import: a sample that selects no row, and a run refused at
// its question.
TEST_F(ImportWindowTest, TheRunWaitsForItsConfirmationAndTheSampleForRows)
{
    // No code reaches the start bound.
    createOn(writeFile(QStringLiteral("articles.txt"), labourArticles()));
    mapLabour();
    cell(Code, frmImport::ColDebut, QStringLiteral("mo99"));
    // The bound stays in lower case in its cell, although the codes are shown in capitals in the
    // sample.
    EXPECT_EQ(form->Definition->item(Code, frmImport::ColDebut)->text(), QStringLiteral("mo99"));
    key(form, Qt::Key_F7);
    EXPECT_FALSE(form->modeEchantillon());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("i#Un échantillon ne peut être constitué !@@Aucun enregistrement ne "
                                           "correspond@aux critères spécifiés.")));

    cell(Code, frmImport::ColDebut, QStringLiteral("mo20"));
    key(form, Qt::Key_F7);
    ASSERT_TRUE(form->modeEchantillon());
    // The bound itself is included: mo20 to mo25 make 6 selected, and mo01 to mo19 are the 19 left
    // out.
    EXPECT_EQ(panel.text, QStringLiteral("Sélectionnés : 6, Non traités : 19"));
    // "Non" to the question imports nothing; Esc goes back to the grid.
    answer = [](const QString&) { return 2; };
    key(form, Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt")), 0);
    // A refusal keeps the sample on screen, unlike a completed run, which goes back to the
    // definition.
    EXPECT_TRUE(form->modeEchantillon());
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form->modeEchantillon());
    EXPECT_TRUE(form->isVisible());
}

// A file written on Linux, in UTF-8, whose second line has a price that is
// no number and whose fourth a code longer than the article's: both lines
// are refused, counted and named by their line in the file (a blank one
// counted), the others stored with their accents.
TEST_F(ImportWindowTest, ValuesThatDoNotFitAreRefusedAndNamedAndUtf8IsReadAsSuch)
{
    // The first three bytes are the UTF-8 byte order mark; if they stayed in the first field, the
    // article would not be found as MO1 below. Lines end in a bare line feed. The long code is
    // "mo" plus 21 digits, 23 characters in all.
    createOn(writeFile(QStringLiteral("articles.csv"), "\xEF\xBB\xBFmo1;Pose plâtre;M;35\n"
                                                       "mo2;Enduit;M;abc\n"
                                                       "\n"
                                                       "mo345678901234567890123;Dalle;M;12\n"
                                                       "mo4;Crépi;M;1 250,5\n"));
    mapLabour();
    key(form, Qt::Key_F7);
    // Lines that cannot be stored do not prevent the sample; they are refused by the run.
    ASSERT_TRUE(form->modeEchantillon()) << texts.join(QLatin1Char('|')).toStdString();
    texts.clear();
    key(form, Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT libellestd FROM ElementArt WHERE Code = 'MO1'")).toString(),
              QStringLiteral("Pose plâtre"));
    EXPECT_EQ(value(QStringLiteral("SELECT libellestd FROM ElementArt WHERE Code = 'MO4'")).toString(),
              QStringLiteral("Crépi"));
    // "1 250,5" is read in the French manner, with a blank between thousands and a decimal comma,
    // giving 1250.5.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PA FROM ElementArt WHERE Code = 'MO4'")).toDouble(), 1250.5);
    EXPECT_EQ(panel.text, QStringLiteral("Ajouts ou Modifications : 2, Non traités : 2"));
    // The texts were cleared before F2, so the first is the confirmation and the second the
    // report, which names both refused lines in a single message.
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("ligne 2 (« abc » n'est pas un nombre")))
        << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("ligne 4 (code de 23 caractères pour 20")))
        << texts[1].toStdString();
}

// "Non" to the question, the default Enter gives: the user is told that
// nothing was imported.
TEST_F(ImportWindowTest, NoToTheQuestionSaysNothingWasImported)
{
    createOn(writeFile(QStringLiteral("articles.txt"), labourArticles()));
    mapLabour();
    key(form, Qt::Key_F7);
    ASSERT_TRUE(form->modeEchantillon());
    texts.clear();
    // Set only after the sample is built, so that 2, the "Non" reply, applies to the messages of
    // the run alone.
    answer = [](const QString&) { return 2; };
    key(form, Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ElementArt")), 0);
    // Exactly two messages are expected: the question, then the notice that follows its refusal.
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[1], decoded(QStringLiteral("i#Importation abandonnée : rien n'a été importé.")));
}

// F7 is refused twice, each time for the first rule that the grid breaks, and no sample may
// appear.
TEST_F(ImportWindowTest, TheChecksComeBeforeTheSample)
{
    createOn(writeFile(QStringLiteral("articles.txt"), labourArticles()));
    // The grid is still empty, so Code has no position yet.
    key(form, Qt::Key_F7);
    ASSERT_FALSE(texts.isEmpty());
    // Line by line: the code, mandatory, comes first.
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#La rubrique Code est obligatoire !")));
    // A bound with no position.
    cell(Code, frmImport::ColFin, QStringLiteral("Z"));
    // Code still lacks its position, yet the message is now about the bound: on one line, the
    // check of a bound without position comes before the mandatory one.
    key(form, Qt::Key_F7);
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Pour saisir des informations, la position doit être "
                                                       "renseignée !")))
        << texts.last().toStdString();
    // A position that is not a whole number above 0 is not kept.
    cell(Code, frmImport::ColPosition, QStringLiteral("0"));
    EXPECT_EQ(form->Definition->item(Code, frmImport::ColPosition)->text(), QString());
    EXPECT_FALSE(form->modeEchantillon());
}

// Goes from an Access file with a wrong table name, to a right one, to a dBASE file that cannot be
// opened, all on the same form.
TEST_F(ImportWindowTest, AccessAndDBaseSourcesAreRefusedWithTheirMessages)
{
    const QString mdb = dir.filePath(QStringLiteral("tarifs.mdb"));
    {
        // The inner block closes and releases the database before the form opens the same file.
        auto db = dao::CreateDatabase(mdb);
        db->Execute(QStringLiteral("CREATE TABLE Articles (Ref TEXT, Prix DOUBLE)"));
        db->Close();
    }
    createOn(mdb);
    // Leaving the file field with an Access path enables the table field and loads the table
    // names, with only the user's table listed.
    EXPECT_TRUE(form->Saisie[frmImport::TableAccess]->isEnabled());
    EXPECT_EQ(form->ListeTables, QStringList{QStringLiteral("Articles")});

    struct Case {
        const char* table;
        const char* message;
    };
    // MSysObjects is a system table of Access and is refused by its own message; "Absente" is
    // simply not in the file.
    const Case cases[] = {{"MSysObjects", "!#Une table système ne peut pas être importer !"},
                          {"Absente", "!#Table inexistante."}};
    for (const Case& c : cases) {
        // Emptied for each case, so that a message left by the previous one cannot pass for this
        // one's.
        texts.clear();
        type(frmImport::TableAccess, QString::fromLatin1(c.table));
        ASSERT_FALSE(texts.isEmpty()) << c.table;
        EXPECT_EQ(texts.last(), decoded(QString::fromUtf8(c.message))) << c.table;
        // `titles` is not cleared, but the responder adds to it and to `texts` together, so its
        // last entry belongs to the same message.
        EXPECT_EQ(titles.last(), QStringLiteral("Import"));
    }
    texts.clear();
    type(frmImport::TableAccess, QStringLiteral("Articles"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    // A valid table gives no message and loads its fields in the order of the table's columns.
    EXPECT_EQ(form->ListeChamps, (QStringList{QStringLiteral("Ref"), QStringLiteral("Prix")}));
    EXPECT_EQ(form->Definition->horizontalHeaderItem(frmImport::ColPosition)->text(), QStringLiteral("Champ"));

    // F4 in a field cell lists the source's fields; the one chosen fills it.
    form->Definition->setFocus();
    form->Definition->setCurrentCell(Code, frmImport::ColPosition);
    key(form->Definition, Qt::Key_F4);
    auto* pick = shown<frmListesImport>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->windowTitle(), QStringLiteral("Liste des champs"));
    // Row 0 is "Ref", the first field; F2 hands it to the cell that was current when F4 was
    // pressed.
    pick->Liste->setCurrentRow(0);
    key(pick, Qt::Key_F2);
    EXPECT_EQ(form->Definition->item(Code, frmImport::ColPosition)->text(), QStringLiteral("Ref"));

    // A dBASE file that opens neither way.
    texts.clear();
    type(frmImport::Fichier, writeFile(QStringLiteral("bad.dbf"), "not a table"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#Impossible d'ouvrir ce fichier !")));
}

TEST_F(ImportWindowTest, DeletingDefinitionsTakesTheirLinesAndTranslations)
{
    createOn(writeFile(QStringLiteral("articles.txt"), labourArticles()));
    mapLabour();
    // With no sample shown, F2 saves the definition and closes its window.
    key(form, Qt::Key_F2);
    EXPECT_FALSE(form->isVisible());
    const qint32 code = value(QStringLiteral("SELECT MAX(Code) FROM ImportDef")).toInt();
    // Only the four lines given a position are stored, not the whole catalogue.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportLig WHERE Code = %1").arg(code)), 4);
    add(QStringLiteral("ImportCorresp"), {{"Code", code}, {"Ordre", Type}, {"DonneeBrute", "M"}, {"Correspondance", "A"}});
    // Another definition, of another model, stays.
    add(QStringLiteral("ImportDef"), {{"Libelle", "Clients"}, {"Modele", 3}, {"Traitement", "A"}, {"TypeFichier", 2}});
    // The line carries code + 1, so a deletion that goes by the first definition's code must leave
    // it in place.
    add(QStringLiteral("ImportLig"), {{"Code", code + 1}, {"Ordre", 0}, {"Position", "1"}});

    // The list was opened before the definition was saved, so it is refreshed first. It then
    // counts 1, although ImportDef holds two rows, because it shows the definitions of model 1
    // only.
    list->RegénèreRcs();
    ASSERT_EQ(list->NbrTotal(), 1);
    texts.clear();
    QTest::keyClick(list->page(), Qt::Key_Delete);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts[0].contains(QStringLiteral("suppression"))) << texts[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportDef WHERE Code = %1").arg(code)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportLig WHERE Code = %1").arg(code)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportCorresp")), 0);
    // The one line left is that of the other definition.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportLig")), 1);
    EXPECT_EQ(list->NbrTotal(), 0);
}

// Takes one saved definition through a modification that is abandoned, then through a copy.
TEST_F(ImportWindowTest, ModifyingCopyingAndQuitting)
{
    createOn(writeFile(QStringLiteral("articles.txt"), labourArticles()));
    mapLabour();
    key(form, Qt::Key_F2);
    const qint32 code = value(QStringLiteral("SELECT MAX(Code) FROM ImportDef")).toInt();
    add(QStringLiteral("ImportCorresp"), {{"Code", code}, {"Ordre", Type}, {"DonneeBrute", "M"}, {"Correspondance", "A"}});
    // Brings the saved definition into the list, so that Return and F5 below have a row to act on.
    list->RegénèreRcs();

    // Modify: the lines come back with their marker; "Annuler" to the
    // question keeps the window, "Non" leaves without saving.
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Import Articles [Modifier]"));
    EXPECT_EQ(form->Saisie[frmImport::Libelle]->Text(), QStringLiteral("Main d'oeuvre"));
    EXPECT_EQ(form->Definition->item(Net, frmImport::ColPosition)->text(), QStringLiteral("4"));
    // The translation was added straight to the table, so the marker shows that the form looks for
    // translations when it loads a definition.
    EXPECT_EQ(form->Definition->item(Type, frmImport::ColMarque)->text(), QStringLiteral("»"));
    cell(Net, frmImport::ColPosition, QStringLiteral("5"));
    answer = [](const QString&) { return 3; };
    texts.clear();
    key(form, Qt::Key_Escape);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], decoded(QStringLiteral("?#Enregistrer les modifications avant de quitter ?")));
    EXPECT_TRUE(form->isVisible());
    answer = [](const QString&) { return 2; };
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    // The grid said 5 when the window closed; the stored 4 proves that "Non" dropped the change.
    EXPECT_EQ(value(QStringLiteral("SELECT Position FROM ImportLig WHERE Code = %1 AND Ordre = %2").arg(code).arg(Net - 1))
                  .toString(),
              QStringLiteral("4"));

    // Copy: saved as a new definition, with the translations.
    answer = nullptr;
    // On the list F5 copies, whereas in the form it opens the translations. With `answer` empty
    // again, questions get 1.
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Import Articles [Copier]"));
    type(frmImport::Libelle, QStringLiteral("Copie"));
    key(form, Qt::Key_F2);
    const qint32 copie = value(QStringLiteral("SELECT MAX(Code) FROM ImportDef")).toInt();
    ASSERT_NE(copie, code);
    EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM ImportDef WHERE Code = %1").arg(copie)).toString(),
              QStringLiteral("Copie"));
    // The copy has its own four lines and its own translation, and the source keeps its four
    // lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportLig WHERE Code = %1").arg(copie)), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportCorresp WHERE Code = %1").arg(copie)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ImportLig WHERE Code = %1").arg(code)), 4);
}

TEST_F(ImportWindowTest, AModelWithoutItsRowIsTold)
{
    // Takes away the reference row that SetUp() added for model 5. The entry point must then give
    // its message and open no list.
    base->Execute(QStringLiteral("DELETE FROM ImportModele WHERE Code = 5"));
    frmImport::ActiveForm(&caller, 5);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], decoded(QStringLiteral("i#Type d'import non paramétré.")));
    EXPECT_EQ(titles[0], QStringLiteral("Import"));
    EXPECT_FALSE(shown<lists::frmZUVListe>(QStringLiteral("IMPORT")));
}

} // namespace
