/*
 * Exports a list of four customers to files, database tables and the clipboard, then reads the
 * results back, mostly with tools outside the program. The fixture shows a real list window, and
 * the tests start an export from its pop-up menu or by calling ExporteListe. Files and Names
 * answer the dialogs and MessageRecorder takes the messages; they have to exist before the export
 * starts, because the questions come during that call. The company database, the list exporter and
 * the settings path are shared by the whole process, so they are put back after use.
 */
#include "QtPrinters.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "dialogs/input/InputRequest.h"
#include "lists/export/ExporteListe.h"
#include "lists/exporting/ExportWriters.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Engine.h"
#include "support/ListDatabase.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace lists;

namespace {

// Files are read back by readers that are not ours: Python's csv module
// and openpyxl.
QJsonArray readBack(const char* script, const QString& file)
{
    // With -c, the file arrives in the script as sys.argv[1]. The script must print one JSON
    // array: output that doesn't parse gives an empty array, which the size checks of the callers
    // then catch.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QJsonArray readCsv(const QString& file)
{
    // The empty newline argument hands the line ends to the csv module untouched, and its default
    // quoting turns doubled quotes back into single ones.
    return readBack("import csv,sys,json\n"
                    "print(json.dumps(list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), delimiter=';'))))",
                    file);
}

QJsonArray readWorkbook(const QString& file)
{
    // Empty cells come back as None, hence as JSON null, which is how the blank second row is
    // recognised.
    return readBack("import openpyxl,sys,json\n"
                    "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                    "print(json.dumps([list(r) for r in ws.iter_rows(values_only=True)]))",
                    file);
}

QJsonArray row(std::initializer_list<QJsonValue> values)
{
    return QJsonArray(values);
}

// Sends keys to the pop-up menu once it runs its own loop.
void typeInPopup(const QList<int>& keys)
{
    // The keys are captured by value because the timer fires after this function has returned.
    QTimer::singleShot(0, [keys] {
        for (int key : keys) {
            // Looked up again for each key, since a key may open a submenu that becomes the active
            // pop-up.
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, Qt::Key(key));
        }
    });
}

// Answers the input dialog with the names given, one per question, and
// keeps the questions.
class Names {
public:
    // The responder captures this, so the object must stay where it was built for as long as it
    // answers.
    explicit Names(QStringList answers)
        : scope_([this, answers](const InputRequest& r) {
              asked << r.label;
              // The question is already counted, so the first one reads answer 0. Past the last
              // answer value() gives a null string, which is sent as a refusal; an empty but
              // non-null answer would still be accepted.
              const QString text = answers.value(asked.size() - 1);
              return InputRequest::Answer{!text.isNull(), text, false};
          })
    {
    }
    QStringList asked;

private:
    // Declared after asked, so the responder is removed before the list it fills is destroyed.
    modal::ScopedResponder<InputRequest> scope_;
};

// Answers the save-file request with the files given, one per request,
// and keeps the requests.
class Files {
public:
    explicit Files(QStringList answers)
        : scope_([this, answers](const OpenFileRequest& r) {
              asked << r;
              // A request beyond the answers given gets an empty name.
              return answers.value(asked.size() - 1);
          })
    {
    }
    QList<OpenFileRequest> asked;

private:
    // Declared last for the same reason as in Names.
    modal::ScopedResponder<OpenFileRequest> scope_;
};

// What the export says once it has written the file.
bool toldWritten(const QStringList& texts, const QString& file)
{
    // Exactly one message is required, so a caller that expects an earlier one must take it off
    // first, as with mid(1).
    return texts.size() == 1 && texts[0].contains(QDir::toNativeSeparators(file)) && texts[0].contains("a été généré");
}

// The sqlite3 library itself, not our database layer.
struct Sqlite {
    // Opened read-only, so a missing file is not created by the check itself.
    explicit Sqlite(const QString& file) { sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr); }
    ~Sqlite() { sqlite3_close(db); }
    QStringList column(const QString& sql) const
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        // The error becomes the only row returned, so a failed comparison prints what SQLite said.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db))};
        // Only the first column of the result is read.
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    sqlite3* db = nullptr;
};

// Client(Code key, Nom, Solde currency), four rows; the list shows them
// by code.
class ListExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db->BeginTrans();
        // The first name holds both quotes and a semicolon, the characters a delimited file has to
        // protect.
        const char* names[] = {"Dupont \"Le Grand\"; fils", "Martin", "Bernard", "Petit"};
        // The balances are multiples of 1234.5: 1234.5, 2469, 3703.5 and 4938. The tests rely on
        // these values.
        for (int i = 0; i < 4; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde) VALUES ('C%1', '%2', %3)")
                            .arg(i + 1)
                            .arg(QString::fromUtf8(names[i]))
                            .arg(1234.5 * (i + 1)));
        db->CommitTrans();
        // The rows are committed and the company database is set before the list is initialised on
        // them.
        setCompanyDatabase(db);
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");
        // Not closing-only, so the pop-up menu offers its exports.
        def.boutons = QStringLiteral("0,&Fermer,Ech,27,2;;1,&Valider,Ent,13,1");
        list = new frmZUVListe;
        list->Init(def, QStringLiteral("frmTest"));
        list->resize(700, 400);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        // The window reaches the export through this static pointer, which outlives the test, so
        // TearDown clears it.
        frmZUVListe::listExporter = ExporteListe;
    }
    void TearDown() override
    {
        frmZUVListe::listExporter = nullptr;
        // The window goes before the database is withdrawn. If it has already been destroyed the
        // QPointer is null, and deleting null does nothing.
        delete list.data();
        setCompanyDatabase(nullptr);
    }
    QString path(const char* name) const { return file.dir.filePath(QString::fromUtf8(name)); }
    // The list's own pop-up menu, its export entry, then the key of the kind.
    void exportFromMenu(int key)
    {
        // The keys are queued first, because the menu opened by the next call runs its own loop
        // and waits for them.
        typeInPopup({Qt::Key_X, key});
        list->AffPopupMenu(0, list->page()->mapToGlobal(QPoint(20, 60)));
    }

    ListDatabase file{QStringLiteral("Client"),
                      {{QStringLiteral("Code"), dao::dbText, 8},
                       {QStringLiteral("Nom"), dao::dbText, 30},
                       {QStringLiteral("Solde"), dao::dbCurrency}}};
    // A reference into file, which therefore has to be declared before it.
    std::shared_ptr<dao::Database>& db = file.db;
    QPointer<frmZUVListe> list;
};

TEST_F(ListExportTest, DelimitedFileReadsBackWholeAndTheListKeepsItsPlace)
{
    // Positions count from 0, so 2 is the third customer, C3, checked again at the end.
    list->Positionne(2, PositAbsolute);
    const QString name = path("clients.csv");
    Files files({name});
    MessageRecorder messages;
    exportFromMenu(Qt::Key_D);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_TRUE(files.asked[0].newFileAllowed);
    EXPECT_TRUE(toldWritten(messages.texts, name)) << messages.texts.join('|').toStdString();
    const QJsonArray rows = readCsv(name);
    ASSERT_EQ(rows.size(), 4);
    // A currency is exported as formatted text here, 1234.5 becoming "1 234,50", whereas the
    // workbooks keep a number.
    EXPECT_EQ(rows[0], row({"C1", "Dupont \"Le Grand\"; fils", "1 234,50"}));
    EXPECT_EQ(rows[3], row({"C4", "Petit", "4 938,00"}));
    QFile raw(name);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The csv reader hides the quotes and the line ends, so they are checked on the raw bytes.
    EXPECT_TRUE(raw.readAll().endsWith("\"Petit\";\"4 938,00\"\r\n"));
    // All four records went into the file, yet the list still stands on the one chosen before.
    EXPECT_EQ(list->GetID().toString(), QStringLiteral("C3"));
}

TEST_F(ListExportTest, AnExistingFileAnsweredNonIsKeptAndABadNameIsAskedAgain)
{
    const QString kept = path("kept.txt");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        Files files({kept});
        MessageRecorder no(2);
        ExporteListe(list, ExportFixedWidth);
        // The question is the only message: had the file been written, the export would have told
        // so in a second one.
        ASSERT_EQ(no.texts.size(), 1);
        EXPECT_TRUE(no.texts[0].contains("existe déjà")) << no.texts[0].toStdString();
    }
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");

    const QString fixed = path("fixed.txt");
    // The folder of the first name doesn't exist, so the export refuses it and asks again; the
    // second name goes through.
    Files files({path("no/such/folder/x.txt"), fixed});
    MessageRecorder messages;
    ExporteListe(list, ExportFixedWidth);
    ASSERT_EQ(files.asked.size(), 2);
    EXPECT_EQ(files.asked[1].initialFile, path("no/such/folder/x.txt")) << "the name refused is proposed again";
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Nom de fichier incorrect"));
    EXPECT_TRUE(toldWritten(messages.texts.mid(1), fixed)) << messages.texts.join('|').toStdString();
    QFile out(fixed);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = out.readAll().split('\n');
    // Four records each end with a line feed, so the split gives five pieces, the last one empty.
    // The carriage return stays at the end of each line.
    ASSERT_EQ(lines.size(), 5);
    // Code 8, Nom 30, Solde 16, then the line end.
    EXPECT_EQ(lines[1], QByteArray("C2      Martin                        2 469,00        \r"));
}

TEST_F(ListExportTest, TableOfAnotherDatabaseHoldsTheShownFieldsOnly)
{
    // Width 0 hides Nom, so the exported table should hold Code and Solde only.
    list->engine().columns()[1].width = 0;
    const QString company = path("Autre.mdb");
    {
        // A database with a DefSte table is one the export turns down. The block releases it
        // before the export has to open it.
        auto other = dao::CreateDatabase(company);
        dao::TableDef def = other->CreateTableDef(QStringLiteral("DefSte"));
        def.Fields().Append(def.CreateField(QStringLiteral("Nom"), dao::dbText, 20));
        other->TableDefs().Append(def);
    }
    const QString target = path("cible");   // ".mdb" is added
    QStringList offered = {company, target};
    int dialogs = 0;
    // The lambda holds offered and dialogs by reference, so the second half of the test changes
    // the answers by assigning them and setting the counter back to 0.
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        EXPECT_EQ(r.filter, QStringLiteral("Bases Access|*.MDB|Tous|*.*"));
        return offered.value(dialogs++);
    });
    {
        Names names({QStringLiteral("Soldes")});
        MessageRecorder messages;
        exportFromMenu(Qt::Key_A);
        EXPECT_EQ(dialogs, 2);
        // The refusal of the first database is the only message: the table written into the second
        // one is not announced.
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith("Cette base de données est une base ZUV.")) << messages.texts[0].toStdString();
    }
    {
        Sqlite back(target + QStringLiteral(".mdb"));
        EXPECT_EQ(back.column(QStringLiteral("SELECT name FROM pragma_table_info('Soldes')")), QStringList({"Code", "Solde"}));
        // Ordering by rowid shows that the rows were written in the order of the list, and the
        // ".0" of 2469.0 that Solde is read back as a real number.
        EXPECT_EQ(back.column(QStringLiteral("SELECT Code || '=' || Solde FROM Soldes ORDER BY rowid")),
                  QStringList({"C1=1234.5", "C2=2469.0", "C3=3703.5", "C4=4938.0"}));
    }

    // Again into the same table, answered "Non": its rows stay.
    db->Execute(QStringLiteral("DELETE * FROM Client WHERE Code = 'C4'"));
    // Makes the list read its records again, since C4 was deleted directly in the database.
    list->RegénèreRcs();
    offered = {target + QStringLiteral(".mdb")};
    dialogs = 0;
    Names names({QStringLiteral("Soldes")});
    MessageRecorder no(2);
    ExporteListe(list, ExportTable);
    ASSERT_EQ(no.texts.size(), 1);
    EXPECT_TRUE(no.texts[0].startsWith("Cette table existe déjà.")) << no.texts[0].toStdString();
    // The list now has three rows, so a replaced table would count 3 and an appended one 7; 4
    // means it was left alone.
    EXPECT_EQ(Sqlite(target + QStringLiteral(".mdb")).column(QStringLiteral("SELECT count(*) FROM Soldes")), QStringList{"4"});
}

TEST_F(ListExportTest, WorkbooksHoldTitlesInRowOneAndNumbersFromRowThree)
{
    const QList<ListColumn>& columns = list->engine().columns();
    for (int kind : {ExportSheet, ExportWorkbook}) {
        // Given without an extension: the export adds ".xlsx" to the name.
        const QString name = path(kind == ExportSheet ? "sheet" : "book");
        Files files({name});
        MessageRecorder messages;
        ExporteListe(list, kind);
        ASSERT_EQ(files.asked.size(), 1);
        EXPECT_TRUE(files.asked[0].filter.contains(QStringLiteral("*.xlsx"))) << files.asked[0].filter.toStdString();
        EXPECT_TRUE(toldWritten(messages.texts, name + QStringLiteral(".xlsx"))) << messages.texts.join('|').toStdString();
        const QJsonArray rows = readWorkbook(name + QStringLiteral(".xlsx"));
        // One row of titles, one blank row and four records.
        ASSERT_EQ(rows.size(), 6) << kind;
        EXPECT_EQ(rows[0], row({columns[0].title, columns[1].title, columns[2].title}));
        EXPECT_EQ(rows[1], row({QJsonValue(), QJsonValue(), QJsonValue()}));
        EXPECT_EQ(rows[2], row({"C1", "Dupont \"Le Grand\"; fils", 1234.5}));
        // A balance written as its formatted text would come back as a JSON string and fail here.
        EXPECT_TRUE(rows[5].toArray()[2].isDouble());
        EXPECT_EQ(rows[5].toArray()[2].toDouble(), 4938.0);
    }
}

// A workbook once written where the user chose, the next export proposes
// that folder, and a bare name is written there, never into the program's
// working folder.
TEST_F(ListExportTest, TheNextExportIsProposedInTheFolderLastUsedAndABareNameGoesThere)
{
    // Keeps the folder last used in a settings file of the test's own folder.
    setSharedSettingsPath(path("Pradel.ini"));
    {
        Files files({path("soldes")});
        MessageRecorder messages;
        ExporteListe(list, ExportSheet);
        EXPECT_TRUE(toldWritten(messages.texts, path("soldes.xlsx"))) << messages.texts.join('|').toStdString();
    }
    Files files({QStringLiteral("codes.txt")});
    MessageRecorder messages;
    ExporteListe(list, ExportDelimited);
    // Put back before the first ASSERT, which would leave the function and skip anything placed
    // after it.
    setSharedSettingsPath(QString());
    ASSERT_EQ(files.asked.size(), 1);
    // The name "x" serves only to get the test's folder in the same absolute form.
    EXPECT_EQ(QFileInfo(files.asked[0].initialFile).absolutePath(), QFileInfo(path("x")).absolutePath());
    EXPECT_TRUE(QFile::exists(path("codes.txt")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("codes.txt"))));
    EXPECT_TRUE(toldWritten(messages.texts, path("codes.txt"))) << messages.texts.join('|').toStdString();
}

TEST_F(ListExportTest, ClipboardTakesTabbedLinesUpToItsLimit)
{
    MessageRecorder messages;
    ExporteListe(list, ExportClipboard);
    const QString text = QGuiApplication::clipboard()->text();
    // A copy that fits whole is made without a message.
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(text.startsWith("C1\tDupont \"Le Grand\"; fils\t1 234,50\r\nC2\tMartin\t")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), 4);

    // Lines of about 50 characters: the one that passes 60000 is the last.
    db->BeginTrans();
    // A line such as X0000, thirty n and 1,00 takes 5 + 1 + 30 + 1 + 4 + 2 = 43 characters, so
    // 1500 of them make 64500 and pass the limit.
    for (int i = 0; i < 1500; ++i)
        db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde) VALUES ('X%1', '%2', 1)").arg(i, 4, 10, QLatin1Char('0')).arg(QString(30, 'n')));
    db->CommitTrans();
    list->RegénèreRcs();
    ExporteListe(list, ExportClipboard);
    EXPECT_EQ(messages.texts, QStringList{"La totalité des données n'ont pu être copiées dans le Presse-papiers."});
    const QString cut = QGuiApplication::clipboard()->text();
    // The line that crosses the limit is kept whole, so the text goes over by one line at most: 43
    // characters, under the 60 allowed.
    EXPECT_GT(cut.size(), kClipboardLimit);
    EXPECT_LT(cut.size(), kClipboardLimit + 60);
    EXPECT_TRUE(cut.endsWith("\r\n"));
}

} // namespace
