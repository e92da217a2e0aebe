/*
 * Drives the opening and closing of a company against real databases and settings files in a test
 * data directory, and checks what each outcome leaves behind. The tests build a company, sometimes
 * spoil or lock one of its files, then call OuvreSociete through the fixture: 0 means opened, 1
 * refused with everything closed again, 2 kept going after an error because the user chose to.
 * Hooks in companyServices() stand in for outside work and are set before the opening, while a
 * Messages object answers the dialogs and records their texts. Damage is remembered both by the
 * engine and by a mark on the company, so tests that spoil a file clear what would carry over
 * before they open it again.
 */
#include "company/lifecycle/OuvreSociete.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/ErrorHooks.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "platform/dao/Engine.h"
#include "platform/profile/Profile.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/files/CompanyFolders.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/support/CompanyFixture.h"
#include "support/ErrorJournal.h"
#include "support/SmallDisk.h"

#include "platform/dao/Damage.h"
#include "platform/dao/Errors.h"
#include "platform/dao/storage/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>

// Expects the engine error `number` from a statement.
#define EXPECT_DAO_ERROR_NUMBER(statement, expected)                                      \
    do {                                                                                 \
        try {                                                                            \
            statement;                                                                   \
            ADD_FAILURE() << "no error from " #statement;                                \
        } catch (const runtime::RuntimeError& e) {                                       \
            EXPECT_EQ(e.number(), (expected)) << e.description().toStdString();          \
        }                                                                                \
    } while (false)

// Shared base for the opening tests. It gives them one way to open a company and one definition of
// "closed", so every refusal is held to the same standard.
class OpeningTest : public ShellTest {
protected:
    int open(const QString& dossier, bool financier = true, bool compta = true)
    {
        // OuvreSociete takes no folder argument: it works on the current folder name, which
        // therefore has to be set first.
        setCurrentFolderName(dossier);
        return OuvreSociete(financier, compta);
    }
    // Nothing of a failed opening may stay behind.
    void expectNothingOpen()
    {
        EXPECT_EQ(companyDatabase(), nullptr);
        EXPECT_EQ(baseEditions(), nullptr);
        // A refused opening also forgets the folder name, unlike FermeSociete, which keeps it.
        EXPECT_TRUE(currentFolderName().isEmpty());
        EXPECT_TRUE(tables::openDatabases().isEmpty());
        // The stored value is a "-" followed by the folder name, so a lone "-" means that no
        // company is remembered.
        EXPECT_EQ(company::readLastCompany(), "-");
        EXPECT_EQ(company::lastLegend(), company::programTitle());
    }
};

TEST_F(OpeningTest, OpensWithNameCaptionDerSocAndSettings)
{
    const QString dossier = createCompany("Plâtrerie Dupuis");
    // 18 is a value that differs from the unloaded 0, so reading it back below shows that the row
    // really reached the company parameters.
    writeDefSte(dossier, [](DefSteRow& r) { r.set("FgF", 18); });
    ASSERT_EQ(open(dossier), 0);
    EXPECT_EQ(companyOpenState(), 0);
    ASSERT_NE(companyDatabase(), nullptr);
    ASSERT_NE(baseEditions(), nullptr);
    EXPECT_EQ(currentCompanyName(), "Plâtrerie Dupuis");
    EXPECT_EQ(company::lastLegend(), company::programTitle() + " [Plâtrerie Dupuis]");
    EXPECT_EQ(company::readLastCompany(), "-" + dossier);
    EXPECT_EQ(companySettingsPath(), folder(dossier) + "Ste.ini");
    EXPECT_EQ(errors::companyFolder(), folder(dossier));
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 18);

    FermeSociete();
    EXPECT_EQ(companyDatabase(), nullptr);
    EXPECT_EQ(baseEditions(), nullptr);
    EXPECT_EQ(currentFolderName(), dossier) << "closing keeps the folder name";
    EXPECT_EQ(company::lastLegend(), company::programTitle());
    // Closing also resets the loaded parameters; without that, the next company could start with
    // this one's 18.
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 0);
}

namespace {

// The inode and modification time of each settings file: a rewrite moves
// one of them. Files are first aged an hour, so a rewrite within the same
// clock tick still shows.
QStringList settingsStamps(const QStringList& files)
{
    // Gives one entry per file in the order received, so two lists taken at different times can be
    // compared position by position. A file replaced by a new one shows by its inode, one
    // rewritten in place by its time, kept to the nanosecond.
    QStringList stamps;
    for (const QString& file : files) {
        struct stat s = {};
        if (::stat(QFile::encodeName(file).constData(), &s) != 0) {
            // A missing file still gets its entry, so its disappearance shows as a difference and
            // does not shift the others.
            stamps << file + QStringLiteral(" missing");
            continue;
        }
        stamps << QStringLiteral("%1 %2 %3.%4").arg(file).arg(s.st_ino).arg(s.st_mtim.tv_sec).arg(s.st_mtim.tv_nsec);
    }
    return stamps;
}

// Sets both the access and the modification time one hour back. It must run before the first
// stamps are taken, since it changes the very times they record.
void ageFiles(const QStringList& files)
{
    const timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& file : files)
        ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), old, 0);
}

} // namespace

// Opening the company the settings already name rewrites no settings file;
// opening another one writes its name to the shared file.
TEST_F(OpeningTest, ReopeningWithUnchangedSettingsRewritesNoSettingsFile)
{
    const QString first = createCompany("Plâtrerie Dupuis");
    const QString second = createCompany("Menuiserie Roux");
    // This first round lets the settings take the name of the company and any value a first
    // opening writes. Only after it can a second opening be expected to have nothing to save.
    ASSERT_EQ(open(first), 0);
    FermeSociete();
    const QStringList files = {data() + "Pradel.ini", folder(first) + "Ste.ini"};
    ageFiles(files);
    // Taken after the ageing and with the company closed, so that any later difference comes from
    // the reopening or the closing that follows it.
    const QStringList before = settingsStamps(files);

    ASSERT_EQ(open(first), 0);
    EXPECT_EQ(company::readLastCompany(), "-" + first);
    FermeSociete();
    EXPECT_EQ(settingsStamps(files), before);

    ASSERT_EQ(open(second), 0);
    // Reads the station's own section straight from the shared file, which proves the name reached
    // the disk and not just memory.
    EXPECT_EQ(profile::readString(data() + "Pradel.ini", "Poste : " + currentStationNumber(), "DerSoc"), "-" + second);
    // Only the first entry, Pradel.ini, must have moved; the list's second file belongs to the
    // company that is not being opened here.
    EXPECT_NE(settingsStamps(files).first(), before.first());
}

TEST_F(OpeningTest, EmptySettingsRowAndFrancCopy)
{
    const QString dossier = createCompany();
    {
        auto db = dao::OpenDatabase(folder(dossier) + "Pradel.mdb");
        // Empties the table but keeps it, so the opening finds no settings row rather than an
        // error. The caption then falls back to "Dossier à définir" in place of a name.
        db->Execute("DELETE * FROM DefSte");
        db->Close();
    }
    // A name under "Dossier Euro" marks this company as the franc copy of a euro one, which is
    // what adds "(Francs)" to the caption.
    profile::writeString(folder(dossier) + "ConvEuro.txt", "Dossier Euro", "Nom", QStringLiteral("Soc07"));
    ASSERT_EQ(open(dossier), 0);
    EXPECT_EQ(company::lastLegend(), company::programTitle() + " [Dossier à définir] - (Francs)");
}

TEST_F(OpeningTest, LinksAreLeftAloneWhenAskedSo)
{
    const QString dossier = createCompany("Liens");
    QList<QPair<bool, bool>> calls;
    // Records the two flags of each call in order. The hook is called even when both are false, so
    // it is the hook that must act on them.
    companyServices().initialiseLiens = [&](bool f, bool c) { calls << qMakePair(f, c); };
    ASSERT_EQ(open(dossier, false, false), 0);
    FermeSociete();
    ASSERT_EQ(open(dossier), 0);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], qMakePair(false, false));
    EXPECT_EQ(calls[1], qMakePair(true, true));
}

TEST_F(OpeningTest, OlderDataOpensWithoutSettingsEvenWhenDistributorFieldsSucceed)
{
    const QString dossier = createCompany("Ancienne");
    writeDefSte(dossier, [](DefSteRow& r) { r.set("FgF", 25); });
    // The older version is what stops the opening short: links and settings are skipped, yet the
    // result is still 0 and the databases stay open.
    setDataVersion(dossier, "7.4.0");
    // The spaces around OUI are deliberate: the distributor step must still run, as the count of 1
    // shows below.
    EcritParametre("INTERNET", "CSO", " OUI ");
    int fields = 0;
    companyServices().creeChampsCso = [&] {
        ++fields;
        return true;
    };
    bool linked = false;
    companyServices().initialiseLiens = [&](bool, bool) { linked = true; };
    Messages m;
    ASSERT_EQ(open(dossier), 0);
    EXPECT_EQ(fields, 1);
    EXPECT_FALSE(linked);
    // The row holds 25, so a 0 here means the settings were not read at all.
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 0);
    EXPECT_NE(companyDatabase(), nullptr) << "open with its databases only";
    EXPECT_TRUE(m.texts.isEmpty()) << "the opening itself asks nothing";
}

TEST_F(OpeningTest, DistributorFieldsFailureLeavesSettingsUnloaded)
{
    const QString dossier = createCompany("Distributeur");
    writeDefSte(dossier, [](DefSteRow& r) { r.set("FgF", 25); });
    EcritParametre("INTERNET", "CSO", "OUI");
    // A failure here does not refuse the opening: it returns 0, but stops before the settings are
    // loaded, so FgF stays 0 although the row says 25.
    companyServices().creeChampsCso = [] { return false; };
    ASSERT_EQ(open(dossier), 0);
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 0);
}

TEST_F(OpeningTest, DatabaseHeldExclusivelyElsewhere)
{
    const QString dossier = createCompany("Occupée");
    // The second argument asks for exclusive access. The handle must outlive the call to open(),
    // otherwise the file would be free again and the opening would succeed.
    auto other = dao::OpenDatabase(folder(dossier) + "Pradel.mdb", true);
    Messages m;
    int splashClosed = 0;
    // The splash screen has to go when the warning is shown, and exactly once, hence a counter and
    // not a flag.
    companyServices().fermeEcranAccueil = [&] { ++splashClosed; };
    EXPECT_EQ(open(dossier), 1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "L'un des fichiers de données du dossier " + dossier
                              + " ne peut pas\nêtre ouvert car il est en lecture seule ou est déjà ouvert en\n"
                                "accès exclusif par un autre poste.\n\n"
                                "Vérifier la propriété 'Lecture seule' des fichiers du dossier\n"
                                "ou demander aux autres utilisateurs de fermer le dossier.");
    EXPECT_EQ(m.titles[0], "Attention");
    EXPECT_EQ(splashClosed, 1);
    expectNothingOpen();
    other->Close();
}

TEST_F(OpeningTest, LayoutDatabaseHeldElsewhereClosesTheCompanyDatabaseToo)
{
    const QString dossier = createCompany("Editions");
    // Only the layout database is held, so the company database can be opened before the failure
    // and has to be given back.
    auto other = dao::OpenDatabase(folder(dossier) + "PrmEdt.mdb", true);
    Messages m;
    EXPECT_EQ(open(dossier), 1);
    expectNothingOpen();
    // Nothing of ours holds the company database: another may take it whole.
    auto exclusive = dao::OpenDatabase(folder(dossier) + "Pradel.mdb", true);
    exclusive->Close();
    other->Close();
}

TEST_F(OpeningTest, UnexpectedErrorOffersTheReorganisation)
{
    const QString dossier = createCompany("Abîmée");
    {
        auto db = dao::OpenDatabase(folder(dossier) + "Pradel.mdb");
        // With this table gone, the opening fails with 3078 when it needs it. The block closes the
        // database first, so the failure comes from the missing table and not from a handle still
        // held.
        db->Execute("DROP TABLE DefStePaye");
        db->Close();
    }
    {
        Messages m(1); // Poursuivre
        // Choosing to continue gives 2, a half-open state: the folder name and the last company
        // are kept so that the reorganisation knows what to work on. Giving up, further down,
        // returns 1 and clears them.
        EXPECT_EQ(open(dossier), 2);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3078) est survenue à l'ouverture de\nle dossier [" + dossier + "]."))
            << m.texts[0].toStdString();
        EXPECT_EQ(currentFolderName(), dossier);
        EXPECT_EQ(companyOpenState(), 2);
        EXPECT_EQ(company::readLastCompany(), "-" + dossier);
    }
    // The continued opening left the company in state 2; it is closed here so that the second
    // attempt starts afresh.
    FermeSociete();
    Messages m(2); // Abandonner
    EXPECT_EQ(open(dossier), 1);
    expectNothingOpen();
}

TEST_F(OpeningTest, RefusedWorkLeavesTheCompanyClosed)
{
    const QString dossier = createCompany("Refusée");
    // Answering false refuses the registration of the work. The opening must then undo whatever it
    // had already opened and return 1.
    companyServices().ajouteTravail = [](int, const QString&) { return false; };
    EXPECT_EQ(open(dossier), 1);
    expectNothingOpen();
}

TEST_F(OpeningTest, MissingDatabaseFileIsAnUnexpectedError)
{
    const QString dossier = createCompany("Sans base");
    // The missing file gives 3024 and the general error message, where the same file held by
    // another gives the read-only warning.
    QFile::remove(folder(dossier) + "PrmEdt.mdb");
    Messages m(2);
    EXPECT_EQ(open(dossier), 1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3024)")) << m.texts[0].toStdString();
    expectNothingOpen();
}

// The engine's number and text, with advice of ours, for what no
// reorganisation can mend; the reorganisation is offered for damage only.
TEST_F(OpeningTest, OnlyDamageOffersTheReorganisation)
{
    const QString dossier = createCompany("Erreurs");
    // One engine error and what the user should read for it. Both texts are null together for the
    // errors treated as damage.
    struct Case {
        int number;
        const char* engineText;
        const char* advice;  // null: the reorganisation is offered
    };
    const Case cases[] = {
        {dao::err::DiskFull, "Espace disque insuffisant.", "Le disque du dossier est plein."},
        {dao::err::ReadOnly, "Impossible de mettre à jour. Base de données ou objet en lecture seule.",
         "Le dossier ou ses fichiers sont en lecture seule."},
        {dao::err::DiskIo, "Erreur de disque ou de réseau.", "Le disque ou le réseau a refusé"},
        {dao::err::FileInUse, "Impossible d'utiliser 'Date.mdb'; fichier déjà utilisé.",
         "Un autre programme utilise ce fichier."},
        {dao::err::DatabaseCorrupt, nullptr, nullptr},
        {dao::err::TableNotFound, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Raises the error from inside the opening, through a step it calls, so each number can be
        // tested without producing the real condition. The hook is replaced on every turn.
        companyServices().openCalendar = [&] { dao::raise(c.number, QStringLiteral("Date.mdb")); };
        Messages m(2);
        EXPECT_EQ(open(dossier), 1);
        ASSERT_EQ(m.texts.size(), 1);
        if (c.advice) {
            // Compares the first two paragraphs exactly. The third is copied from the message
            // itself, so it matches by construction here and is checked by its beginning just
            // below. For a full disk the second paragraph is "Espace disque insuffisant. (réf.
            // 3026)".
            EXPECT_EQ(m.texts[0], "Le dossier [" + dossier + "] ne peut pas être ouvert.\n\n"
                                      + QString::fromUtf8(c.engineText)
                                      + QStringLiteral(" (réf. %1)\n\n").arg(c.number)
                                      + m.texts[0].section("\n\n", 2));
            EXPECT_TRUE(m.texts[0].section("\n\n", 2).startsWith(QString::fromUtf8(c.advice))) << m.texts[0].toStdString();
            EXPECT_FALSE(m.texts[0].contains("Poursuivre"));
        } else {
            // Damage keeps the general wording with its number, and offers "Poursuivre", the way
            // to the reorganisation.
            EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Une erreur (réf. %1)").arg(c.number)));
            EXPECT_TRUE(m.texts[0].contains("Poursuivre"));
        }
        expectNothingOpen();
    }
}

// An empty company database is refused as damaged, and left as it was:
// nothing written into it, no file made beside it but the error journal.
TEST_F(OpeningTest, AnEmptyDatabaseIsRefusedUntouched)
{
    const QString dossier = createCompany("Vide");
    QFile db(folder(dossier) + "Pradel.mdb");
    // Opening for writing with truncation leaves a file of zero bytes: present, so not the missing
    // file error, but holding no database.
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.close();
    // Removed before the folder is listed, so that a lock file created by the refused opening and
    // left behind would show as an extra name.
    QFile::remove(folder(dossier) + "Pradel.ldb");
    const QStringList before = QDir(folder(dossier)).entryList(QDir::Files | QDir::Hidden);
    Messages m(2);
    EXPECT_EQ(open(dossier), 1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3343)")) << m.texts[0].toStdString();
    EXPECT_EQ(QFileInfo(db).size(), 0);
    QStringList after = QDir(folder(dossier)).entryList(QDir::Files | QDir::Hidden);
    // Does two things: it proves that the journal was written, and takes it out of the list so the
    // rest must equal the earlier listing. Both listings use the same filters and order, hidden
    // files included.
    EXPECT_TRUE(after.removeOne(QStringLiteral("STE.JNL")));
    EXPECT_EQ(after, before);
}

namespace {

// Overwrites the first page of a table of a closed database with bytes that
// are no page.
void spoilTable(const QString& file, const QString& table)
{
    // Asks the schema where the table starts, closes the database, then writes to the file
    // directly. The lookup sits in its own block so that no connection is open during the raw
    // write.
    int page = 0;
    {
        auto db = dao::OpenDatabase(file);
        auto rs = db->OpenRecordset("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '" + table + "'",
                                    dao::dbOpenSnapshot);
        page = rs->Fields(0).Value().toInt();
        rs->Close();
        db->Close();
    }
    // Page 1 holds the file header and the schema, so spoiling it would break the whole database
    // rather than one table. The check also catches 0, left when no page was read. A failed ASSERT
    // leaves this helper only, not the calling test.
    ASSERT_GT(page, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1 and are 4096 bytes long here: page 5 starts at byte 4 × 4096 =
    // 16384.
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    f.write(QByteArray(4096, char(0x5A)));
}

} // namespace

// Damage in a table the opening reads is found at the opening.
TEST_F(OpeningTest, DamageInTheSettingsIsFoundAtTheOpening)
{
    const QString dossier = createCompany("Abîmée");
    // The same table as the one dropped in an earlier test, but here it exists and cannot be read:
    // the number becomes 3343 instead of 3078.
    spoilTable(folder(dossier) + "Pradel.mdb", "DefStePaye");
    Messages m(2);
    EXPECT_EQ(open(dossier), 1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3343)")) << m.texts[0].toStdString();
    expectNothingOpen();
    // The engine remembers damaged files beyond a single opening; this drops the memory for the
    // tests that follow.
    dao::ClearDamaged(folder(dossier) + "Pradel.mdb");
}

namespace {

// Returns the first column of the query's first row, or 0 when there is no row, a value no real
// page has and which the caller's check rejects.
int pageOf(const QString& file, const QString& sql)
{
    auto db = dao::OpenDatabase(file);
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    const int page = rs->Eof() ? 0 : rs->Fields(0).Value().toInt();
    rs->Close();
    db->Close();
    return page;
}

// Random bytes, always the same, over one page of a closed database.
void scramblePage(const QString& file, int page)
{
    // The page number is the seed, so a failure can be reproduced byte for byte, while different
    // pages receive different bytes.
    QRandomGenerator random(page);
    QByteArray bytes(4096, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    f.write(bytes);
}

// The whole file as bytes, for comparison before and after an opening; empty when the file cannot
// be read.
QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Damage in any page, an index's in the middle of the file or the last
// page, refuses the opening with the offer to reorganise, before a byte is
// written to the file; the mark keeps the company closed until the
// reorganisation.
TEST_F(OpeningTest, DamageAnywhereIsFoundAtTheOpeningBeforeAnyWrite)
{
    // One place to damage, given as a query and not a fixed number, because page numbers depend on
    // how the database was built.
    struct Case {
        const char* name;
        const char* page;  // the query giving the page; none for the last one
    };
    const Case cases[] = {
        {"a table's first page", "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'Client'"},
        {"an index in the middle of the file",
         "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Devis' ORDER BY rootpage"},
        {"the last page", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a company of its own, so neither the damage nor the mark of one can
        // influence the next.
        const QString dossier = createCompany(QStringLiteral("Abîmée %1").arg(++n));
        const QString file = folder(dossier) + "Pradel.mdb";
        {
            // Enough rows for the last pages of the file to be theirs.
            auto db = dao::OpenDatabase(file);
            // %1 appears twice and is filled in both places, padded to six digits: row 7 becomes
            // code 'D000007' named 'Devis numéro 000007 du chantier'.
            for (int i = 0; i < 400; ++i)
                db->Execute(QStringLiteral("INSERT INTO Devis (Code, Nom) VALUES ('D%1', 'Devis numéro %1 du chantier')")
                                .arg(i, 6, 10, QLatin1Char('0')));
            db->Close();
        }
        // Without a query, the last page is the file size divided by the page size: a file of
        // 409600 bytes gives page 100.
        const int page = c.page ? pageOf(file, QString::fromLatin1(c.page)) : int(QFileInfo(file).size() / 4096);
        ASSERT_GT(page, 2);
        scramblePage(file, page);
        // Taken after the scrambling, as it is the damaged state that the refused opening must
        // leave unchanged.
        const QByteArray damaged = contentOf(file);

        Messages m(2);
        EXPECT_EQ(open(dossier), 1);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith("Une erreur (réf. 3343)")) << m.texts[0].toStdString();
        expectNothingOpen();
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
        EXPECT_TRUE(contentOf(file) == damaged) << "written into the damaged file";
        EXPECT_TRUE(company::isMarkedDamaged(dossier));

        dao::ClearDamaged(file); // a new session knows the damage from the mark alone
        Messages again(2);
        EXPECT_EQ(open(dossier), 1);
        EXPECT_EQ(again.texts.size(), 1);
        // The mark outlives a refused opening, so it has to be removed explicitly; the engine's
        // own memory is separate and is cleared after it.
        company::clearDamageMark(dossier);
        EXPECT_FALSE(company::isMarkedDamaged(dossier));
        dao::ClearDamaged(file);
    }
}

// Whatever refuses the opening, the company's journal keeps SQLite's code,
// message and statement under the report, and the developer ("/DEBUG")
// reads them below the message; the user reads the message alone. In
// either journal: the file is opened another way in each.
TEST_F(OpeningTest, AnOpeningErrorKeepsSqlitesWordsInTheJournalAndForTheDeveloper)
{
    // A way of spoiling the file, with the start of the SQLite lines expected in the report. The
    // two cases differ in whether a statement was running when the error came, hence the optional
    // SQL line.
    struct Case {
        const char* name;
        std::function<void(const QString& file)> spoil;
        const char* sqlite; // the start of the journal's SQLite line
        const char* sql;    // the start of its SQL line; none when no statement ran
    };
    const Case cases[] = {
        {"the header overwritten",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // An SQLite file starts with a 100-byte header. With it overwritten, the file is no
             // longer recognised as a database, whatever its pages hold.
             f.write(QByteArray(100, char(0x5A)));
         },
         "SQLite:26(file is not a database)", nullptr},
        {"a table's page found by the check", [](const QString& file) { spoilTable(file, "Client"); }, "SQLite:11(",
         "SQL:PRAGMA quick_check(1)"},
    };
    // Kept so that the rest of the run gets its own journal mode back. An unset variable reads as
    // empty, which is why the end of the test unsets it in that case.
    const QByteArray rollbackBefore = qgetenv("VELMAROT_ROLLBACK_JOURNAL");
    int n = 0;
    for (const char* rollback : {"0", "1"}) {
        // Set before the company is created, so that both the making of its files and the opening
        // under test run in the chosen mode.
        qputenv("VELMAROT_ROLLBACK_JOURNAL", rollback);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rollback[0] == '1' ? ", rollback journal" : ", WAL"));
            const QString dossier = createCompany(QStringLiteral("Copie %1").arg(++n));
            const QString file = folder(dossier) + "Pradel.mdb";
            c.spoil(file);

            // The developer switch covers this one opening only. It is taken off right after, so
            // that the second opening below shows what a user sees.
            errors::setCommandLine({QStringLiteral("/DEBUG")});
            Messages m(2);
            EXPECT_EQ(open(dossier), 1);
            errors::setCommandLine({});
            ASSERT_EQ(m.texts.size(), 1);
            const QStringList shown = m.texts[0].split('\n');
            EXPECT_TRUE(shown[0].startsWith("Une erreur (réf. 3343)")) << m.texts[0].toStdString();
            const qsizetype sqliteAt = shown.indexOf(QRegularExpression("^SQLite:.*"));
            ASSERT_GT(sqliteAt, 0) << m.texts[0].toStdString();
            EXPECT_TRUE(shown[sqliteAt].startsWith(c.sqlite)) << shown[sqliteAt].toStdString();
            // With a statement, its line comes directly after SQLite's; without one, SQLite's line
            // must be the last of the message.
            if (c.sql)
                EXPECT_TRUE(shown.value(sqliteAt + 1).startsWith(c.sql)) << m.texts[0].toStdString();
            else
                EXPECT_EQ(shown.size(), sqliteAt + 1) << m.texts[0].toStdString();
            expectNothingOpen();

            const QStringList journal = errorJournalLines(folder(dossier));
            // Five lines of report come first, then one SQLite line and, when a statement ran, one
            // SQL line: 6 or 7 in all.
            ASSERT_EQ(journal.size(), c.sql ? 7 : 6) << journal.join('\n').toStdString();
            EXPECT_TRUE(journal[0].contains(" ERREUR 3343(Format de base de données 'Pradel.mdb' non reconnu.)"))
                << journal[0].toStdString();
            EXPECT_TRUE(journal[1].endsWith("       Txt:Ouverture du dossier (OS)")) << journal[1].toStdString();
            QStringList words; // the report's last lines, their stamp and indent taken off
            // Cuts each line after its first space, which removes the stamp, and trims the indent,
            // so that journal and message can be compared word for word.
            for (const QString& line : journal.mid(5))
                words << line.section(' ', 1).trimmed();
            EXPECT_EQ(words, shown.mid(sqliteAt)) << journal.join('\n').toStdString();

            // The user is told the same without SQLite's words.
            company::clearDamageMark(dossier);
            dao::ClearDamaged(file);
            Messages plain(2);
            EXPECT_EQ(open(dossier), 1);
            ASSERT_EQ(plain.texts.size(), 1);
            EXPECT_EQ(plain.texts[0], shown.mid(0, sqliteAt - 1).join('\n'));
            // The journal grows by a second report of the same length, so SQLite's words are
            // recorded even without the developer switch: 12 or 14 lines in total.
            EXPECT_EQ(errorJournalLines(folder(dossier)).size(), 2 * journal.size());
            company::clearDamageMark(dossier);
            dao::ClearDamaged(file);
        }
    }
    if (rollbackBefore.isEmpty())
        qunsetenv("VELMAROT_ROLLBACK_JOURNAL");
    else
        qputenv("VELMAROT_ROLLBACK_JOURNAL", rollbackBefore);
}

// The data directory on a small disk of its own.
class OpeningFullDiskOpeningTest : public OpeningTest {
protected:
    // Skips before the base set-up does any work when the disk could not be mounted; the test body
    // is then not run at all.
    void SetUp() override
    {
        if (!disk.ready())
            GTEST_SKIP() << "no right to mount a small file system";
        OpeningTest::SetUp();
    }
    // Being a member of the derived class, it is built after the base's dir, whose path it needs,
    // and before SetUp runs. It is also destroyed before dir.
    SmallDisk disk{4096, dir.path()};
};

// Opening a company on a full disk keeps the shared settings of every
// workstation whole, and says the disk is full: the settings in our words,
// the database in the engine's.
TEST_F(OpeningFullDiskOpeningTest, KeepsTheSharedSettingsAndSaysTheDiskIsFull)
{
    const QString dossier = createCompany("Pleine");
    // Gives the shared file sections for stations "02" to "39", so that there are settings of
    // other stations to lose if the file were cut short.
    for (int poste = 2; poste < 40; ++poste)
        EcritParametre(QStringLiteral("Poste : %1").arg(poste, 2, 10, QLatin1Char('0')), "DerSoc", "-Soc1");
    QFile ini(data() + "Pradel.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();

    // The disk is filled only once the company and the settings exist, so the opening alone runs
    // out of space.
    disk.fill();
    Messages m(2);
    EXPECT_EQ(open(dossier), 1);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
    ini.close();
    // Two messages are expected from one opening: the settings that could not be saved and the
    // database that could not be opened.
    EXPECT_TRUE(m.any("Le disque est plein : le fichier Pradel.ini n'a pas pu être enregistré.")) << m.texts.join("|").toStdString();
    EXPECT_TRUE(m.any("] ne peut pas être ouvert.\n\nEspace disque insuffisant. (réf. 3026)")) << m.texts.join("|").toStdString();
    EXPECT_FALSE(m.any("Poursuivre"));
    EXPECT_EQ(companyDatabase(), nullptr);

    // With space available again the same company opens at once: a full disk is not damage, so no
    // mark has to be cleared first.
    disk.empty();
    EXPECT_EQ(open(dossier), 0);
}

namespace {

// Renames every file and folder under `root` to one case, deepest first.
void renameAll(const QString& root, bool upper)
{
    // The listing is complete before the first rename, so the changes do not disturb the loop. The
    // root itself keeps its name, as the tests go on using its path.
    QDir dir(root);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // The contents go first: once the folder is renamed, the path held in `e` no longer leads
        // anywhere.
        if (e.isDir())
            renameAll(e.filePath(), upper);
        const QString name = upper ? e.fileName().toUpper() : e.fileName().toLower();
        // A name already in the wanted case is passed over, since renaming a file to its own name
        // would be reported as a failure.
        if (name != e.fileName()) {
            ASSERT_TRUE(dir.rename(e.fileName(), name)) << e.filePath().toStdString();
        }
    }
}

// Names under `root` that differ only by case: a file written under its
// declared spelling beside the one that was there.
QStringList twins(const QString& root)
{
    QStringList found;
    // Holds the names of one folder only, so the Ste.ini of two companies are no twins, while
    // "STE.INI" beside "Ste.ini" in one folder is reported once.
    QStringList seen;
    QDir dir(root);
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (e.isDir())
            found << twins(e.filePath());
        if (seen.contains(e.fileName(), Qt::CaseInsensitive))
            found << e.filePath();
        seen << e.fileName();
    }
    return found;
}

} // namespace

// Data copied from a system that ignores case may come with every name in
// one case; the program writes "Pradel.mdb", "Ste.ini", "TacheRes.Dat", ...
TEST_F(OpeningTest, ACompanyWhoseFilesAreAllInOneCaseOpensListsAndSaves)
{
    for (const bool upper : {true, false}) {
        SCOPED_TRACE(upper ? "upper case" : "lower case");
        const QString dossier = createCompany(QStringLiteral("Plâtrerie Dupuis"));
        // Written before the renaming, so reading "avant" back later shows that the renamed
        // settings file was found and not a fresh one started.
        profile::writeString(folder(dossier) + QStringLiteral("Ste.ini"), QStringLiteral("Essai"), QStringLiteral("Cle"),
                             QStringLiteral("avant"));
        // Closes any open company before its files change their names.
        FermeSociete();
        renameAll(data(), upper);

        ASSERT_EQ(open(dossier), 0);
        ASSERT_NE(companyDatabase(), nullptr);
        ASSERT_NE(baseEditions(), nullptr) << "the print layouts";
        EXPECT_EQ(currentCompanyName(), "Plâtrerie Dupuis");
        EXPECT_TRUE(company::folderPresent(dossier)) << "listed";
        // The path comes from fileIn and not from joining the names, because the file on disk may
        // now be STE.DAT or ste.dat. Its first identity line is the company name.
        EXPECT_EQ(company::identityLines(company::fileIn(folder(dossier), QStringLiteral("Ste.dat"))).value(0),
                  "Plâtrerie Dupuis");
        EXPECT_EQ(LitParametreDossier(QStringLiteral("Essai"), QStringLiteral("Cle")), "avant");

        // Saves go to the files that are there.
        EcritParametreDossier(QStringLiteral("Essai"), QStringLiteral("Cle"), QStringLiteral("après"));
        companyDatabase()->Execute(QStringLiteral("UPDATE DefSte SET RS = 'Plâtrerie Martin'"));
        FermeSociete();
        // The reopening is the real check of the saves: the new name and "après" can only come
        // back if they were written to the files that the opening reads.
        ASSERT_EQ(open(dossier), 0);
        EXPECT_EQ(currentCompanyName(), "Plâtrerie Martin");
        EXPECT_EQ(LitParametreDossier(QStringLiteral("Essai"), QStringLiteral("Cle")), "après");
        FermeSociete();
        // Looked for after the last closing, so that files written while closing are covered too.
        const QStringList doubled = twins(data());
        EXPECT_TRUE(doubled.isEmpty()) << doubled.join(QLatin1Char(' ')).toStdString();
    }
}
