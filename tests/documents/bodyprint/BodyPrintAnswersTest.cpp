/*
 * Lays out an estimate with the print engine and checks which lines are noted as page starts. The
 * fixture feeds the engine from text files through engineServices(), so layouts and edition types
 * need no stored records. A test fills the estimate, builds a BodyPrintAnswers on the shared
 * pagination, and paginate() runs a silent edition that questions it. The answers object writes
 * the page starts into the pagination as the edition goes on.
 */
#include "documents/bodyprint/BodyPrintAnswers.h"

#include "core/settings/DocumentSettings.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutText.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QDate>
#include <QFile>

using namespace printing;
using body::BodyPrintAnswers;
using body::Pagination;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty text, so a wrong path shows up later, in the
    // parsing.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An estimate of plain supply lines laid out without output on the estimate
// layout delivered with the program, on the printer-less page: its header
// block (300) and its page foot (30) leave room for 63 lines of 20 a page.
class BodyPrintAnswersTest : public SchemaCompanyTest {
protected:
    static constexpr int kLinesPerPage = 63;

    BodyPrintAnswersTest()
        : SchemaCompanyTest({QStringLiteral("DefSte"), QStringLiteral("Devis"), QStringLiteral("DevisLigne"),
                             QStringLiteral("DevisPoste")})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The document settings are global: they are kept here, replaced by the defaults so that
        // page sizes do not depend on earlier tests, and put back in TearDown.
        saved = documentSettings();
        documentSettings() = DocumentSettings();
        add(QStringLiteral("DefSte"), {{"RS", "Bâtiments Martin"}});
        QStringList faults;
        headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        EngineServices& s = engineServices();
        s.language = &language;
        // The layout number is ignored: type "DEVIS" reads "DEVIS-1.txt" whatever number is asked
        // for.
        s.loadLayout = [](const QString& type, int) {
            QStringList layoutFaults;
            const QString folder = QStringLiteral(PRINT_DATA "standard/");
            return std::optional<Layout>(
                parseLayoutText(readText(folder + type + QStringLiteral("-1.txt")), folder, layoutFaults));
        };
        // Looks the type up among the parsed headings; an unknown code gives an empty optional.
        s.loadEditionType = [this](const QString& type) {
            for (const SourceType& t : headings.types)
                if (t.code == type)
                    return std::optional<EditionType>(t.record);
            return std::optional<EditionType>();
        };
    }
    void TearDown() override
    {
        // The services point to the fixture's language and headings, so they are reset before
        // those members go.
        engineServices() = EngineServices();
        documentSettings() = saved;
        SchemaCompanyTest::TearDown();
    }
    // Lines numbered from 1, each with NumBuf 1000 + its number.
    void estimate(int count)
    {
        add(QStringLiteral("Devis"), {{"Code", "D0001"}, {"Date", QDate(2026, 3, 2)}, {"Nom", "Dupont SARL"}});
        for (int n = 1; n <= count; ++n)
            add(QStringLiteral("DevisLigne"), {{"Code", "D0001"}, {"NumLig", n}, {"NumBuf", 1000 + n}, {"Type", "F"},
                                               {"Libelle", QStringLiteral("Fourniture %1").arg(n)}, {"Qte", 1},
                                               {"PvNet", 10.0}});
    }
    void paginate(BodyPrintAnswers& answers)
    {
        DescriptionEdition edition;
        edition.TypeEdition = QStringLiteral("DEVIS");
        edition.NumParam = 1;
        // Silent output runs the whole layout without a printer or a preview, which is enough to
        // find the page breaks.
        edition.Sortie = QLatin1Char(kOutputSilent);
        edition.Feuille = &answers;
        LanceEdition(edition);
    }

    HeadingsSource headings;
    DocumentSettings saved;
    language::LayoutLanguage language;
    Pagination pagination;
    MessageRecorder messages;
};

TEST_F(BodyPrintAnswersTest, ASilentEditionNotesTheNumBufOfEachLineThatStartsAPage)
{
    estimate(2 * kLinesPerPage + 9);
    pagination.append(7); // what an earlier edition left
    BodyPrintAnswers answers(base, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), false, pagination);
    // Replaces the keyboard check, so that the edition cannot be stopped by a real key.
    answers.escapePressed = [] { return false; };
    paginate(answers);

    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pagination.text(), QStringLiteral(" %1 %2 ").arg(1000 + kLinesPerPage + 1).arg(1000 + 2 * kLinesPerPage + 1));
    EXPECT_FALSE(answers.interrupted());
}

TEST_F(BodyPrintAnswersTest, AOnePageDocumentHasAPaginationWithoutPageStarts)
{
    estimate(3);
    BodyPrintAnswers answers(base, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), false, pagination);
    answers.escapePressed = [] { return false; };
    paginate(answers);
    // The last page's end, after the lines, starts nothing.
    EXPECT_EQ(pagination.text(), QString());
    EXPECT_EQ(pagination.pageCount(), 1);
}

TEST_F(BodyPrintAnswersTest, EscStopsTheEditionAndLeavesNoPagination)
{
    estimate(2 * kLinesPerPage + 9);
    BodyPrintAnswers answers(base, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), false, pagination);
    // Pressed once page 2 has begun.
    answers.escapePressed = [&] { return pagination.pageCount() >= 2; };
    paginate(answers);

    EXPECT_TRUE(answers.interrupted());
    EXPECT_TRUE(ImpressionArretee());
    EXPECT_EQ(pagination.text(), QString());
}

TEST_F(BodyPrintAnswersTest, TheCurrentCodeAndTheEndOfTheLines)
{
    // An empty document code is answered with "_VIDE" and not with an empty string.
    BodyPrintAnswers none(base, QStringLiteral("FACCLI"), QString(), false, pagination);
    none.escapePressed = [] { return false; };
    EXPECT_EQ(none.FROMZUVIMPR(kCallValue, {QStringLiteral("CODECOURANT")}).toString(), QStringLiteral("_VIDE"));
    BodyPrintAnswers answers(base, QStringLiteral("DEVCLI"), QStringLiteral("D0001"), false, pagination);
    answers.escapePressed = [] { return false; };
    // The question is recognised in small letters and with blanks around it.
    EXPECT_EQ(answers.FROMZUVIMPR(kCallValue, {QStringLiteral(" codecourant ")}).toString(), QStringLiteral("D0001"));
    // Asked before any line has been read, the end of the lines is already true.
    EXPECT_TRUE(answers.FROMZUVIMPR(kCallValue, {QStringLiteral("FINLIGNES")}).toBool());
}

} // namespace
