/*
 * Drives the storage of named criteria sets and of the printer remembered for a set, checking both
 * the functions' results and the rows left in the database. SavedSetsTest gets a company database
 * from its base fixture and calls ChargeEditions on it before each test. Its derived fixture adds
 * a data directory, the "EDIT06" preference and a private Windows settings file, because choosing
 * a printer depends on all three. Sets are told apart by type and name, remembered printers by a
 * key and a workstation.
 */
#include "printing/criteria/RememberedPrinter.h"
#include "printing/criteria/SavedSets.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "platform/profile/Profile.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QDir>
#include <QFile>

using namespace printing::criteria;
using printing::PrinterEntry;

namespace {

class SavedSetsTest : public SchemaCompanyTest {
protected:
    SavedSetsTest() : SchemaCompanyTest({QStringLiteral("SysEditions")}) {}

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        ChargeEditions(*base);
    }

    // "name" or "name*" for the default set, in name order.
    std::string rows(const QString& type)
    {
        // Reads the table directly instead of going through litJeu, so a fault in the reading code
        // cannot hide one in the saving code.
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT Nom, Defaut FROM SysEditions WHERE Type = '") + type
                                      + QStringLiteral("' ORDER BY Nom"));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(QStringLiteral("Nom")).Value().toString()
                       + (rs->Fields(QStringLiteral("Defaut")).Value().toBool() ? QStringLiteral("*") : QString());
        return out.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(SavedSetsTest, TheFirstSetOfATypeIsItsDefaultAndRenamingKeepsIt)
{
    const JeuCriteres a{QStringLiteral("txtCp =69|"), QStringLiteral("txtFiltre 0=A*|"), QStringLiteral("Tag 0=Client.Nom|")};
    // The third argument is the name the set had and the fourth the name it gets: equal names save
    // in place, different ones rename.
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Lyon"), QStringLiteral("Lyon"), a));
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Paris"), QStringLiteral("Paris"), {}));
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("EXPORT"), QStringLiteral("Tout"), QStringLiteral("Tout"), {}));
    EXPECT_EQ(rows(QStringLiteral("MAILING")), "Lyon* Paris");
    EXPECT_EQ(rows(QStringLiteral("EXPORT")), "Tout*") << "each type has its own default";

    // Saved again under its name: the same row, still the default.
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Lyon"), QStringLiteral("Lyon"), a));
    // Renamed: the row keeps its texts and its mark.
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Lyon"), QStringLiteral("Rhône"), a));
    // The mark has followed the row, not the place: "Lyon*" became "Rhône*" and now sorts after
    // "Paris".
    EXPECT_EQ(rows(QStringLiteral("MAILING")), "Paris Rhône*");
    EXPECT_EQ(nomJeuParDefaut(*base, QStringLiteral("MAILING")), QStringLiteral("Rhône"));
    // Renaming a set that is not the default leaves it so.
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Paris"), QStringLiteral("Nord"), {}));
    EXPECT_EQ(rows(QStringLiteral("MAILING")), "Nord Rhône*");

    const std::optional<JeuCriteres> lu = litJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Rhône"));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->masque, a.masque);
    EXPECT_EQ(lu->filtre, a.filtre);
    EXPECT_EQ(lu->tag, a.tag);
    // The old name finds nothing, so renaming moved the row and left no copy behind.
    EXPECT_FALSE(litJeu(*base, QStringLiteral("MAILING"), QStringLiteral("Lyon")));
    EXPECT_EQ(nomJeuParDefaut(*base, QStringLiteral("AUTRE")), QString());
}

TEST_F(SavedSetsTest, RenamingOntoAnotherSetsNameIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("A"), QStringLiteral("A"), {}));
    ASSERT_TRUE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("B"), QStringLiteral("B"), {}));
    // Built after the two valid saves, so the single message counted below belongs to the refused
    // rename.
    MessageRecorder messages;
    EXPECT_FALSE(sauveJeu(*base, QStringLiteral("MAILING"), QStringLiteral("B"), QStringLiteral("A"), {}));
    EXPECT_EQ(messages.texts.size(), 1);
    // B is still there under its own name and A still holds the default mark.
    EXPECT_EQ(rows(QStringLiteral("MAILING")), "A* B");
}

TEST_F(SavedSetsTest, TablesAreCreatedWhenMissing)
{
    // SetUp has already run ChargeEditions, so both tables have to be dropped before their
    // creation can be observed.
    base->TableDefs().Delete(QStringLiteral("SysEditions"));
    base->TableDefs().Delete(QStringLiteral("SysEditImp"));
    ChargeEditions(*base);
    // The collection is refreshed so that Contains answers from the tables now in the database.
    base->TableDefs().Refresh();
    EXPECT_TRUE(base->TableDefs().Contains(QStringLiteral("SysEditions")));
    EXPECT_TRUE(base->TableDefs().Contains(QStringLiteral("SysEditImp")));
    ChargeEditions(*base);   // a second time changes nothing
}

// A company whose preference "EDIT06" is set, with Windows settings that
// list two printers, the first the default.
class SavedSetsRememberedPrinterTest : public SavedSetsTest {
protected:
    void SetUp() override
    {
        SavedSetsTest::SetUp();
        company::useDataDirectory(dir.path() + QStringLiteral("/"));
        // The folder must exist before preference() writes into it, since QFile creates files but
        // not directories.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Soc01")));
        setCurrentFolderName(QStringLiteral("Soc01"));
        // The accented letter is spelled as its two UTF-8 bytes, which keeps the file's content
        // independent of the source encoding. This file lies at the root of the data directory,
        // while the company's own value goes into its folder.
        write(dir.filePath(QStringLiteral("Preferen.Dat")),
              "\"EDIT06\",\"Editions\",2,\"M\xc3\xa9moriser\",\"N\",\"&Oui;&Non\",\"M\",,1,1,,,0,0\r\n");
        preference("O");
        // The path is set before the default printer and the device list are written, so that both
        // land in the temporary win.ini.
        printing::setWindowsSettingsPath(dir.filePath(QStringLiteral("win.ini")));
        printing::setDefaultPrinter(kLaser);
        printing::writeDevices({kLaser, kTicket});
    }
    // The folder name and the settings path outlive the fixture object, so they are cleared here;
    // otherwise a later test would start with paths into this test's directory.
    void TearDown() override
    {
        setCurrentFolderName(QString());
        printing::setWindowsSettingsPath(QString());
        SavedSetsTest::TearDown();
    }
    // Rewrites the whole file with this one entry. Tests call it midway to switch the preference,
    // and the functions under test are expected to follow the new value at their next call.
    void preference(const QByteArray& value)
    {
        write(dir.filePath(QStringLiteral("Soc01/StePref.Dat")), "[EDIT06]" + value + "\r\n");
    }
    // WriteOnly truncates, so each call replaces the former content, and the bytes are flushed
    // when f is destroyed on return. A failed ASSERT_TRUE leaves only this function; the calling
    // test goes on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    int remembered()
    {
        // Count(*) yields one row even on an empty table, so the field can be read without testing
        // Eof.
        auto rs = base->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM SysEditImp"));
        return rs->Fields(0).Value().toInt();
    }

    const PrinterEntry kLaser{QStringLiteral("Laser"), QStringLiteral("winspool"), QStringLiteral("Ne00:")};
    const PrinterEntry kTicket{QStringLiteral("Ticket"), QStringLiteral("winspool"), QStringLiteral("LPT1:")};
    // No test of this fixture saves a "Lyon" set first: remembering a printer needs only the key,
    // not a row in SysEditions.
    const QString kKey = cleImprimante(QStringLiteral("MAILING"), QStringLiteral("Lyon"));
};

// Joins the three parts, as in "Laser,winspool,Ne00:", so that one comparison covers them all and
// a failure prints something readable.
std::string text(const PrinterEntry& p) { return (p.name + "," + p.driver + "," + p.port).toStdString(); }

TEST_F(SavedSetsRememberedPrinterTest, APrinterRememberedPerSetAndWorkstation)
{
    MessageRecorder messages;
    MemoriseImprimante(*base, kKey, QStringLiteral("01"), kTicket);
    // The same call again must leave one row for this key and workstation, not add a second.
    MemoriseImprimante(*base, kKey, QStringLiteral("01"), kTicket);
    EXPECT_EQ(remembered(), 1);
    EXPECT_EQ(text(ChoisitImprimantePoste(*base, kKey, QStringLiteral("01"), kLaser)), text(kTicket));
    // Another workstation, or a set with nothing remembered, keeps its own.
    EXPECT_EQ(text(ChoisitImprimantePoste(*base, kKey, QStringLiteral("02"), kLaser)), text(kLaser));
    // Passing kTicket here shows that the caller's printer comes back; with kLaser the result
    // could equally be the default one.
    EXPECT_EQ(text(ChoisitImprimantePoste(*base, cleImprimante("MAILING", "Paris"), QStringLiteral("01"), kTicket)), text(kTicket));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(SavedSetsRememberedPrinterTest, AVanishedPrinterIsReportedOnceForgottenAndTheDefaultOneUsed)
{
    MemoriseImprimante(*base, kKey, QStringLiteral("01"), kTicket);
    // A printer named Ticket with the same driver is still listed, but on LPT2:, so the one
    // remembered on LPT1: counts as gone.
    printing::writeDevices({kLaser, {QStringLiteral("Ticket"), QStringLiteral("winspool"), QStringLiteral("LPT2:")}});
    MessageRecorder messages;
    EXPECT_EQ(text(ChoisitImprimantePoste(*base, kKey, QStringLiteral("01"), kTicket)), text(kLaser));
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("L'imprimante mémorisée n'existe plus,\n l'imprimante par défaut est sélectionnée.")});
    EXPECT_EQ(remembered(), 0);
    // The row has been deleted by the call above, yet the default is returned again: the caller's
    // kTicket is on LPT1: too and is not in the list either. This time no message is shown.
    EXPECT_EQ(text(ChoisitImprimantePoste(*base, kKey, QStringLiteral("01"), kTicket)), text(kLaser));
    EXPECT_EQ(messages.texts.size(), 1) << "reported once";
}

TEST_F(SavedSetsRememberedPrinterTest, NothingRememberedOrChosenWithoutThePreference)
{
    preference("N");
    MemoriseImprimante(*base, kKey, QStringLiteral("01"), kTicket);
    EXPECT_EQ(remembered(), 0);
    preference("O");
    // Remembered while the preference is on, so a row exists when it is switched off; the choice
    // must then ignore that row and return the caller's printer.
    MemoriseImprimante(*base, kKey, QStringLiteral("01"), kTicket);
    preference("N");
    EXPECT_EQ(text(ChoisitImprimantePoste(*base, kKey, QStringLiteral("01"), kLaser)), text(kLaser));
}

TEST_F(SavedSetsRememberedPrinterTest, APrinterExistsWhenItsNameDriverAndPortMatchTheSettings)
{
    // The value holds the driver followed by the ports, so this printer has two of them and either
    // should match.
    profile::writeString(printing::windowsSettingsPath(), QStringLiteral("Devices"), QStringLiteral("Multi"),
                         QStringLiteral("pscript,LPT1:,COM2:"));
    struct Case {
        PrinterEntry printer;
        bool exists;
    };
    // The second case differs from kLaser in letter case alone and still matches. The others show
    // that a known name is not enough: driver and port must agree too, and an empty port matches
    // nothing.
    for (const Case& c : {Case{kLaser, true},
                          Case{{"laser", "WINSPOOL", "ne00:"}, true},
                          Case{{"Multi", "pscript", "COM2:"}, true},
                          Case{{"Multi", "pscript", "COM1:"}, false},
                          Case{{"Multi", "winspool", "LPT1:"}, false},
                          Case{{"Absente", "winspool", "LPT1:"}, false},
                          Case{{"Laser", "winspool", ""}, false},
                          Case{{"", "", ""}, false}})
        EXPECT_EQ(imprimanteExiste(c.printer), c.exists) << c.printer.name.toStdString() << c.printer.port.toStdString();
}

} // namespace
