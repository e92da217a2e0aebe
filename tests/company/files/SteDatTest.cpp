/*
 * Checks how a company's Ste.dat is read, compared and rewritten: the name on its first line, the
 * version LitVersionDossierStandard reads on the second and the one LitVersionDossierPlus reads on
 * the third. The fixture tests lay out company folders, call the code and read the lines back as
 * text or raw bytes. Reference versions come from Pradel.Dat in the data directory, and a company
 * counts only when Pradel.mdb stands beside its Ste.dat.
 */
#include "company/files/SteDat.h"

#include "platform/files/Attributes.h"
#include "company/files/DataDirectory.h"
#include "company/support/CompanyFixture.h"
#include "support/SmallDisk.h"

#include <QFile>

TEST(SteDatVersionNumberTest, ReadsVersionTexts)
{
    // Three parts combine as first × 10000 + second × 1000 + third, so 10.2.15 gives 100000 + 2000
    // + 15 = 102015. A lone number stands as it is (12), whereas two parts keep only the first:
    // 7.5 and 7.9 both give 70000. An unreadable middle part drops the third too, 7.x.3 giving
    // 70000 and not 70003.
    const struct {
        const char* text;
        qint32 number;
    } cases[] = {
        {"7.5.3", 75003},     {"Version : 7.5.3", 75003}, {" 7.5.3 ", 75003}, {"7.5", 70000},
        {"7.9", 70000},       {"12", 12},                 {"", 0},            {"10.2.15", 102015},
        {"7.x.3", 70000},     {"x", 0},                   {"7.5.", 75000},    {"a:b:7.5.3", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

class SteDatTest : public ShellTest {
protected:
    // QFile::copy does not overwrite, so a second call for the same folder keeps its database,
    // while Ste.dat is truncated and written anew. f closes on return, so the lines are on disk
    // before the caller reads them.
    void writeCompany(const QString& dossier, const QByteArray& steDat, bool withDatabase = true)
    {
        ASSERT_TRUE(QDir().mkpath(folder(dossier)));
        if (withDatabase)
            QFile::copy(data() + "Pradel.mdb", folder(dossier) + "Pradel.mdb");
        QFile f(folder(dossier) + "Ste.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(steDat);
    }
    QStringList lines(const QString& dossier) { return company::identityLines(folder(dossier) + "Ste.dat"); }
};

TEST_F(SteDatTest, VersionsOfIncompleteCompaniesAreZero)
{
    // Soc01 has good version lines but no Pradel.mdb; Soc02 has the database but no version lines.
    // Either lack gives 0.
    writeCompany("Soc01", "Nom\r\n7.5.3\r\n7.5.3\r\n", false);
    writeCompany("Soc02", "Seule ligne\r\n");
    EXPECT_EQ(LitVersionDossierStandard("Soc01"), 0);
    EXPECT_EQ(LitVersionDossierStandard("Soc02"), 0);
    EXPECT_EQ(LitVersionDossierPlus("Soc02"), 0);
    EXPECT_EQ(LitVersionDossierStandard("Absent"), 0);
    // An empty name is not a missing company: it gives the reference version, 7.5.3.
    EXPECT_EQ(LitVersionDossierStandard(""), 75003);
}

TEST_F(SteDatTest, FileNamesAreFoundWhateverTheirCase)
{
    ASSERT_TRUE(QDir().mkpath(folder("Soc01")));
    QFile::copy(data() + "Pradel.mdb", folder("Soc01") + "PRADEL.MDB");
    QFile f(folder("Soc01") + "STE.DAT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Nom\r\nVersion : 7.5.3\r\n6.0.0\r\n");
    f.close();
    EXPECT_EQ(LitVersionDossierStandard("SOC01"), 75003);
    EXPECT_EQ(LitVersionDossierPlus("soc01"), 60000);
}

TEST_F(SteDatTest, OlderDataAsksForTheReorganisation)
{
    writeCompany("Soc01", "Nom\r\n7.4.0\r\n7.5.3\r\n");
    writeCompany("Soc02", "Nom\r\nVersion : 7.5.3\r\n7.0.0\r\n");
    for (int answer : {1, 2}) {
        Messages m(answer);
        // The two ok flags start opposite to the expected results, so a call that left them alone
        // would fail.
        bool okStructure = true, okEditions = false, reorganiser = false;
        VerifieVersionDossier("Soc01", okStructure, okEditions, true, reorganiser);
        EXPECT_FALSE(okStructure);
        EXPECT_TRUE(okEditions);
        EXPECT_EQ(reorganiser, answer == 1);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith("Cette société a été créée avec une version du"));
        EXPECT_TRUE(m.titles[0].startsWith("Mise à jour "));
    }
    Messages m;
    bool okStructure = false, okEditions = true, reorganiser = true;
    // With the fourth argument false no question is put and reorganiser comes back false.
    VerifieVersionDossier("Soc01", okStructure, okEditions, false, reorganiser);
    EXPECT_FALSE(reorganiser);
    reorganiser = true;
    // An older third line clears okEditions alone: only the second line leads to the question.
    VerifieVersionDossier("Soc02", okStructure, okEditions, true, reorganiser);
    EXPECT_TRUE(okStructure);
    EXPECT_FALSE(okEditions);
    EXPECT_TRUE(reorganiser) << "left unchanged when the data is current";
    EXPECT_TRUE(m.texts.isEmpty());
}

// A name holding line breaks (pasted, or read from another company's
// settings) stays line 1: the version lines do not move.
TEST_F(SteDatTest, ANameOnSeveralLinesStaysTheFirstLine)
{
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"Durand\r\nFils", "Durand Fils"}, {"Durand\nFils", "Durand Fils"},     {"Durand\rFils", "Durand Fils"},
        {"Durand\n\n\r\nFils", "Durand Fils"}, {"Durand\tFils", "Durand Fils"}, {"Durand\u2028Fils", "Durand Fils"},
        {"\nDurand\n", " Durand "},         {"Durand  Fils", "Durand  Fils"},   {"Bâtiments Durand", "Bâtiments Durand"},
    };
    for (const auto& c : cases) {
        writeCompany("Soc01", "Ancien\r\n7.5.3\r\n7.5.1\r\n");
        QStringList l = lines("Soc01");
        l[0] = QString::fromUtf8(c.name);
        ASSERT_TRUE(company::writeIdentityLines(folder("Soc01") + "Ste.dat", l));
        QFile f(folder("Soc01") + "Ste.dat");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Raw bytes show the CRLF endings, which lines() would hide. 7.5.1 on the third line, read
        // as 75001, tells the two version lines apart.
        EXPECT_EQ(f.readAll(), QByteArray(c.line) + "\r\n7.5.3\r\n7.5.1\r\n") << c.name;
        EXPECT_EQ(LitVersionDossierStandard("Soc01"), 75003) << c.name;
        EXPECT_EQ(LitVersionDossierPlus("Soc01"), 75001) << c.name;
    }
}

TEST_F(SteDatTest, WritersCopyOneLineOfTheReference)
{
    writeCompany("Soc01", "Ma société\r\n7.0.0\r\n6.0.0\r\n");
    EcritVersionDossierStandard("Soc01");
    EXPECT_EQ(lines("Soc01"), QStringList({"Ma société", "7.5.3", "6.0.0"}));
    MajFichierSte("Soc01");
    EXPECT_EQ(lines("Soc01"), QStringList({"Ma société", "7.5.3", "7.5.3"}));
    QFile f(folder("Soc01") + "Ste.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Ma soci\xc3\xa9t\xc3\xa9\r\n7.5.3\r\n7.5.3\r\n"));
}

TEST_F(SteDatTest, ReadOnlyFileIsUpdatedAndStaysReadOnly)
{
    writeCompany("Soc01", "Nom\r\n7.0.0\r\n7.0.0\r\n");
    const QString path = folder("Soc01") + "Ste.dat";
    files::setAttributes(path, files::ReadOnly);
    Messages m;
    EcritVersionDossierStandard("Soc01");
    EXPECT_EQ(lines("Soc01").at(1), "7.5.3");
    EXPECT_TRUE(files::attributes(path) & files::ReadOnly);
    EXPECT_TRUE(m.texts.isEmpty());
    files::setAttributes(path, files::Normal);
}

// On a full disk the identity file keeps its lines and the user is told the
// disk is full, not that the file is read-only.
TEST_F(SteDatTest, AFullDiskKeepsTheFileAndSaysSo)
{
    ASSERT_TRUE(QDir().mkpath(folder("Soc01")));
    SmallDisk disk(64, folder("Soc01"));
    if (!disk.ready())
        GTEST_SKIP() << "no right to mount a small file system";
    writeCompany("Soc01", "Nom\r\n7.0.0\r\n7.0.0\r\n", false);
    // An empty Pradel.mdb is enough for the writer to go ahead. Both files must exist before the
    // disk is filled.
    QFile(folder("Soc01") + "Pradel.mdb").open(QIODevice::WriteOnly);
    disk.fill();
    Messages m;
    EcritVersionDossierStandard("Soc01");
    EXPECT_EQ(lines("Soc01"), QStringList({"Nom", "7.0.0", "7.0.0"}));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith("Le disque est plein : le fichier Ste.dat n'a pas pu être enregistré."))
        << m.texts[0].toStdString();
    EXPECT_FALSE(files::attributes(folder("Soc01") + "Ste.dat") & files::ReadOnly);
    files::WriteError error = files::WriteError::None;
    EXPECT_FALSE(company::writeIdentityLines(folder("Soc01") + "Ste.dat", {"Autre", "1", "1"}, &error));
    EXPECT_EQ(error, files::WriteError::DiskFull);
    EXPECT_EQ(lines("Soc01"), QStringList({"Nom", "7.0.0", "7.0.0"}));
}

TEST_F(SteDatTest, WritersDoNothingWithoutReferenceOrCompany)
{
    writeCompany("Soc01", "Nom\r\n7.0.0\r\n7.0.0\r\n", false);
    EcritVersionDossierStandard("Soc01");
    EXPECT_EQ(lines("Soc01").at(1), "7.0.0");
    writeCompany("Soc02", "Nom\r\n7.0.0\r\n7.0.0\r\n");
    // Soc02 has its database, so only the missing reference can stop the write; index 2 is the
    // line MajFichierSte changes.
    QFile::remove(data() + "Pradel.Dat");
    MajFichierSte("Soc02");
    EXPECT_EQ(lines("Soc02").at(2), "7.0.0");
}
