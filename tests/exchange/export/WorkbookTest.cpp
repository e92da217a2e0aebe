/*
 * Exports a table to a workbook and reads the saved file back with openpyxl in a separate Python
 * process, so the writer is not judged by its own code. The data goes from the query through
 * exportToWorkbook into a Workbook, then to disk with SaveAs, and returns as JSON. The second test
 * needs no company: it swaps in a library that cannot be found and checks the error, then the
 * recovery.
 */
#include "exchange/export/ExportClasseur.h"
#include "exchange/export/LignesExport.h"

#include "platform/excel/Workbook.h"
#include "platform/loader/LazyLibrary.h"
#include "platform/runtime/RuntimeError.h"

#include "support/SchemaCompany.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class WorkbookExportWorkbookTest : public SchemaCompanyTest {
protected:
    WorkbookExportWorkbookTest() : SchemaCompanyTest({"ElementArt"}) {}
};

// The sheet read back by another reader of the format.
QJsonArray sheet(const QString& file)
{
    QProcess p;
    // The script is passed inline and the file becomes sys.argv[1]. Rows are printed as JSON
    // arrays of cell values, which keeps the text "0123" distinct from the number 123.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl,sys,json\n"
                            "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                            "print(json.dumps([list(r) for r in ws.iter_rows(values_only=True)]))"),
             file});
    EXPECT_TRUE(p.waitForFinished(60000));
    // A missing Python or openpyxl also ends up as a failure here; the error output says which
    // trouble it was.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// The name of the workbook's sheet, as the reader shows it on its tab.
QString sheetTitle(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import openpyxl,sys\nprint(openpyxl.load_workbook(sys.argv[1]).active.title)"), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    // Trimming removes the line feed that print adds.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(WorkbookExportWorkbookTest, NamesInRowOneAndValuesFromRowTwoATextOfDigitsStayingText)
{
    add("ElementArt", {{"Code", "0123"}, {"Libelle", "Vis"}, {"Pv", 2.5}});
    const QList<ExportFieldColumn> columns = {{"Code", "Code", 10, 15, ""}, {"Pv", "Pv", 7, 15, ""}};
    excel::Workbook book;
    const qint64 n =
        exportToWorkbook(*base, requeteExport(QStringLiteral("ElementArt"), columns, QString(), QString()), columns, book);
    // The heading is not counted: one record is reported although the sheet read below has two
    // rows.
    EXPECT_EQ(n, 1);
    const QString file = dir.filePath(QStringLiteral("TARIFS.xlsx"));
    // The reader opens the file by its path, so the workbook must be saved first.
    book.SaveAs(file);
    const QJsonArray rows = sheet(file);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"Code", "Pv"}));
    EXPECT_EQ(rows[1].toArray()[0], QJsonValue(QStringLiteral("0123")));
    EXPECT_EQ(rows[1].toArray()[1].toDouble(), 2.5);
    // A French spreadsheet names its first sheet so.
    EXPECT_EQ(sheetTitle(file), QStringLiteral("Feuil1"));
}

TEST(WorkbookLibraryTest, WithoutLibxlsxwriterNoWorkbookIsMadeAndTheErrorNamesIt)
{
    // Static storage keeps the address passed below valid until the program ends, even if the test
    // is left early.
    static auto absent = platformloader::LazyLibrary::system("libvelmarot-absent-xlsxwriter.so.4");
    excel::setLibraryForTests(&absent);
    excel::Application application;
    try {
        application.AddWorkbook();
        ADD_FAILURE() << "a workbook was made";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 429);
        EXPECT_TRUE(e.description().contains(QStringLiteral("libvelmarot-absent-xlsxwriter.so.4")))
            << e.description().toStdString();
    }
    // A failed creation must not leave a half-made workbook as the active one.
    EXPECT_EQ(application.ActiveWorkbook(), nullptr);
    // The null pointer brings the usual library back. Without it, later tests in the same process
    // would still meet the absent one. The same Application then succeeds, so the earlier failure
    // is not remembered.
    excel::setLibraryForTests(nullptr);
    EXPECT_TRUE(application.AddWorkbook().isOpen());
}

} // namespace
