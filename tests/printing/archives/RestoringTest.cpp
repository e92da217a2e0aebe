/*
 * Archives editions into a library, restores them and compares the result with what a direct
 * printing drew on a recording printer. Other tests check how a library is vetted before the
 * window opens, how the user chooses one, and how its archives are listed and deleted. Some go
 * through the whole restore path, while others open the library and call the lower-level functions
 * on its tables. Where a test alters a library by hand, it lets that database handle go before the
 * library is opened again.
 */
#include "ArchiveFixture.h"

#include <QFile>

using namespace archivetest;

namespace {

const QString kRestoreTitle = QStringLiteral("Restauration d'édition(s)");

} // namespace

using RestoringTest = ArchiveTest;

// The layout is deleted between archiving and restoring, so the restoration can draw only from
// what the archive holds. The direct printing supplies the expected pages.
TEST_F(RestoringTest, RestoringOnThePrinterAfterTheLayoutWasDeletedDrawsThePagesAsPrinted)
{
    invoice(150);
    DescriptionEdition direct = edition;
    direct.Sortie = QLatin1Char(kOutputPrinter);
    LanceEdition(direct);
    const QList<QList<Drawn>> printed = printer.pages;
    const QList<QList<int>> filled = printer.fills;
    // With three pages, leaving out page 1 still leaves two, so the order of the copies shows: 2,
    // 3, 2, 3 and not 2, 2, 3, 3.
    ASSERT_GE(printed.size(), 3);
    // Without this the direct printing would still be in the recording, and the comparisons below
    // would see both runs.
    printer.clear();

    archive();
    ASSERT_TRUE(deleteLayout(layouts.get(), QStringLiteral("FACTURE"), 1));
    MessageRecorder messages;
    restore(QLatin1Char(kOutputPrinter), 2, 2);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    // Pages 2 and after, once per copy, in one document.
    const QList<QList<Drawn>> later = printed.mid(1);
    EXPECT_EQ(printer.pages, later + later);
    EXPECT_EQ(printer.fills, filled.mid(1) + filled.mid(1));
    EXPECT_EQ(printer.documents, 1);
    EXPECT_EQ(chosenPrinter.name, QStringLiteral("Bureau"));
    EXPECT_EQ(chosenPrinter.port, QStringLiteral("LPT1:"));
    EXPECT_EQ(printEngine().edition().TypeEdition, QStringLiteral("FACTURE"));
    EXPECT_EQ(printEngine().edition().Titre, QStringLiteral("Facture Dupont"));
}

TEST_F(RestoringTest, ASpoolLongerThanOnePieceComesBackWhole)
{
    invoice(4000);
    archive();
    auto library = openLibrary();
    auto editions = library->OpenRecordset(kEditions, dao::dbOpenTable);
    const QByteArray stored = editions->Fields(QStringLiteral("Fichier")).Value().toByteArray();
    // More than twice the piece size means at least three pieces, so a middle piece is covered as
    // well as the first and the last.
    ASSERT_GT(stored.size(), 2 * kSpoolPiece);
    const QString copy = dir.filePath(QStringLiteral("copie.tmp"));
    ASSERT_TRUE(extractSpool(*editions, copy));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stored);
}

// Each case breaks one part of the library. OuvreEditionArchivee must then show a single message
// and return without raising a RestoreRequest.
TEST_F(RestoringTest, TheLibraryIsCheckedBeforeTheWindowOpens)
{
    struct Case {
        std::function<void(dao::Database&)> damage;
        QString message;
    };
    const QList<Case> cases = {
        {[](dao::Database& db) { db.Execute(QStringLiteral("DELETE FROM InitEdt")); },
         QStringLiteral("Les informations d'initialisation sont absentes\nla restauration d'édition est impossible !")},
        {[](dao::Database& db) { db.TableDefs().Delete(kEditions); },
         QStringLiteral("La bibliothèque sélectionnée ne comprend pas\nd'édition à restaurer !")},
        {[](dao::Database& db) { db.Execute(QStringLiteral("DELETE FROM ParamEdt")); },
         QStringLiteral("La bibliothèque sélectionnée ne comprend pas\nles informations relatives aux paramétrages des "
                        "éditions\nà restaurer !\nImpossible d'effectuer la restauration.")},
    };
    for (const Case& c : cases) {
        // The damage of the previous case is still in the file, so the file is removed and
        // archive() builds a new one.
        QFile::remove(defaultLibrary());
        archive();
        // The handle is a temporary that ends with this statement, before OuvreEditionArchivee
        // looks at the library.
        c.damage(*openLibrary());
        bool asked = false;
        modal::ScopedResponder<RestoreRequest> window([&asked](const RestoreRequest&) {
            asked = true;
            return RestoreRequest::Answer();
        });
        MessageRecorder messages;
        OuvreEditionArchivee();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], c.message);
        EXPECT_EQ(messages.titles[0], kRestoreTitle);
        EXPECT_FALSE(asked);
    }
}

TEST_F(RestoringTest, WithoutALastLibraryTheUserChoosesOne)
{
    archive();
    const QString moved = dir.filePath(QStringLiteral("Ailleurs.Fae"));
    // With nothing left at the default place, the restoration has to ask for a file. The path
    // answered must end up in DernBaseSauvee.
    ASSERT_TRUE(QFile::rename(defaultLibrary(), moved));
    QList<OpenFileRequest> asked;
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        asked << r;
        return moved;
    });
    restore(QLatin1Char(kOutputPrinter));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Bibliothèque de restauration"));
    EXPECT_FALSE(asked[0].newFileAllowed);
    EXPECT_FALSE(printer.pages.isEmpty());
    EXPECT_EQ(LitParametreDossier(QStringLiteral("SvgEdition"), QStringLiteral("DernBaseSauvee")), moved);
}

// B is archived first but must be listed second: Factures sorts after Avoirs, and March comes
// after January.
TEST_F(RestoringTest, ArchivesAreListedByTypeThenDateWithTheirGroups)
{
    archive({QStringLiteral("B")});
    archive({QStringLiteral("A")});
    {
        auto library = openLibrary();
        library->Execute(QStringLiteral("UPDATE Editions SET NomParam = 'Ventes@Factures', "
                                        "[Date] = #2024-03-05 14:07:00# WHERE Titre = 'B'"));
        library->Execute(QStringLiteral("UPDATE Editions SET NomParam = 'Ventes@Avoirs', "
                                        "[Date] = #2024-01-02 09:30:00# WHERE Titre = 'A'"));
    }
    auto library = openLibrary();
    const QList<ArchiveEntry> all = listArchives(*library);
    ASSERT_EQ(all.size(), 2);
    // The stored name 'Ventes@Avoirs' splits at the @ into two groups. The other archive shares
    // just the first of them, hence the 1 from sharedGroups.
    EXPECT_EQ(all[0].groups, (QStringList{QStringLiteral("Ventes"), QStringLiteral("Avoirs")}));
    EXPECT_EQ(all[0].text, QStringLiteral("A [02/01/24 09:30]"));
    EXPECT_EQ(all[1].text, QStringLiteral("B [05/03/24 14:07]"));
    EXPECT_EQ(sharedGroups(all[0].groups, all[1].groups), 1);
    auto editions = openEditions(*library);
    ASSERT_TRUE(seekNumero(*editions, all[1].numero));
    // NumeroParam ties an archive to its own stored layout, so listing by it leaves out the other
    // archive.
    const int copy = editions->Fields(QStringLiteral("NumeroParam")).Value().toInt();
    const QList<ArchiveEntry> ofOneLayout = listArchives(*library, copy);
    ASSERT_EQ(ofOneLayout.size(), 1);
    EXPECT_EQ(ofOneLayout[0].numero, all[1].numero);

    // The stored layout must go with its archive, which leaves one row in each of the two tables.
    deleteArchive(*library, all[1].numero);
    EXPECT_EQ(rows(*library, kEditions), 1);
    EXPECT_EQ(rows(*library, kParamEdt), 1);
}
