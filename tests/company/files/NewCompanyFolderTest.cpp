#include "company/files/NewCompanyFolder.h"

#include "company/files/CompanyFolders.h"
#include "company/support/CompanyFixture.h"

#include <QDir>
#include <QFile>

#include <memory>

class NewCompanyFolderTest : public ShellTest {
protected:
    void put(const QString& dossier, const QString& file)
    {
        QDir(data()).mkpath(dossier);
        QFile f(folder(dossier) + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    bool has(const QString& dossier, const QString& file) { return QFile::exists(folder(dossier) + file); }
};

TEST_F(NewCompanyFolderTest, TakesTheFirstFreeNumberAndMarksItUntilFinished)
{
    QDir d(data());
    put("Soc01", "Ste.dat");
    put("SOC03", "Ste.dat");
    {
        company::NewCompanyFolder first(data());
        EXPECT_EQ(first.name(), "Soc02");
        EXPECT_TRUE(has("Soc02", company::kUnfinishedMark));
        EXPECT_TRUE(company::folderUnfinished(folder("Soc02")));
        put("Soc02", "Ste.dat");
        first.finish();
        EXPECT_FALSE(has("Soc02", company::kUnfinishedMark));
    }
    {
        company::NewCompanyFolder next(data());
        EXPECT_EQ(next.name(), "Soc04") << "SOC03 is the same number in another case";
    }
    for (int n = 5; n <= 99; ++n)
        put(company::numberedFolderName(n), "Ste.dat");
    d.rmdir("Soc04");
    put("Soc04", "Ste.dat");
    company::NewCompanyFolder hundredth(data());
    EXPECT_EQ(hundredth.name(), "Soc100");
}

// What a folder found under a number holds decides whether the number is
// taken again: only what a creation left unfinished is emptied.
TEST_F(NewCompanyFolderTest, OnlyAnUnfinishedCreationsFolderIsTakenAgain)
{
    struct Case {
        QStringList files;
        bool takenAgain;
    };
    const Case cases[] = {
        {{}, true},                                                  // killed right after its mkdir
        {{company::kUnfinishedMark, "Pradel.mdb", "PrmEdt.mdb"}, true}, // killed before its identity file
        {{company::kUnfinishedMark, "Pradel.mdb", "Ste.dat"}, false},   // killed after: whole
        {{"garder.txt"}, false},                                     // not a creation's
        {{"Pradel.mdb"}, false},                                     // a company without its identity file
    };
    for (const Case& c : cases) {
        QDir(folder("Soc01")).removeRecursively();
        QDir(data()).mkdir("Soc01");
        for (const QString& file : c.files)
            put("Soc01", file);
        const QString label = c.files.join(',');
        {
            company::NewCompanyFolder taken(data());
            EXPECT_EQ(taken.name(), c.takenAgain ? "Soc01" : "Soc02") << label.toStdString();
            if (c.takenAgain)
                EXPECT_EQ(QDir(folder("Soc01")).entryList(QDir::Files | QDir::Hidden),
                          QStringList{company::kUnfinishedMark})
                    << label.toStdString();
            else
                for (const QString& file : c.files)
                    EXPECT_EQ(has("Soc01", file), file != company::kUnfinishedMark) << label.toStdString();
        }
        QDir(folder("Soc02")).removeRecursively();
    }
}

// Two creations at once: the second leaves the first's folder alone, its
// number locked for as long as the first holds it.
TEST_F(NewCompanyFolderTest, ACreationUnderWayKeepsItsNumber)
{
    auto first = std::make_unique<company::NewCompanyFolder>(data());
    ASSERT_EQ(first->name(), "Soc01");
    put("Soc01", "Pradel.mdb");
    {
        company::NewCompanyFolder second(data());
        EXPECT_EQ(second.name(), "Soc02");
    }
    EXPECT_TRUE(has("Soc01", "Pradel.mdb"));
    first.reset(); // its creator gone, the folder unfinished
    company::NewCompanyFolder third(data());
    EXPECT_EQ(third.name(), "Soc01");
    EXPECT_FALSE(has("Soc01", "Pradel.mdb"));
}
