/*
 * Runs editions through a PrinterOutput that prints to a file, with the file dialog answered by a
 * scripted responder, then looks at the folder and at the messages shown. A test sets `answer`,
 * calls print() and compares what is on disk; `proposed` keeps the names the dialog was opened
 * with. SetUp registers the output under kOutputPrinter before the engine runs. The settings file
 * lives in the same temporary folder, so the folder remembered between two prints stays inside one
 * test.
 */
#include "DrawingFixture.h"
#include "core/messages/OpenFileRequest.h"
#include "platform/print/PrintSupport.h"
#include "platform/print/QtPrinter.h"
#include "printing/drawing/PdfFile.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/printers/PrinterSettings.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

// Editions to the PDF printer: the file asked, then written whole or not
// at all.
class PdfFilePrinterFileTest : public ::testing::Test {
protected:
    // The settings path is set before anything prints, so the remembered folder is stored in this
    // test's own win.ini. The title and the customer's name give the proposed file name that the
    // first edition test expects.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setWindowsSettingsPath(dir.filePath(QStringLiteral("win.ini")));
        output.toFile = [] { return true; };
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &output);
        t.layout.blocks << block(QStringLiteral("Entete"), 100);
        t.layout.items << text(QStringLiteral("DEVIS"), edges(40, 40, 400, 70));
        t.edition.Titre = QStringLiteral("Devis 'DV26013'");
        t.edition.NomTiers = QStringLiteral("Martin Pierre");
    }
    void TearDown() override { setWindowsSettingsPath(QString()); }

    // `more` runs after the header block and inside the same edition, so a test can interrupt a
    // print that has already drawn something.
    void print(std::function<void(PrintEngine&)> more = nullptr)
    {
        t.run([more](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Entete"));
            if (more)
                more(e);
        });
    }
    // Hidden files are listed too, so a temporary file left under a dotted name would make a
    // comparison fail.
    QStringList filesIn(const QString& folder) const
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // The settings file and its lock are not the edition's.
        files.removeIf([](const QString& f) { return f.startsWith(QStringLiteral("win.ini")); });
        return files;
    }

    QTemporaryDir dir;
    // What the dialog returns. Left untouched it is a null string, which stands for a cancelled
    // dialog.
    QString answer;
    // One entry per request, so its size also tells how many times a file was asked.
    QStringList proposed;
    // Declared after `answer` and `proposed`, which its lambda uses: members are destroyed in
    // reverse order, so the responder goes first.
    modal::ScopedResponder<OpenFileRequest> files{[this](const OpenFileRequest& r) {
        proposed << r.initialFile;
        return answer;
    }};
    DrawingTest t;
    // No output file name is set here: the path comes from the dialog's answer.
    PrinterOutput output{[] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageSize(QPageSize(QPageSize::A4));
        return platformprint::wrap(std::move(p));
    }};
};

} // namespace

TEST(PdfFileNameTest, TheDocumentNamesItsFile)
{
    // The quotes round a document number go, but the apostrophe inside "L'Atelier du Bois" stays,
    // so dropping each ' would fail the last case. A customer's name made of nothing but forbidden
    // characters counts as empty, and its " - " goes with it.
    const struct {
        const char* titre;
        const char* tiers;
        const char* file;
    } cases[] = {
        {"Devis 'DV26013'", "Martin Pierre", "Devis DV26013 - Martin Pierre.pdf"},
        {"Facture 'FA0042'", "", "Facture FA0042.pdf"},
        {"", "SARL Dupont", "SARL Dupont.pdf"},
        {"", "", "Edition.pdf"},
        // Nothing a file name cannot hold.
        {"Devis 'A/B:C'", "Martin \"Pierre\" <fils>", "Devis ABC - Martin Pierre fils.pdf"},
        {"Journal des ventes", "?*|\\", "Journal des ventes.pdf"},
        {"Facture 'FA0043'", "L'Atelier du Bois", "Facture FA0043 - L'Atelier du Bois.pdf"},
    };
    for (const auto& c : cases) {
        DescriptionEdition e;
        e.Titre = QString::fromUtf8(c.titre);
        e.NomTiers = QString::fromUtf8(c.tiers);
        EXPECT_EQ(pdfFileName(e), QString::fromUtf8(c.file)) << c.titre << " / " << c.tiers;
    }
}

TEST_F(PdfFilePrinterFileTest, TheChosenFileHoldsTheWholeEditionAndTheFolderIsKept)
{
    MessageRecorder messages;
    answer = dir.filePath(QStringLiteral("sortie/mon devis"));
    // The folder has to exist before printing; an absent one is refused, as a later test checks.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sortie")));
    print();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
    // Stops the test here if no file was asked, since the next check reads proposed[0].
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_TRUE(proposed[0].endsWith(QStringLiteral("/Devis DV26013 - Martin Pierre.pdf")));
    // No extension given: ".pdf" is added; nothing else is left beside it.
    EXPECT_EQ(filesIn(dir.filePath(QStringLiteral("sortie"))), QStringList{QStringLiteral("mon devis.pdf")});
    QFile f(dir.filePath(QStringLiteral("sortie/mon devis.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes.
    EXPECT_TRUE(f.read(5) == "%PDF-");

    // `answer` is unchanged, so the same file is chosen again. The proposal is recorded before the
    // answer is returned, so the check on the starting folder does not depend on how this second
    // print ends.
    print();
    EXPECT_EQ(QFileInfo(proposed[1]).absolutePath(), QFileInfo(dir.filePath(QStringLiteral("sortie"))).absoluteFilePath());
}

// The scopes build on one another: an empty folder, then an older file that survives a refusal and
// a stopped print, then its replacement. The number given to MessageRecorder is the reply to the
// question: 2 keeps the file, 1 accepts the replacement.
TEST_F(PdfFilePrinterFileTest, CancelledRefusedOrStoppedEditionsLeaveTheFolderAsItWas)
{
    const QString target = dir.filePath(QStringLiteral("devis.pdf"));
    {
        // Cancelled: no error.
        MessageRecorder messages;
        // `answer` is still null at this point; the target is set further down.
        print();
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_EQ(filesIn(dir.path()), QStringList());
    }
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("ancien");
    older.close();
    answer = target;
    {
        // The older file is kept unless its replacement is confirmed.
        MessageRecorder messages(2);
        print();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("existe déjà"))) << messages.texts[0].toStdString();
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("ancien"));
        older.close();
    }
    {
        // Stopped midway: the older file stays whole and no part is left.
        MessageRecorder messages(1);
        // The replacement is accepted and the header drawn before the stop, so finding "ancien"
        // intact shows that the target is not overwritten while the edition is under way.
        print([](PrintEngine& e) { e.ArreteImpression(); });
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_EQ(older.readAll(), QByteArray("ancien"));
        older.close();
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("devis.pdf")});
    }
    {
        // The same reply without the stop does replace the file, which shows that the previous
        // scope kept it because of the stop.
        MessageRecorder messages(1);
        print();
        ASSERT_TRUE(older.open(QIODevice::ReadOnly));
        EXPECT_TRUE(older.read(5) == "%PDF-");
        older.close();
    }
}

TEST_F(PdfFilePrinterFileTest, AFolderThatCannotBeWrittenIsNamedAndNothingIsPrinted)
{
    MessageRecorder messages;
    // A plain file used as a folder: writing below it fails whatever the user's rights are.
    QFile plain(dir.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& folder : {dir.filePath(QStringLiteral("absent")), plain.fileName()}) {
        // The recorder serves both turns of the loop, so it is emptied for the count of one
        // message to hold in each.
        messages.texts.clear();
        answer = folder + QStringLiteral("/devis.pdf");
        print();
        ASSERT_EQ(messages.texts.size(), 1) << folder.toStdString();
        EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Impossible d'écrire dans le dossier")));
        EXPECT_TRUE(messages.texts[0].contains(folder)) << messages.texts[0].toStdString();
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("fichier")});
}

// Without the print plugin the edition stops before asking a file, and
// says why in French.
TEST_F(PdfFilePrinterFileTest, WithoutThePrintPluginTheEditionSaysWhyAndWritesNothing)
{
    platformprint::usePrintPlugin("absent");
    // Built without a printer factory, unlike the fixture's output, so this one depends on the
    // print plugin.
    PrinterOutput bare;
    bare.toFile = [] { return true; };
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &bare);
    MessageRecorder messages;
    answer = dir.filePath(QStringLiteral("devis.pdf"));
    print();
    // The plugin and the driver are put back before the first ASSERT, which would leave the test
    // at once on failure. `bare` is a local, so the driver table must not keep its address after
    // the test.
    platformprint::usePrintPlugin(nullptr);
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &output);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Initialisation de l'impression impossible")))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("velmarot-absent.so est introuvable")))
        << messages.texts[0].toStdString();
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}
