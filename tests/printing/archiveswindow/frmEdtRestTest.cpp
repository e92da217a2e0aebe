/*
 * Drives the archive window with real clicks and keys and checks the restored pages, the outline
 * and the state of the library. Tests of a whole restoration call OuvreEditionArchivee, which
 * blocks, with their actions queued beforehand through whenWindowShown. The others build a
 * frmEdtRest themselves, load a library into it and look at its controls directly. Many of them
 * start from threeArchives, which gives the outline two groups under Ventes and a single one under
 * Achats. Deletions are checked in the tables too, through a database handle separate from the
 * outline.
 */
#include "WindowFixture.h"

#include "core/messages/OpenFileRequest.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/preview/PagePicture.h"
#include "support/FormTexts.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace printing;
using namespace printing::archives;

namespace {

// Gives the program's standard output, or a marker text when it is missing or takes longer than a
// minute. The marker matches none of the expected patterns, so the calling test fails and shows
// it.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pictures of every page the preview shows, from the first on.
QList<QImage> previewPages(frmVisu& window)
{
    // Goes back to the first page before collecting, since the preview may stand on another one.
    // The NextPage button is disabled on the last page, which ends the loop and leaves the preview
    // there.
    QList<QImage> pages;
    window.Bouton_Click(frmVisu::FirstPage);
    pages << window.PicVisu->image();
    while (window.Bouton[frmVisu::NextPage]->isEnabled()) {
        window.Bouton_Click(frmVisu::NextPage);
        pages << window.PicVisu->image();
    }
    return pages;
}

class frmEdtRestTest : public ArchiveWindowTest {
protected:
    // Three archives: two of the sales sharing their first group, one of
    // the purchases.
    void threeArchives()
    {
        archive(3, QStringLiteral("Factures mars"));
        archive(3, QStringLiteral("Avoirs mars"));
        archive(3, QStringLiteral("Commandes"));
        // The three archives come from the same layout, so their groups are written afterwards.
        // The @ separates the levels: 'Ventes@Factures' becomes Factures under Ventes, while
        // 'Achats' has one level.
        auto db = dao::OpenDatabase(library());
        db->Execute(QStringLiteral("UPDATE Editions SET NomParam = 'Ventes@Factures' WHERE Titre = 'Factures mars'"));
        db->Execute(QStringLiteral("UPDATE Editions SET NomParam = 'Ventes@Avoirs' WHERE Titre = 'Avoirs mars'"));
        db->Execute(QStringLiteral("UPDATE Editions SET NomParam = 'Achats' WHERE Titre = 'Commandes'"));
    }
    static QStringList topTexts(QTreeWidget* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(0);
        return out;
    }
    static QStringList childTexts(QTreeWidgetItem* item)
    {
        QStringList out;
        // A null item gives an empty list, so a line that find did not locate shows up as a failed
        // comparison instead of a crash.
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
    // Selects the archive at `path`, deletes it with F3 and agrees to the question. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void confirmDeletion(frmEdtRest& window, const QStringList& path)
    {
        clickItem(window.OutLine, find(window.OutLine, path));
        // The recorder answers the question with 2, which lets the deletion go through; 1 cancels
        // it.
        MessageRecorder confirm(2);
        QTest::keyClick(window.OutLine, Qt::Key_F3);
        ASSERT_EQ(confirm.texts.size(), 1);
        EXPECT_TRUE(confirm.texts[0].startsWith(QStringLiteral("Confirmez-vous la suppression de l'archive : \n")))
            << confirm.texts[0].toStdString();
    }
};

} // namespace

// The pictures of a direct preview are the reference. They are taken before the layout is deleted,
// so any use of the live layout by the restoration would show as a missing or different page.
TEST_F(frmEdtRestTest, RestoringToTheScreenAfterTheLayoutWasDeletedShowsTheSamePages)
{
    print(150);
    const QList<QImage> original = previewPages(window());
    ASSERT_EQ(original.size(), 3);
    window().FinForm();
    // Deletions asked for with deleteLater wait for the event loop. Delivering them here gets rid
    // of the first preview before the restored one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    archive(150, QStringLiteral("Clients"));
    ASSERT_TRUE(deleteLayout(layouts.get(), edition.TypeEdition, edition.NumParam));
    // Queued first because OuvreEditionArchivee does not return while the window is open.
    whenWindowShown([](frmEdtRest& w) {
        // An archive without a group is listed under "< Non répertorié >".
        clickItem(w.OutLine, find(w.OutLine, {QStringLiteral("< Non répertorié >"), QStringLiteral("Clients [")}));
        QTest::keyClick(w.OutLine, Qt::Key_F2);
    });
    MessageRecorder messages;
    OuvreEditionArchivee();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_NE(previewWindow(), nullptr);
    const QList<QImage> restored = previewPages(window());
    // The loop below indexes both lists with the same number, so their lengths must agree first.
    ASSERT_EQ(restored.size(), original.size());
    for (int p = 0; p < original.size(); ++p)
        EXPECT_TRUE(restored[p] == original[p]) << "page " << p + 1;
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Clients"));
}

// The 150 customers fill three pages. Starting from page 2 leaves two, and two copies of those
// make the four pages expected in the PDF.
TEST_F(frmEdtRestTest, RestoringToThePrinterWithTwoCopiesFromPageTwoPrintsTheLaterPagesTwice)
{
    const QString pdf = dir.filePath(QStringLiteral("restaure.pdf"));
    PrinterOutput printer([pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QSizeF(210, 440), QPageSize::Millimeter));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    });
    // The PDF output replaces the fixture's driver for the printer, so the restoration writes a
    // file that outside tools can read.
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &printer);
    archive(150, QStringLiteral("Clients"));
    whenWindowShown([](frmEdtRest& w) {
        clickItem(w.OutLine, find(w.OutLine, {QStringLiteral("< Non répertorié >"), QStringLiteral("Clients [")}));
        w.saisSortie->setFocus();
        QTest::keyClick(w.saisSortie, Qt::Key_I);
        w.saisExempl->setFocus();
        // Selecting the whole text first makes the typed 2 replace the value already there instead
        // of being added to it.
        w.saisExempl->selectAll();
        QTest::keyClicks(w.saisExempl, QStringLiteral("2"));
        w.SaisDebEdt->setFocus();
        w.SaisDebEdt->selectAll();
        QTest::keyClicks(w.SaisDebEdt, QStringLiteral("2"));
        QTest::mouseClick(w.Bouton[2], Qt::LeftButton);
    });
    OuvreEditionArchivee();
    // The checks need pdfinfo and pdftotext on the search path.
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << info.toStdString();
    const QString words = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Client 063 is the last line of page 1 and Client 064 the first of page 2. Finding 064 twice
    // and 063 not at all shows that both copies start at the page asked for. The title is printed
    // on each page, hence its count of 4.
    EXPECT_EQ(words.count(QStringLiteral("Client 064")), 2) << words.toStdString();
    EXPECT_EQ(words.count(QStringLiteral("Client 150")), 2);
    EXPECT_EQ(words.count(QStringLiteral("LISTE DES CLIENTS")), 4);
    EXPECT_FALSE(words.contains(QStringLiteral("Client 063")));
}

// The window is loaded but not shown, since the outline is already filled by load(). Achats comes
// first although it was archived last, so the order is that of the names.
TEST_F(frmEdtRestTest, ArchivesSharingTheirFirstGroupAppearUnderOneNode)
{
    threeArchives();
    frmEdtRest w;
    w.load(library(), dao::OpenDatabase(library()));
    EXPECT_EQ(topTexts(w.OutLine), (QStringList{QStringLiteral("Achats"), QStringLiteral("Ventes")}));
    QTreeWidgetItem* sales = find(w.OutLine, {QStringLiteral("Ventes")});
    EXPECT_EQ(childTexts(sales), (QStringList{QStringLiteral("Avoirs"), QStringLiteral("Factures")}));
    EXPECT_FALSE(sales->isExpanded());
    // The second "Factures" is the group, the third the beginning of the archive's own title,
    // "Factures mars".
    const QString line = find(w.OutLine, {QStringLiteral("Ventes"), QStringLiteral("Factures"), QStringLiteral("Factures")})
                             ->text(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Factures mars \\[\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d\\]$"))
                    .match(line)
                    .hasMatch())
        << line.toStdString();
}

TEST_F(frmEdtRestTest, DeletingTheLastArchiveOfAGroupRemovesTheGroup)
{
    threeArchives();
    frmEdtRest w;
    w.load(library(), dao::OpenDatabase(library()));
    w.show();
    confirmDeletion(w, {QStringLiteral("Ventes"), QStringLiteral("Avoirs"), QStringLiteral("Avoirs mars")});
    // Ventes still holds Factures after the first deletion, so only the emptied group may go.
    EXPECT_EQ(childTexts(find(w.OutLine, {QStringLiteral("Ventes")})), QStringList{QStringLiteral("Factures")});
    confirmDeletion(w, {QStringLiteral("Ventes"), QStringLiteral("Factures"), QStringLiteral("Factures mars")});
    EXPECT_EQ(topTexts(w.OutLine), QStringList{QStringLiteral("Achats")});
    // The selected line has just been deleted, so there is nothing left to delete until another
    // line is clicked.
    EXPECT_FALSE(w.Bouton[3]->isEnabled());
    auto db = dao::OpenDatabase(library());
    // Two of the three archives are gone, and their stored layouts must be gone with them.
    EXPECT_EQ(db->OpenRecordset(kEditions, dao::dbOpenTable)->RecordCount(), 1);
    EXPECT_EQ(db->OpenRecordset(kParamEdt, dao::dbOpenTable)->RecordCount(), 1);

    // Cancelling the question keeps the archive.
    clickItem(w.OutLine, find(w.OutLine, {QStringLiteral("Achats"), QStringLiteral("Commandes")}));
    MessageRecorder cancel(1);
    QTest::mouseClick(w.Bouton[3], Qt::LeftButton);
    EXPECT_EQ(topTexts(w.OutLine), QStringList{QStringLiteral("Achats")});
    EXPECT_EQ(db->OpenRecordset(kEditions, dao::dbOpenTable)->RecordCount(), 1);
}

// A group line leaves both buttons disabled and Return without effect. An archive line enables
// them, but its record is looked up again when the restoration is asked for.
TEST_F(frmEdtRestTest, OnlyAnArchiveLineCanBeRestored)
{
    threeArchives();
    frmEdtRest w;
    w.load(library(), dao::OpenDatabase(library()));
    w.show();
    clickItem(w.OutLine, find(w.OutLine, {QStringLiteral("Ventes")}));
    EXPECT_FALSE(w.Bouton[2]->isEnabled());
    EXPECT_FALSE(w.Bouton[3]->isEnabled());
    QTest::keyClick(w.OutLine, Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    clickItem(w.OutLine, find(w.OutLine, {QStringLiteral("Achats"), QStringLiteral("Commandes")}));
    EXPECT_TRUE(w.Bouton[2]->isEnabled());
    // Gone since the window listed it.
    dao::OpenDatabase(library())->Execute(QStringLiteral("DELETE FROM Editions WHERE Titre = 'Commandes'"));
    MessageRecorder messages;
    QTest::keyClick(w.OutLine, Qt::Key_Return);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Impossible de restaurer cette édition.\nElle a été supprimée !"));
    // The window stays open after the refusal, so the user can choose another archive. Escape then
    // closes it without a validated answer.
    EXPECT_TRUE(w.isVisible());
    QTest::keyClick(w.OutLine, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.answer().validated);
}

// Each case changes a copy of the library, types its path into the window and leaves the field. A
// refused library must put the old path back and keep the old outline.
TEST_F(frmEdtRestTest, AnotherLibraryIsAcceptedOnlyWhenThisProgramWroteIt)
{
    archive(3, QStringLiteral("Premier"));
    const QString other = dir.filePath(QStringLiteral("Autre.Fae"));
    QFile::copy(library(), other);
    struct Case {
        const char* change;
        QString message;    // empty: accepted
    };
    // Each change spoils one thing only. The version case also sets the program name to one that
    // is accepted, so the refusal comes from the version: 8 is refused, while 6 passes.
    const QList<Case> cases = {
        {"UPDATE InitEdt SET Logiciel = 'Autre'",
         QStringLiteral("Ces éditions ne sont pas sauvegardées par ce logiciel !\nImpossible d'effectuer la restauration.")},
        {"UPDATE InitEdt SET Logiciel = 'Velmarot', Version = 8",
         QStringLiteral("La version de ces éditions n'est pas compatible !\nImpossible d'effectuer la restauration.")},
        {"DELETE FROM Editions",
         QStringLiteral("La base sélectionnée de comprend pas\nd'édition à restaurer !")},
        // Written by an older version of this program.
        {"UPDATE InitEdt SET Version = 6", QString()},
    };
    for (const Case& c : cases) {
        // QFile::copy does not overwrite an existing file, so the copy changed by the previous
        // case has to be removed first.
        QFile::remove(other);
        QFile::copy(library(), other);
        {
            auto db = dao::OpenDatabase(other);
            // The copy gets another title, so the outline tells which library it was filled from:
            // Premier or Second.
            db->Execute(QStringLiteral("UPDATE Editions SET Titre = 'Second'"));
            db->Execute(QString::fromLatin1(c.change));
        }
        frmEdtRest w;
        w.load(library(), dao::OpenDatabase(library()));
        w.show();
        w.activateWindow();
        // Keyboard focus works fully only in an active window, and the check of the path depends
        // on the field losing the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.CheminBase->setFocus();
        w.CheminBase->selectAll();
        QTest::keyClicks(w.CheminBase, other);
        MessageRecorder messages;
        // Tab leaves the field, and that is when the typed path is checked.
        QTest::keyClick(w.CheminBase, Qt::Key_Tab);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty()) << c.change;
            EXPECT_EQ(w.CheminBase->Text(), other);
            EXPECT_NE(find(w.OutLine, {QStringLiteral("< Non"), QStringLiteral("Second")}), nullptr) << c.change;
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1) << c.change;
        EXPECT_EQ(messages.texts[0], c.message);
        EXPECT_EQ(messages.titles[0], QStringLiteral("Restauration d'édition(s)"));
        EXPECT_EQ(w.CheminBase->Text(), library()) << c.change;
        EXPECT_NE(find(w.OutLine, {QStringLiteral("< Non"), QStringLiteral("Premier")}), nullptr) << c.change;
    }
}

// A single F4 asks for a file twice here: the text file is refused, the question is answered with
// the recorder's default, and the second choice is taken.
TEST_F(frmEdtRestTest, F4ChoosesALibraryAndRefusesAnotherExtension)
{
    archive(3, QStringLiteral("Premier"));
    const QString other = dir.filePath(QStringLiteral("Autre.Fae"));
    QFile::copy(library(), other);
    QStringList chosen = {dir.filePath(QStringLiteral("notes.txt")), other};
    modal::ScopedResponder<OpenFileRequest> files([&chosen](const OpenFileRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("Bibliothèque de restauration"));
        // An empty path stands in once the choices run out, because takeFirst must not be called
        // on an empty list.
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    });
    frmEdtRest w;
    w.load(library(), dao::OpenDatabase(library()));
    w.show();
    w.CheminBase->setFocus();
    MessageRecorder messages;
    QTest::keyClick(w.CheminBase, Qt::Key_F4);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("La bibliothèque d'archivage/restauration d'édition(s)\ndoit être de type "
                                                "Fae !\n Renouveler la sélection ?"));
    EXPECT_EQ(w.CheminBase->Text(), other);
}

// SupprimeParam lists only the archives made from one stored layout, and deleting one of them
// validates and closes the window. Of the three archives, two must remain.
TEST_F(frmEdtRestTest, ReplaceModeListsOneLayoutAndDeletesTheArchiveChosen)
{
    threeArchives();
    auto db = std::shared_ptr<dao::Database>(dao::OpenDatabase(library()));
    // The snapshot is closed when the lambda returns, before the window works on the same
    // database.
    const int copy = [&] {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT NumeroParam FROM Editions WHERE Titre = 'Avoirs mars'"),
                                    dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toInt();
    }();
    frmEdtRest w;
    EXPECT_EQ(w.SupprimeParam(db, copy), 0);
    // Qt reports the children of a hidden window as not visible, so the visibility checks below
    // mean something only after this call.
    w.show();
    EXPECT_EQ(topTexts(w.OutLine), QStringList{QStringLiteral("Ventes")});
    EXPECT_EQ(w.Bouton[3]->Caption(), QStringLiteral("&Remplacer;F3"));
    EXPECT_FALSE(w.Bouton[2]->isVisible());
    EXPECT_FALSE(w.panSortie->isVisible());
    EXPECT_FALSE(w.panExempl->isVisible());
    clickItem(w.OutLine, find(w.OutLine, {QStringLiteral("Ventes"), QStringLiteral("Avoirs"), QStringLiteral("Avoirs")}));
    MessageRecorder confirm(2);
    QTest::keyClick(w.OutLine, Qt::Key_F3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.answer().validated);
    EXPECT_EQ(db->OpenRecordset(kEditions, dao::dbOpenTable)->RecordCount(), 2);
}

TEST_F(frmEdtRestTest, TextsFitAtEveryScale)
{
    threeArchives();
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmEdtRest"), [this] {
        auto* w = new frmEdtRest;
        w->load(library(), dao::OpenDatabase(library()));
        // Groups start closed, so without this the archive lines under them would not be displayed
        // for the check.
        w->OutLine->expandAll();
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
