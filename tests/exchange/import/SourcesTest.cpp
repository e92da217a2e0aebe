/*
 * Builds the same three articles as CSV, as a dBASE table and behind two kinds of Access file,
 * imports each and expects the same database rows from all of them. SourcesTest::import drives the
 * round trip: it defines an import, runs it, reads the tables back as text through written() and
 * empties them, so the runs of a test can be compared directly. The CSV result is the reference
 * for the other sources. The remaining tests cover how a source is chosen, which records it skips
 * and the messages given when it cannot be opened.
 */
#include "ImportFixture.h"

#include "exchange/import/SourcesTables.h"

#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/loader/LazyLibrary.h"
#include "platform/runtime/RuntimeError.h"

#include <QDataStream>

namespace {

struct Column {
    const char* name;
    char type;
    int length;
    int decimals;
};

// Order matters: column i describes field i of each row in kRows, position i + 1 of the CSV and
// value i of the INSERT used further down. Lengths and decimals go into the dBASE field
// descriptors.
const QList<Column> kColumns = {{"CODE", 'C', 10, 0}, {"LIBELLE", 'C', 30, 0}, {"FAMILLE", 'C', 10, 0},
                                {"TYPE", 'C', 1, 0},  {"FOUR", 'C', 8, 0},     {"BRUT", 'N', 10, 2},
                                {"REMISE", 'N', 6, 2}, {"NET", 'N', 10, 2},    {"PV", 'N', 10, 2}};

// The rows of the three-article file, field by field ("" for a blank).
const QList<QStringList> kRows = {{"art1", "Vis inox", "01.02.", "F", "four1", "100", "10", "90", "0"},
                                  {"art2", "Boulon", "01.03.", "X", "four1", "", "10", "90", ""},
                                  {"art3", "Main d'oeuvre", "", "M", "", "", "", "35", ""}};

// Writes no header line, so the CSV import has to address its fields by number. Nothing is quoted,
// which means a value in kRows must not contain a semicolon.
QByteArray csv()
{
    QByteArray out;
    for (const QStringList& r : kRows)
        out += r.join(';').toLatin1() + "\r\n";
    return out;
}

// A dBASE III table as the format lays it out.
QByteArray dbf(const QList<QStringList>& rows, bool deleteSecond = false)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Starts at 1 for the deletion flag in front of each record. The nine lengths add up to 95,
    // giving records of 96 bytes.
    int recordLength = 1;
    for (const Column& c : kColumns)
        recordLength += c.length;
    // A 32-byte file header, 32 bytes for each field descriptor and one terminator byte: 32 + 32 *
    // 9 + 1 = 321.
    const int headerLength = 32 + 32 * kColumns.size() + 1;
    s << quint8(0x03) << quint8(124) << quint8(1) << quint8(1) << quint32(rows.size()) << quint16(headerLength)
      << quint16(recordLength);
    // The stream has written 12 bytes so far, and 20 zeros complete the 32-byte header. From here
    // on bytes are appended to the array itself, not through the stream.
    out.append(QByteArray(20, '\0'));
    s.device()->seek(out.size());
    for (const Column& c : kColumns) {
        // Starting from zeros leaves the name padded with NULs and the unused descriptor bytes at
        // zero.
        QByteArray d(32, '\0');
        d.replace(0, qstrlen(c.name), c.name);
        d[11] = c.type;
        d[16] = char(c.length);
        d[17] = char(c.decimals);
        out += d;
    }
    out += '\r';
    for (int r = 0; r < rows.size(); ++r) {
        // A deleted record keeps its place and its data and still counts in the header; only this
        // flag byte tells it apart.
        out += deleteSecond && r == 1 ? '*' : ' ';
        for (int i = 0; i < kColumns.size(); ++i) {
            const QByteArray v = rows[r][i].toLatin1();
            // Padding does not shorten a value, so one longer than its column would shift
            // everything after it in the file.
            out += kColumns[i].type == 'N' ? v.rightJustified(kColumns[i].length, ' ')
                                           : v.leftJustified(kColumns[i].length, ' ');
        }
    }
    out += '\x1a';
    return out;
}

// The rows an import writes, as text, to compare two runs.
class SourcesTest : public ImportTest {
protected:
    QStringList written()
    {
        QStringList out;
        // Sorting makes the text independent of insertion order. The supplier query has no ORDER
        // BY, which is enough while the rows name a single supplier. A null and an empty text both
        // print as nothing, so the comparison treats them as equal.
        for (const char* sql :
             {"SELECT Code, Type, Libelle, Famille, PA, Pr, Pv, coef, NumPA, CodeFour FROM ElementArt ORDER BY Code",
              "SELECT CodeElem, NumPA, CodeFour, PAPublic, RemiseFour, PaNet FROM ElementPrixAchat ORDER BY CodeElem",
              "SELECT CodeElem, PAMP FROM ElementStock ORDER BY CodeElem",
              "SELECT Code, Libelle FROM FamilleArticle ORDER BY Code", "SELECT Code, Nom FROM Fournisseur"}) {
            auto rs = base->OpenRecordset(QString::fromLatin1(sql), dao::dbOpenSnapshot);
            for (; !rs->Eof(); rs->MoveNext()) {
                QStringList row;
                for (const QVariant& v : rs->Values())
                    row << v.toString();
                out << row.join('|');
            }
        }
        return out;
    }
    // Without this the next import of the same test would meet the articles left by the previous
    // one, and its result would no longer show what its own source delivered.
    void clear()
    {
        for (const char* t : {"ElementArt", "ElementPrixAchat", "ElementStock", "FamilleArticle", "Fournisseur"})
            base->Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }
    // Runs one import from empty tables back to empty tables and returns what it wrote. With
    // byName the lines refer to column names, as for dBASE and Access; otherwise they use
    // positions counted from 1.
    QStringList import(const QString& path, TypeFichier type, const QString& longEnrg, bool byName,
                       const QString& table = {})
    {
        QList<QPair<int, QString>> lines;
        // Runs parallel to kColumns: entry i is the target of column i. FOUR, at index 4, goes to
        // target 7 and is read as "FOUR" or "5".
        const QList<int> targets = {0, 1, 2, 3, 7, 9, 10, 12, 15};
        for (int i = 0; i < targets.size(); ++i)
            lines.append({targets[i], byName ? QString::fromLatin1(kColumns[i].name) : QString::number(i + 1)});
        const DefinitionImport def = define(1, path, type, longEnrg, lines, QLatin1Char('A'), table);
        EXPECT_EQ(run(def).traites, 3);
        const QStringList rows = written();
        clear();
        return rows;
    }
};

// Libmdb's reader in place of an Access file: the rows of one table.
class FakeAccess : public accessdb::Reader {
public:
    void forEachRow(const QString& table, const std::function<bool(const QVariantMap&)>& row) override
    {
        if (table != QLatin1String("Articles"))
            throw runtime::RuntimeError(3078, QStringLiteral("no table"));
        for (const QStringList& r : kRows) {
            QVariantMap m;
            // Blanks become null values here, as a database would hold them, while the CSV has
            // empty text; both must import alike.
            for (int i = 0; i < kColumns.size(); ++i)
                m.insert(QString::fromLatin1(kColumns[i].name), r[i].isEmpty() ? QVariant() : QVariant(r[i]));
            // A callback that returns false ends the walk early.
            if (!row(m))
                return;
        }
    }
    QStringList tables() override { return {QStringLiteral("MSysObjects"), QStringLiteral("Articles")}; }
};

TEST_F(SourcesTest, DbaseAndAccessImportWhatTheCsvDoes)
{
    const QStringList fromCsv = import(writeFile("a.csv", csv()), TypeFichier::Separe, ";", false);
    // In the order of the queries in written(): three articles, two purchase prices, two stock
    // rows, three families and one supplier.
    ASSERT_EQ(fromCsv.size(), 3 + 2 + 2 + 3 + 1);
    EXPECT_EQ(import(writeFile("ARTICLES.DBF", dbf(kRows)), TypeFichier::DBase, {}, true), fromCsv);

    accessdb::setOpener([](const QString&) { return std::make_unique<FakeAccess>(); });
    const QString mdb = writeFile("tarif.mdb", "not read: the opener stands in");
    EXPECT_EQ(import(mdb, TypeFichier::Access, {}, true, "Articles"), fromCsv);
    // The pick list of tables leaves the system tables out.
    EXPECT_EQ(tablesAccess(mdb), QStringList{"Articles"});
    // The fake ignores the path it is given, so while installed it would go on listing Articles
    // for this file.
    accessdb::setOpener(nullptr);
    // A file no reader opens lists nothing.
    EXPECT_EQ(tablesAccess(mdb), QStringList{});

    // A database of our own engine under an Access name.
    const QString own = dir.filePath("export.mdb");
    {
        // The inner block closes and releases the database before the file is opened again as an
        // import source.
        auto db = dao::CreateDatabase(own);
        db->Execute("CREATE TABLE Articles (CODE TEXT(10), LIBELLE TEXT(30), FAMILLE TEXT(10), TYPE TEXT(1), "
                    "FOUR TEXT(8), BRUT DOUBLE, REMISE DOUBLE, NET DOUBLE, PV DOUBLE)");
        for (const QStringList& r : kRows) {
            QStringList values;
            // Blank numbers are written as Null, the others unquoted. Text is quoted with its
            // apostrophes doubled: Main d'oeuvre becomes 'Main d''oeuvre'.
            for (int i = 0; i < r.size(); ++i)
                values << (kColumns[i].type == 'N' ? (r[i].isEmpty() ? "Null" : r[i]) : "'" + QString(r[i]).replace("'", "''") + "'");
            db->Execute("INSERT INTO Articles VALUES (" + values.join(',') + ")");
        }
        db->Close();
    }
    EXPECT_EQ(tablesAccess(own), QStringList{"Articles"});
    EXPECT_EQ(import(own, TypeFichier::Access, {}, true, "Articles"), fromCsv);
}

TEST_F(SourcesTest, AnAccessFileWithoutItsReaderNamesTheMissingComponent)
{
    const QString mdb = writeFile("tarif.mdb", QByteArray(4096, 'x'));
    // Returns the error text, or an empty string when opening succeeds, so a missing exception
    // fails the comparison.
    const auto openingMessage = [&] {
        try {
            ouvreAccess(mdb, QStringLiteral("Articles"));
        } catch (const runtime::RuntimeError& e) {
            return e.description();
        }
        return QString();
    };
    EXPECT_EQ(openingMessage(), QStringLiteral("!#Impossible d'ouvrir cette base de données !"));
    // Static because its address is handed over to the reader code; the override is taken back as
    // soon as the message has been captured.
    static auto absent = platformloader::LazyLibrary::system("libvelmarot-absent-mdb.so.3");
    accessdb::setLibraryForTests(&absent);
    const QString missing = openingMessage();
    accessdb::setLibraryForTests(nullptr);
    EXPECT_TRUE(missing.startsWith(QStringLiteral("!#"))) << missing.toStdString();
    EXPECT_TRUE(missing.contains(QStringLiteral("libvelmarot-absent-mdb.so.3"))) << missing.toStdString();
}

TEST_F(SourcesTest, DeletedDbaseRecordsAreSkipped)
{
    // Flags art2, leaving two of three records to read. The list of fields comes from the header
    // and stays complete.
    const QString path = writeFile("ARTICLES.DBF", dbf(kRows, true));
    auto source = ouvreDBase(path, false);
    int n = 0;
    while (source->suivante())
        ++n;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(source->champs().size(), kColumns.size());
}

TEST_F(SourcesTest, SourcesThatCannotBeOpened)
{
    auto message = [](const std::function<void()>& open) {
        try {
            open();
        } catch (const runtime::RuntimeError& e) {
            return e.description();
        }
        return QString();
    };
    const QString notDbase = writeFile("BAD.DBF", "plain text, not a table");
    EXPECT_EQ(message([&] { ouvreDBase(notDbase, false); }), QStringLiteral("!#Impossible d'ouvrir ce fichier !"));
    const QString own = dir.filePath("own.mdb");
    // A valid but empty database, so the next three errors concern the table name and not the
    // file.
    dao::CreateDatabase(own)->Close();
    EXPECT_EQ(message([&] { ouvreAccess(own, "Absente"); }), QStringLiteral("!#Table inexistante."));
    EXPECT_EQ(message([&] { ouvreAccess(own, "MSysObjects"); }),
              QStringLiteral("!#Une table système ne peut pas être importer !"));
    EXPECT_EQ(message([&] { ouvreAccess(own, ""); }), QStringLiteral("!#La saisie de ce champ est obligatoire !"));
    OuvertureSource missing;
    missing.chemin = dir.filePath("absent.txt");
    EXPECT_EQ(message([&] { ouvreSource(missing); }), QStringLiteral("!#Fichier non trouvé !"));
    // The extension is matched whatever its case, and a path without one falls back to fixed
    // width.
    EXPECT_EQ(typeSelonExtension("x/Tarif.Dbf"), TypeFichier::DBase);
    EXPECT_EQ(typeSelonExtension("x/Tarif.MDB"), TypeFichier::Access);
    EXPECT_EQ(typeSelonExtension("x/Tarif"), TypeFichier::Fixe);
}

} // namespace
