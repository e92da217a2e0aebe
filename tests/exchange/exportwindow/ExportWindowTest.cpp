/*
 * Plays whole sessions in the export form: filling it, saving and reloading a definition, running
 * it to a text file, a database or a workbook, and deleting it. Each test opens the form, acts
 * through the fixture's helpers, then checks the recorded messages, the widgets and what was
 * really written. Output is read back from outside the form, with sqlite3, openpyxl or a plain
 * file read. The order of messages matters, since it shows which check or question comes first.
 */
#include "ExportWindowFixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"

#include "schema/Table.h"
#include "schema/writer/TemplateWriter.h"

#include "support/FormTexts.h"

#include <QProcess>

namespace {

// The caption of the Pv field, by which the form's lists, the criteria picker and the stored
// selections know it.
const QString kPrix = QStringLiteral("Prix de vente H.T.");

class ExportWindowTest : public ExportWindowFixture {
protected:
    // Articles' code (5) and price (8) to `file`, of `kind`.
    void prepare(const QString& kind, const QString& file)
    {
        // The table comes first because it fills the list of available fields. The lengths are set
        // before the kind, as kind "A" hides the length field and they could no longer be typed.
        ASSERT_TRUE(open());
        pickTable(QStringLiteral("ElementArt"));
        addColumn(QStringLiteral("Code"));
        addColumn(kPrix);
        setColumn(0, QStringLiteral("5"));
        setColumn(1, QStringLiteral("8"));
        type(FrmExport::Type, kind);
        type(FrmExport::Fichier, file);
    }
    // Forgets earlier messages first, so texts[0] is the first one of this run. The form must be
    // open.
    void run()
    {
        texts.clear();
        titles.clear();
        QTest::mouseClick(form->Bouton[3], Qt::LeftButton);
    }
    // Queries a target with the sqlite3 command, columns separated by "|" and one row per line. It
    // reads the file independently of the database layer that wrote it.
    QString sqlite(const QString& file, const QString& sql)
    {
        QProcess reader;
        reader.start(QStringLiteral("sqlite3"), {dir.filePath(file), sql});
        EXPECT_TRUE(reader.waitForFinished(10000));
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
};

TEST_F(ExportWindowTest, ADelimitedExportIsSavedReloadedWithItsCriteriaAndRun)
{
    ASSERT_TRUE(open());
    // Typed in small letters, yet looked up below as TARIF.
    type(FrmExport::Nom, QStringLiteral("tarif"));
    pickTable(QStringLiteral("ElementArt"));
    // Delimited by default: its own fields show, the Access one does not.
    EXPECT_TRUE(form->Saisie[FrmExport::Separateur]->isVisible());
    EXPECT_FALSE(form->Saisie[FrmExport::NomAccess]->isVisible());
    type(FrmExport::Fichier, QStringLiteral("EXPORT.TXT"));
    type(FrmExport::Separateur, QStringLiteral(";"));
    addColumn(QStringLiteral("Code"));
    addColumn(kPrix);
    // A chosen field leaves the available ones, with its default length.
    EXPECT_TRUE(form->ListSource->findItems(kPrix, Qt::MatchExactly).isEmpty());
    ASSERT_EQ(form->ListTarget->count(), 2);
    EXPECT_EQ(form->ListTarget->item(1)->text(), kPrix + QStringLiteral("\t(15)\t"));
    setColumn(0, QStringLiteral("5"));
    setColumn(1, QStringLiteral("8"));
    EXPECT_EQ(form->ListTarget->item(1)->text(), kPrix + QStringLiteral("\t(8)\t"));
    // The relation proposed by the criteria form, with the value 2, keeps the prices 2.5 and 120
    // and drops 1.5.
    filter(kPrix, QStringLiteral("2"));
    EXPECT_TRUE(form->modifie());
    // Kept to compare with the condition rebuilt when the export is loaded again.
    const QString where = form->criteres().FormeFiltre->SqlWhere();
    EXPECT_FALSE(where.isEmpty());

    // F3 away from the column's fields saves the export.
    form->ListSource->setFocus();
    QTest::keyClick(form->ListSource, Qt::Key_F3);
    EXPECT_FALSE(form->modifie());
    // Reads the stored row directly, so saving is proved without relying on the form's own
    // loading.
    auto rs = base->OpenRecordset(
        QStringLiteral("SELECT * FROM Export WHERE Nom = 'TARIF'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("Table")).Value().toString(), QStringLiteral("ElementArt"));
    EXPECT_EQ(rs->Fields(QStringLiteral("TypeExport")).Value().toString(), QStringLiteral("D"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Separateur")).Value().toString(), QStringLiteral(";"));
    // The selection is stored by captions and lengths, with the empty format leaving nothing after
    // the last tab.
    EXPECT_EQ(rs->Fields(QStringLiteral("ListeChamps")).Value().toString(),
              QStringLiteral("Code\t(5)\t}{") + kPrix + QStringLiteral("\t(8)\t"));
    EXPECT_FALSE(rs->Fields(QStringLiteral("Filtre")).Value().toString().isEmpty());
    // Releases the recordset before the form is closed and opened again on the same database.
    rs.reset();
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(closed());
    // Escape asks nothing because F3 has already saved the changes.
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();

    // Reopened: leaving the name loads the export, criteria included.
    ASSERT_TRUE(open());
    type(FrmExport::Nom, QStringLiteral("TARIF"));
    // Compared in capitals: the case in which the table name comes back is not part of what is
    // tested.
    EXPECT_EQ(form->Saisie[FrmExport::Table]->Text().toUpper(), QStringLiteral("ELEMENTART"));
    EXPECT_EQ(form->Saisie[FrmExport::Fichier]->Text(), QStringLiteral("EXPORT.TXT"));
    ASSERT_EQ(form->ListTarget->count(), 2);
    EXPECT_EQ(form->ListTarget->item(0)->text(), QStringLiteral("Code\t(5)\t"));
    ASSERT_TRUE(form->criteres().FormeFiltre);
    // An identical condition shows that the criteria were restored, not merely that a filter is
    // present.
    EXPECT_EQ(form->criteres().FormeFiltre->SqlWhere(), where);
    // Filling the fields from a saved export must not count as a change, or leaving would ask to
    // save it.
    EXPECT_FALSE(form->modifie());

    run();
    ASSERT_GE(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Souhaitez-vous lancer la procédure d'exportation ?"));
    EXPECT_EQ(last(), QStringLiteral("2 enregistrements générés."));
    EXPECT_EQ(titles.last(), QStringLiteral("Export de données Terminé"));
    // The price of 1,5 is filtered out; the default sort is by code.
    EXPECT_EQ(readFile(QStringLiteral("EXPORT.TXT")), QByteArray("0123 ;120     ;\r\nART2 ;2,5     ;\r\n"));
    EXPECT_FALSE(form->Progress->isVisible());
}

// Each run goes one check further than the one before, so the sequence also fixes their order:
// table, file name, then columns. Reordering the checks in the form would change the messages
// expected here.
TEST_F(ExportWindowTest, EachCheckStopsTheRunWithItsMessage)
{
    ASSERT_TRUE(open());
    run();
    EXPECT_EQ(last(), QStringLiteral("Vous devez sélectionner le nom de la table à exporter."));
    // No run is needed: the table name is checked as soon as its field is left.
    type(FrmExport::Table, QStringLiteral("Inconnue"));
    EXPECT_EQ(last(), QStringLiteral("Le nom de la table n'est pas valide."));
    pickTable(QStringLiteral("ElementArt"));
    run();
    EXPECT_EQ(last(), QStringLiteral("Vous devez renseigner le nom du fichier à exporter ."));
    type(FrmExport::Fichier, QStringLiteral("EX.PORT.TXT"));
    run();
    EXPECT_EQ(last(), QStringLiteral("Un nom de fichier ne peut pas contenir plusieurs points ."));
    type(FrmExport::Fichier, QStringLiteral("EXPORT.TXT"));
    run();
    EXPECT_EQ(last(), QStringLiteral("Veuillez sélectionner les zones à exporter."));
    addColumn(QStringLiteral("Code"));
    // Zero is refused when F3 stores the column, and the next check shows that the default 20 is
    // still there. A valid length, 12, is then accepted.
    setColumn(0, QStringLiteral("0"));
    EXPECT_EQ(last(), QStringLiteral("Vous devez saisir une longueur non nulle."));
    EXPECT_EQ(form->ListTarget->item(0)->text(), QStringLiteral("Code\t(20)\t"));
    setColumn(0, QStringLiteral("12"));
    EXPECT_EQ(form->ListTarget->item(0)->text(), QStringLiteral("Code\t(12)\t"));

    // The same field now holds a table name, and its label changes to say so. The separator and
    // length fields disappear as they have no use for a database.
    type(FrmExport::Type, QStringLiteral("A"));
    EXPECT_EQ(form->Texte[FrmExport::Fichier]->text(), QStringLiteral("Nom de la table:"));
    EXPECT_TRUE(form->Saisie[FrmExport::NomAccess]->isVisible());
    EXPECT_FALSE(form->Saisie[FrmExport::Separateur]->isVisible());
    EXPECT_FALSE(form->Saisie[FrmExport::Longueur]->isVisible());
    // The field still contains EXPORT.TXT, fine as a file name but refused as a table name because
    // of its dot.
    run();
    EXPECT_EQ(last(), QStringLiteral("Le nom de la table ne peut pas contenir le caractère '.' "));
    // With a valid table name the run reaches the next check, the name of the receiving database,
    // which is still empty.
    type(FrmExport::Fichier, QStringLiteral("Tarifs"));
    run();
    EXPECT_EQ(last(), QStringLiteral("Vous devez saisir le nom de la base réceptrice."));
    // None of the stopped runs may have created the file on its way.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("EXPORT.TXT"))));
}

TEST_F(ExportWindowTest, AFilterThatKeepsNoRowSaysSoAndExistingFilesAndFoldersAreAskedAbout)
{
    // The folder sortie does not exist yet, and the file is given relative to the company folder.
    prepare(QStringLiteral("P"), QStringLiteral("sortie/EXPORT.TXT"));
    filter(kPrix, QStringLiteral("1000"));
    // "Non" to the new folder: nothing is made.
    answer = [](const QString& t) { return t.startsWith(QLatin1String("Le repertoire")) ? 2 : 1; };
    run();
    EXPECT_EQ(last(), QStringLiteral("Le repertoire saisi n'existe pas.\nVoulez-vous le créer ?"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("sortie"))).exists());
    // With no function set, each question is answered yes again.
    answer = nullptr;
    run();
    // The folder is created before the rows are read, so it remains even when the filter keeps
    // none of them.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("sortie"))).exists());
    EXPECT_EQ(last(), QStringLiteral("Aucune donnée trouvée pour ces critères !"));
    EXPECT_EQ(titles.last(), QStringLiteral("Export de données Terminé"));

    // A file holding something is replaced only once confirmed.
    QFile old(dir.filePath(QStringLiteral("sortie/EXPORT.TXT")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The file needs some content, since an empty one would not bring the question.
    old.write("ancien");
    old.close();
    answer = [](const QString& t) { return t.contains(QStringLiteral("existe déjà")) ? 2 : 1; };
    run();
    // The question is the last message, so the refusal ended the run, and the old content is
    // intact.
    EXPECT_EQ(last(), QStringLiteral("sortie/EXPORT.TXT existe déjà.\nConfirmez-vous la procédure d'exportation ?"));
    EXPECT_EQ(readFile(QStringLiteral("sortie/EXPORT.TXT")), QByteArray("ancien"));

    // A target that cannot be written (here a folder) is told, not run.
    answer = nullptr;
    // Relies on the folder made by the second run: it gives a name that exists but cannot be
    // opened for writing.
    type(FrmExport::Fichier, QStringLiteral("sortie"));
    run();
    EXPECT_EQ(last(), QStringLiteral("Le contenu du fichier ne peut être modifié."));
}

TEST_F(ExportWindowTest, ADatabaseTargetIsMadeAfterItsQuestionsAndRefusedRowsAreCounted)
{
    prepare(QStringLiteral("A"), QStringLiteral("Tarifs"));
    // Typed without an extension; the question below names CIBLE.MDB.
    type(FrmExport::NomAccess, QStringLiteral("CIBLE"));
    run();
    // Four messages at least: the questions about the database and the table are checked by
    // position, then the closing message as the last one.
    ASSERT_GE(texts.size(), 4) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("La base CIBLE.MDB n'existe pas.\nVoulez-vous la créer ? "));
    EXPECT_EQ(texts[2], QStringLiteral("La table Tarifs n'existe pas voulez vous la créer ? "));
    EXPECT_EQ(titles[2], QStringLiteral("Attention"));
    EXPECT_EQ(last(), QStringLiteral("3 enregistrements générés."));
    // Ordering by rowid shows the order of writing, which is by code and not the order in which
    // the articles were added.
    EXPECT_EQ(sqlite(QStringLiteral("CIBLE.MDB"), QStringLiteral("SELECT Code, Pv FROM Tarifs ORDER BY rowid;")),
              QStringLiteral("0123|120.0\nART1|1.5\nART2|2.5\n"));

    // A target whose key refuses a row: the others go in, the refused one
    // is counted for the user.
    {
        // The target is prepared and closed inside this block, so nothing here still holds the
        // file when the form opens it.
        auto cible = dao::CreateDatabase(dir.filePath(QStringLiteral("CLE.MDB")));
        schema::TableDecl cle(QStringLiteral("Tarifs"));
        cle.text("Code", 20);
        cle.real("Pv");
        cle.primaryKey("Code");
        schema::createTable(*cible, cle);
        // The price 9 differs from the 1.5 of the exported ART1, which makes an overwritten row
        // visible.
        cible->Execute(QStringLiteral("INSERT INTO Tarifs VALUES ('ART1', 9)"));
        // Three fields against the two selected columns, for the mismatch checked at the end.
        cible->Execute(QStringLiteral("CREATE TABLE Large (Code TEXT(20), Pv DOUBLE, Remise DOUBLE)"));
        cible->Close();
    }
    type(FrmExport::NomAccess, QStringLiteral("CLE.MDB"));
    run();
    // Of the three articles ART1 is refused, leaving 2 written and 1 refused. The "@" of the coded
    // message appears here as a line break.
    EXPECT_EQ(last(), QStringLiteral("2 enregistrements générés.\n1 enregistrement refusé par la base réceptrice."));
    // ART1 keeps its 9.0 and comes first because it was there before the export.
    EXPECT_EQ(sqlite(QStringLiteral("CLE.MDB"), QStringLiteral("SELECT Code, Pv FROM Tarifs ORDER BY rowid;")),
              QStringLiteral("ART1|9.0\n0123|120.0\nART2|2.5\n"));

    type(FrmExport::Fichier, QStringLiteral("Large"));
    run();
    // An existing table must have as many fields as columns selected: 3 against 2 stops the run
    // before the copy.
    EXPECT_EQ(last(), QStringLiteral("La table Large contient 3 champs .\n Vous essayez d'en exporter 2"));
}

TEST_F(ExportWindowTest, AWorkbookKeepsATextStartingWithZero)
{
    prepare(QStringLiteral("E"), QStringLiteral("TARIFS"));
    run();
    EXPECT_EQ(last(), QStringLiteral("3 enregistrements générés."));
    // The name was typed as TARIFS; the export adds the extension in capitals.
    const QString file = dir.filePath(QStringLiteral("TARIFS.XLSX"));
    ASSERT_TRUE(QFile::exists(file));
    QProcess p;
    // A2 is the code of the first record, under the heading. Printing the type beside the value
    // proves the cell is a string ("s"), where a number would have lost its leading zero.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl,sys\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
                            "print(repr(ws['A2'].value), ws['A2'].data_type)"),
             file});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("'0123' s")) << p.readAllStandardError().toStdString();
}

TEST_F(ExportWindowTest, LeavingWithChangesAsksToSaveThem)
{
    // A name, a table and one column are enough for the definition to be saved; no file name is
    // given.
    ASSERT_TRUE(open());
    type(FrmExport::Nom, QStringLiteral("NOUVEAU"));
    pickTable(QStringLiteral("FamilleArticle"));
    addColumn(QStringLiteral("Code"));
    QTest::keyClick(form, Qt::Key_Escape);
    // Exactly one message: the question is answered yes, and saving then closes the form without a
    // further word.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("La fiche a été modifiée , Voulez-vous la sauvegarder maintenant ?"));
    EXPECT_TRUE(closed());
    auto rs = base->OpenRecordset(QStringLiteral("SELECT ListeChamps FROM Export WHERE Nom = 'NOUVEAU'"),
                                  dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    // The length was never typed: 16 is the default proposed for this field of FamilleArticle.
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("Code\t(16)\t"));
}

TEST_F(ExportWindowTest, ChangesAreSavedUnderTheirOwnNameBeforeAnotherExportLoads)
{
    // The table of saved exports has to be there before saveExport, as no form has been opened
    // yet.
    assureTableExport(*base);
    DefinitionExport autre;
    autre.nom = QStringLiteral("AUTRE");
    autre.table = QStringLiteral("ElementArt");
    autre.fichier = QStringLiteral("AUTRE.TXT");
    autre.colonnes = {{QStringLiteral("Pv"), kPrix, 7, 8, QString()}};
    saveExport(*base, autre);
    // Starts as a copy, so the file name AUTRE.TXT is shared; the table and the columns tell the
    // two definitions apart.
    DefinitionExport familles = autre;
    familles.nom = QStringLiteral("FAMILLES");
    familles.table = QStringLiteral("FamilleArticle");
    familles.colonnes = {{QStringLiteral("Code"), QStringLiteral("Code"), 10, 16, QString()}};
    saveExport(*base, familles);

    ASSERT_TRUE(open());
    type(FrmExport::Nom, QStringLiteral("FAMILLES"));
    ASSERT_EQ(form->ListTarget->count(), 1);
    EXPECT_TRUE(texts.isEmpty());
    // Makes the change while FAMILLES is loaded; without it no question would be asked below.
    addColumn(QStringLiteral("Libellé"));
    // By the time the question comes, the name field already shows AUTRE. The form must therefore
    // save under the name it loaded, or the change would overwrite the other export.
    type(FrmExport::Nom, QStringLiteral("AUTRE"));
    ASSERT_EQ(texts.size(), 1);
    // This text differs from the one asked on Escape by the blank before the comma, so the two
    // literals cannot be merged.
    EXPECT_EQ(texts[0], QStringLiteral("La fiche a été modifiée, Voulez-vous la sauvegarder maintenant ?"));
    // AUTRE is loaded as it was saved; the change went to FAMILLES.
    ASSERT_EQ(form->ListTarget->count(), 1);
    EXPECT_EQ(form->ListTarget->item(0)->text(), kPrix + QStringLiteral("\t(8)\t"));
    EXPECT_FALSE(form->modifie());
    DefinitionExport relue;
    ASSERT_TRUE(chargeExport(*base, QStringLiteral("FAMILLES"), relue));
    ASSERT_EQ(relue.colonnes.size(), 2);
    EXPECT_EQ(relue.colonnes[1].libelle, QStringLiteral("Libellé"));
    // A single column proves that the one added to FAMILLES did not leak into AUTRE.
    ASSERT_TRUE(chargeExport(*base, QStringLiteral("AUTRE"), relue));
    EXPECT_EQ(relue.colonnes.size(), 1);
}

TEST_F(ExportWindowTest, F4ListsTheSavedExportsAndF10DeletesTheOneShown)
{
    assureTableExport(*base);
    DefinitionExport tarif;
    tarif.nom = QStringLiteral("TARIF");
    tarif.table = QStringLiteral("ElementArt");
    tarif.fichier = QStringLiteral("TARIF.TXT");
    tarif.colonnes = {{QStringLiteral("Code"), QStringLiteral("Code"), 10, 5, QString()}};
    saveExport(*base, tarif);

    ASSERT_TRUE(open());
    form->Saisie[FrmExport::Nom]->setFocus();
    QTest::keyClick(form->Saisie[FrmExport::Nom], Qt::Key_F4);
    lists::frmZUVListe* list = shown<lists::frmZUVListe>();
    ASSERT_TRUE(list) << texts.join(QLatin1Char('|')).toStdString();
    // A single export is saved, so the first row is the one wanted.
    list->MoveFirst();
    // The list is a window of its own and must be the active one for its page to receive Return.
    QApplication::setActiveWindow(list);
    list->page()->setFocus();
    QTest::keyClick(list->page(), Qt::Key_Return);
    // Choosing a row does more than fill in the name: the file and the columns are loaded too.
    EXPECT_EQ(form->Saisie[FrmExport::Nom]->Text(), QStringLiteral("TARIF"));
    EXPECT_EQ(form->Saisie[FrmExport::Fichier]->Text(), QStringLiteral("TARIF.TXT"));
    ASSERT_EQ(form->ListTarget->count(), 1);

    // "Non" keeps it; "Oui" deletes it and empties the screen.
    answer = [](const QString&) { return 2; };
    QTest::keyClick(form, Qt::Key_F10);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Confirmez-vous la suppression de la fiche d'export TARIF?"));
    DefinitionExport lue;
    // Read from the database, since the screen alone would not show whether the row was kept.
    EXPECT_TRUE(chargeExport(*base, QStringLiteral("TARIF"), lue));
    answer = nullptr;
    QTest::keyClick(form, Qt::Key_F10);
    EXPECT_FALSE(chargeExport(*base, QStringLiteral("TARIF"), lue));
    EXPECT_EQ(form->ListTarget->count(), 0);
    EXPECT_EQ(form->Saisie[FrmExport::Nom]->Text(), QString());
}

TEST_F(ExportWindowTest, TheProgressPanelShowsAPercentKeptWithinBounds)
{
    ASSERT_TRUE(open());
    form->SetProgress(8);
    EXPECT_TRUE(form->Progress->isVisible());
    // With a total of 8, one row is 12.5 percent and is cut down to 12, not rounded up. Row 12
    // would give 150 and is held at 100.
    const std::pair<qint64, int> steps[] = {{1, 12}, {4, 50}, {8, 100}, {12, 100}};
    for (const auto& [n, percent] : steps) {
        form->DoProgress(n);
        EXPECT_EQ(form->Progress->value(), percent) << n;
    }
    form->FinProgress();
    EXPECT_FALSE(form->Progress->isVisible());
    // No row to count: the panel stays at 0.
    form->SetProgress(0);
    form->DoProgress(3);
    EXPECT_EQ(form->Progress->value(), 0);
}

TEST_F(ExportWindowTest, CaptionsFitAtEveryScale)
{
    // The check is given a function that creates the window, not a finished one. The cast fixes
    // the return type of the lambda as QWidget*.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("FrmExport"), [] {
        // Opened without a calling window, and not kept in the fixture's form pointer; a window
        // left over is found by its class in TearDown.
        FrmExport* f = FrmExport::Ouvre(nullptr);
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
