/*
 * Checks what archiving an edition writes to a library, which library it picks, and when it
 * refuses. The tests launch editions through the fixture's archive(), then reopen the library file
 * and compare its tables, the company settings and the messages shown. Where several situations
 * share one path, a table of cases runs through the same steps, with the library or setting reset
 * or changed for each. Most refusals are checked twice: by the message, and by what was left
 * unwritten.
 */
#include "ArchiveFixture.h"

#include "platform/dao/TableDef.h"
#include "printing/layouts/LibraryFiles.h"

#include <QFile>

using namespace archivetest;

namespace {

const QString kSection = QStringLiteral("SvgEdition");

// Keeps the spool of a screen edition as it was when the edition ended.
class SpoolCopy : public PrintCallback {
public:
    QByteArray bytes;
    // The spool is read at the end-of-copy call because its file still exists then. If it cannot
    // be opened, `bytes` stays empty, and the test that uses it stops on its own check for that.
    QVariant FROMZUVIMPR(int msg, const QVariantList&) override
    {
        if (msg == kCallCopyEnd) {
            QFile f(printEngine().spoolPath());
            if (f.open(QIODevice::ReadOnly))
                bytes = f.readAll();
        }
        return {};
    }
};

// Gives the reference bytes that an archive of the same edition must hold. The preview is a
// pointer to a local object, so it is cleared before returning, and the spool is released so that
// the screen edition does not linger into the next one.
QByteArray screenSpool(DescriptionEdition e)
{
    SpoolCopy copy;
    engineServices().preview = &copy;
    e.Sortie = QLatin1Char(kOutputScreen);
    LanceEdition(e);
    engineServices().preview = nullptr;
    printEngine().releaseSpool();
    return copy.bytes;
}

} // namespace

using ArchivingTest = ArchiveTest;

TEST_F(ArchivingTest, ArchivingToTheDefaultLibraryStoresTheSpoolTheLayoutAndThePrinter)
{
    // Taken before PageDebut changes, so the reference covers the edition from its normal start.
    const QByteArray spool = screenSpool(edition);
    ASSERT_FALSE(spool.isEmpty());
    // The page the caller would start the screen at does not cut the archive.
    edition.PageDebut = 3;
    MessageRecorder messages;
    archive();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    // Exactly one request was made, and it proposed the edition's title; the name answered,
    // "Facture Dupont", is what gets stored further down.
    EXPECT_EQ(proposed, QStringList{QStringLiteral("Facture 42")});
    EXPECT_EQ(LitParametreDossier(kSection, QStringLiteral("CheminSvgDefaut")), defaultLibrary());
    EXPECT_EQ(LitParametreDossier(kSection, QStringLiteral("DernBaseSauvee")), defaultLibrary());
    // No spool is left with the engine once the archive is written.
    EXPECT_TRUE(printEngine().spoolPath().isEmpty());

    auto library = openLibrary();
    auto init = library->OpenRecordset(kInitEdt, dao::dbOpenTable);
    ASSERT_EQ(init->RecordCount(), 1);
    EXPECT_EQ(init->Fields(QStringLiteral("Version")).Value().toInt(), 7);
    EXPECT_EQ(init->Fields(QStringLiteral("Logiciel")).Value().toString(), QStringLiteral("Velmarot"));

    auto copies = library->OpenRecordset(kParamEdt, dao::dbOpenTable);
    ASSERT_EQ(copies->RecordCount(), 1);
    auto param = layouts->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    // Each table holds a single record, so both recordsets can be read where they open. The values
    // must match as they are, including the layout data.
    for (const char* name : {"TypParam", "NumParam", "NomParam", "Version", "Data"})
        EXPECT_EQ(copies->Fields(QString::fromLatin1(name)).Value(), param->Fields(QString::fromLatin1(name)).Value())
            << name;

    auto editions = library->OpenRecordset(kEditions, dao::dbOpenTable);
    ASSERT_EQ(editions->RecordCount(), 1);
    EXPECT_EQ(editions->Fields(QStringLiteral("Titre")).Value().toString(), QStringLiteral("Facture Dupont"));
    // The edition's record carries this fixed label, while the layout copy above keeps the real
    // layout name.
    EXPECT_EQ(editions->Fields(QStringLiteral("NomParam")).Value().toString(), QStringLiteral("< Non répertorié >"));
    // This link leads from an edition to its layout copy; restore() in the fixture follows the
    // same field.
    EXPECT_EQ(editions->Fields(QStringLiteral("NumeroParam")).Value(), copies->Fields(QStringLiteral("Numero")).Value());
    EXPECT_EQ(editions->Fields(QStringLiteral("ImprNom")).Value().toString(), QStringLiteral("Bureau"));
    EXPECT_EQ(editions->Fields(QStringLiteral("ImprDriver")).Value().toString(), QStringLiteral("pdf"));
    EXPECT_EQ(editions->Fields(QStringLiteral("ImprPort")).Value().toString(), QStringLiteral("LPT1:"));
    EXPECT_LE(qAbs(editions->Fields(QStringLiteral("Date")).Value().toDateTime().secsTo(QDateTime::currentDateTime())), 60);
    // The archive is compared byte for byte with the screen spool, so a cut at page 3 or any other
    // change to the stream would show.
    EXPECT_EQ(editions->Fields(QStringLiteral("Fichier")).Value().toByteArray(), spool);
}

TEST_F(ArchivingTest, TheLayoutCopyKeepsTheFieldsOfParamWithoutItsKeys)
{
    archive();
    auto library = openLibrary();
    const dao::TableDef param = layouts->TableDefs()[QStringLiteral("Param")];
    const dao::TableDef copy = library->TableDefs()[kParamEdt];
    // The loop goes over the fields of Param and looks them up by name in the copy, so the copy
    // may have more fields, such as its own Numero, but not fewer.
    for (int i = 0; i < param.Fields().Count(); ++i) {
        const dao::Field f = param.Fields()[i];
        const dao::Field c = copy.Fields()[f.Name()];
        EXPECT_EQ(c.Type(), f.Type()) << f.Name().toStdString();
        EXPECT_EQ(c.Size(), f.Size()) << f.Name().toStdString();
        EXPECT_EQ(c.AllowZeroLength(), f.AllowZeroLength()) << f.Name().toStdString();
    }
    // TypNum stays as an index but no longer forbids duplicates; Numero is the primary key
    // instead.
    EXPECT_FALSE(copy.Indexes()[QStringLiteral("TypNum")].Primary());
    EXPECT_FALSE(copy.Indexes()[QStringLiteral("TypNum")].Unique());
    EXPECT_TRUE(copy.Indexes()[QStringLiteral("Numero")].Primary());
    // Two archives of one layout: two copies, which a unique key would refuse.
    archive({QStringLiteral("Seconde")});
    EXPECT_EQ(rows(*openLibrary(), kParamEdt), 2);
}

// An empty or blank name brings a refusal and another request. The number of requests is therefore
// always one more than the refusals: the last one is either accepted or cancelled.
TEST_F(ArchivingTest, AnArchiveNameLeftEmptyIsAskedAgainUntilGivenOrCancelled)
{
    struct Case {
        QStringList names;
        int refusals;
        QString stored;     // none when cancelled
    };
    // The first case refuses an empty name and a blank one, then takes "Relance": 2 refusals, 3
    // requests. The second refuses one empty name, then finds no names left, which the fixture
    // answers as a cancellation: 1 refusal, 2 requests. The third is accepted at once and cut to
    // its first 30 characters.
    const QList<Case> cases = {
        {{QString(), QStringLiteral("  "), QStringLiteral("Relance")}, 2, QStringLiteral("Relance")},
        {{QString()}, 1, QString()},
        {{QStringLiteral("Un nom de plus de trente caractères, coupé")}, 0,
         QStringLiteral("Un nom de plus de trente carac")},
    };
    for (const Case& c : cases) {
        // Each case starts without a library and without a last-used library, otherwise the checks
        // below would see what the previous case left.
        QFile::remove(defaultLibrary());
        EffaceParametreDossier(kSection, QStringLiteral("DernBaseSauvee"));
        proposed.clear();
        MessageRecorder messages;
        archive(c.names);
        EXPECT_EQ(messages.texts.count(QStringLiteral("Un nom d'archivage est nécessaire...")), c.refusals);
        EXPECT_EQ(proposed.size(), c.refusals + 1);
        auto library = openLibrary();
        auto editions = library->OpenRecordset(kEditions, dao::dbOpenTable);
        // After a cancellation the library file exists but has no edition, and it is not
        // remembered as the last one saved to.
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(editions->Eof());
            EXPECT_TRUE(LitParametreDossier(kSection, QStringLiteral("DernBaseSauvee")).isEmpty());
        } else {
            ASSERT_FALSE(editions->Eof());
            EXPECT_EQ(editions->Fields(QStringLiteral("Titre")).Value().toString(), c.stored);
        }
    }
}

TEST_F(ArchivingTest, AnEditionThatPrintedNothingIsRefused)
{
    // Without a script, run() succeeds and prints no block.
    language.script = nullptr;
    MessageRecorder messages;
    archive();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("L'édition est vide !\nAucune information n'est à archiver."));
    // The refusal comes after the library has been created: the file can be opened, and its table
    // is empty.
    EXPECT_EQ(rows(*openLibrary(), kEditions), 0);
    EXPECT_TRUE(printEngine().spoolPath().isEmpty());
}

TEST_F(ArchivingTest, ADeletedLayoutIsNotArchived)
{
    ASSERT_TRUE(deleteLayout(layouts.get(), QStringLiteral("FACTURE"), 1));
    MessageRecorder messages;
    archive();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              QStringLiteral("Le paramétrage courant de l'édition a été supprimé !\nImpossible d'effectuer l'archivage."));
    // Here the refusal comes earlier than for an empty edition: no name is asked and no library
    // file is created.
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(QFile::exists(defaultLibrary()));
}

// Covers the forms a library setting can take. A bare file name is placed in the company folder; a
// full path may use backslashes and name folders that do not exist yet; a path that starts with a
// single backslash is refused.
TEST_F(ArchivingTest, TheSettingChoosesTheLibrary)
{
    struct Case {
        QString setting;
        QString library;    // empty: refused
    };
    // The test does not create Archives/2024, so archiving has to.
    const QString nested = dir.path() + QStringLiteral("/Archives/2024/Factures.Fae");
    QString windowsNested = nested;
    windowsNested.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QList<Case> cases = {
        {QStringLiteral("Ventes.Fae"), folder + QStringLiteral("Ventes.Fae")},
        {windowsNested, nested},
        {QStringLiteral("\\Ventes.Fae"), QString()},
    };
    for (const Case& c : cases) {
        EcritParametreDossier(kSection, QStringLiteral("CheminSvgDefaut"), c.setting);
        MessageRecorder messages;
        archive();
        if (c.library.isEmpty()) {
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_EQ(messages.texts[0], QStringLiteral("Le chemin de la bibliothèque spécifiée est invalide !\nVeuillez "
                                                        "le modifier dans les préférences."));
            EXPECT_EQ(messages.titles[0], QStringLiteral("Archivage d'édition(s)"));
            continue;
        }
        EXPECT_TRUE(messages.texts.isEmpty()) << c.setting.toStdString();
        // Each accepted setting names a different file, so one edition per library shows that
        // nothing went to the previous one.
        EXPECT_EQ(rows(*openLibrary(c.library), kEditions), 1) << c.setting.toStdString();
        // The path is remembered in full and with forward slashes, whatever form the setting had.
        EXPECT_EQ(LitParametreDossier(kSection, QStringLiteral("DernBaseSauvee")), c.library);
    }
}

TEST_F(ArchivingTest, AskingForTheLibraryRefusesAnotherExtensionUntilTheUserGivesUp)
{
    // With "?" as the setting, the library is asked for at each archiving.
    EcritParametreDossier(kSection, QStringLiteral("CheminSvgDefaut"), QStringLiteral("?"));
    // The first answer has the wrong extension and is refused; the second has none and is
    // completed, which gives "Choisie.Fae".
    QStringList chosen = {dir.filePath(QStringLiteral("notes.txt")), dir.filePath(QStringLiteral("Choisie"))};
    QList<OpenFileRequest> asked;
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        asked << r;
        return chosen.isEmpty() ? QString() : chosen.takeFirst();
    });
    {
        // A recorder built with 1 leads to a second file request, one built with 2 ends the
        // archiving. The block removes the first recorder before the other is set up.
        MessageRecorder yes(1);
        archive();
        ASSERT_EQ(yes.texts.size(), 1);
        EXPECT_EQ(yes.texts[0], QStringLiteral("La bibliothèque d'archivage/restauration d'édition(s)\ndoit être de type "
                                               "FAE ! Renouveler la sélection ?"));
    }
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, QStringLiteral("Bibliothèque d'archivage"));
    EXPECT_EQ(asked[0].filter, QStringLiteral("Fichiers Fae|*.Fae"));
    // The renewed request offers the default file name, not the refused one.
    EXPECT_EQ(asked[1].initialFile, QStringLiteral("SauveEdt.Fae"));
    EXPECT_EQ(rows(*openLibrary(dir.filePath(QStringLiteral("Choisie.Fae"))), kEditions), 1);

    chosen = {dir.filePath(QStringLiteral("notes.txt"))};
    MessageRecorder no(2);
    archive();
    EXPECT_EQ(no.texts.size(), 1);
    // The single proposal comes from the first archiving.
    EXPECT_TRUE(proposed.size() == 1) << "the name is not asked once the user gave up";
}

// Each case archives once, alters the library's identity record with SQL, then tries to archive
// and to restore. The same library must be refused, or accepted, by both operations, with a
// message of its own for each.
TEST_F(ArchivingTest, ALibraryOfAnotherProgramOrANewerVersionIsRefusedForArchivingAndRestoring)
{
    struct Case {
        const char* change;
        QString archiving;  // empty: accepted
        QString restoring;
    };
    // The library is written with version 7, so 8 is refused as newer while 6 is accepted as
    // older. The last case also shows that letter case and surrounding blanks in the program name
    // do not count.
    const QList<Case> cases = {
        {"UPDATE InitEdt SET Logiciel = 'Autre'",
         QStringLiteral("La bibliothèque d'archivage des éditions comprend déjà des\narchives d'un autre logiciel "
                        "!\nImpossible d'effectuer l'archivage."),
         QStringLiteral("Ces éditions n'ont pas été archivées par ce logiciel !\nImpossible d'effectuer la restauration.")},
        {"UPDATE InitEdt SET Version = 8",
         QStringLiteral("La bibliothèque d'archivage des éditions comprend des versions\n de paramétrages non "
                        "compatibles !\nImpossible d'effectuer l'archivage."),
         QStringLiteral("La version des éditions archivées n'est pas compatible\navec la version en cours du logiciel "
                        "!\nImpossible d'effectuer la restauration.")},
        {"UPDATE InitEdt SET Logiciel = ' VELMAROT ', Version = 6", QString(), QString()},
    };
    for (const Case& c : cases) {
        QFile::remove(defaultLibrary());
        archive();
        openLibrary()->Execute(QString::fromLatin1(c.change));
        // Set up after the first archiving, so text 0 comes from the second archiving and text 1
        // from the restoration.
        MessageRecorder messages;
        archive({QStringLiteral("Seconde")});
        // The first archive is still there in both outcomes: 2 editions if the second was
        // accepted, 1 if it was refused.
        EXPECT_EQ(rows(*openLibrary(), kEditions), c.archiving.isEmpty() ? 2 : 1) << c.change;
        // Clears the recorded pages, so that pages found below can only come from this case's
        // restoration.
        printer.clear();
        restore(QLatin1Char(kOutputPrinter));
        if (c.archiving.isEmpty()) {
            EXPECT_TRUE(messages.texts.isEmpty()) << c.change;
            EXPECT_FALSE(printer.pages.isEmpty()) << c.change;
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 2) << c.change;
        EXPECT_EQ(messages.texts[0], c.archiving);
        EXPECT_EQ(messages.texts[1], c.restoring);
        EXPECT_EQ(messages.titles[1], QStringLiteral("Restauration d'édition(s)"));
        EXPECT_TRUE(printer.pages.isEmpty());
    }
}

TEST_F(ArchivingTest, ArchivingWithoutTheArchiveServiceSaysTheOutputIsMissing)
{
    // Takes away the service while the rest of the setup stays. TearDown() replaces all the
    // services, so the next test is not affected.
    engineServices().archive = nullptr;
    MessageRecorder messages;
    archive();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("La sortie \"Archives\" n'est pas disponible.\nChoisissez une autre sortie."));
    EXPECT_FALSE(QFile::exists(defaultLibrary()));
}
