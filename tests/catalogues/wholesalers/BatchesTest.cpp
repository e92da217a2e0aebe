#include "TariffFixture.h"
#include "TariffLine.h"

#include "catalogues/wholesalers/TariffFileReading.h"

#include <QFile>

#include <sqlite3.h>

using namespace wholesalers;

namespace {

QString catelecLine(int i)
{
    return TariffLine(95)
        .put(1, QStringLiteral("LEG%1").arg(4000 + i))
        .put(14, "Disjoncteur")
        .put(47, "R01")
        .put(51, "U")
        .put(62, "2")
        .put(74, "0000001000")
        .put(88, "15032001");
}

// The articles another workstation sees: those committed.
int committedArticles(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Counting needs no order of texts, but the indexes name one.
    sqlite3_create_collation(db, "FRNOCASE", SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) {
                                 const int c = memcmp(a, b, size_t(std::min(na, nb)));
                                 return c != 0 ? c : na - nb;
                             });
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM ElementArt", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// Looks at what is committed when the run reaches a line.
class Watcher : public FakeProgress {
public:
    Watcher(QString path, int at) : path_(std::move(path)), at_(at) {}
    bool pas(qint64 position) override
    {
        if (steps + 1 == at_)
            seen = committedArticles(path_);
        return FakeProgress::pas(position);
    }
    int seen = -1;

private:
    QString path_;
    int at_;
};

class BatchesTest : public TariffTest {
protected:
    void SetUp() override
    {
        TariffTest::SetUp();
        reglages.famillesCatelec = "ARTICLE";
    }
    void TearDown() override
    {
        setBatchDuration(duration_);
        setBatchLines(lines_);
        TariffTest::TearDown();
    }

private:
    qint64 duration_ = batchDuration();
    int lines_ = batchLines();
};

} // namespace

// A batch ends after its number of lines however little time it took, and
// only once the file is sure to be kept (at the fifth good line of ten: the
// rest could no longer refuse it); never when the number is larger than
// the file.
TEST_F(BatchesTest, ABatchEndsAfterItsNumberOfLinesOnceTheFileIsSureToBeKept)
{
    struct Case {
        int lines;
        int at;
        int committed;
    } const cases[] = {{2, 4, 0}, {2, 5, 5}, {2, 7, 7}, {2, 10, 9}, {1000, 10, 0}};
    QStringList tariff;
    for (int i = 1; i <= 10; ++i)
        tariff << catelecLine(i);
    file("CATELEC.TXT", tariff);
    setBatchDuration(3600 * 1000);
    for (const Case& c : cases) {
        base->Execute(QStringLiteral("DELETE FROM ElementArt"));
        base->Execute(QStringLiteral("DELETE FROM ElementPrixAchat"));
        base->Execute(QStringLiteral("DELETE FROM ElementStock"));
        setBatchLines(c.lines);
        Watcher watcher(dir.filePath(QStringLiteral("Pradel.mdb")), c.at);
        ImportGrossiste r(*base, grossiste(Catelec), reglages, saisie, societe, watcher);
        ImporteTarif(r);
        EXPECT_EQ(watcher.seen, c.committed) << c.lines << " lines a batch, at line " << c.at;
        EXPECT_EQ(count("ElementArt"), 10);
    }
}
