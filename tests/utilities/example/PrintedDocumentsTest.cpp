#include "ExampleFixture.h"

#include "documents/printvalues/DocumentPrintAnswers.h"
#include "support/DeliveredLayoutsPdf.h"
#include "support/PrintedBody.h"

#include <memory>

using namespace printing;

namespace {

// The example company's documents printed on the delivered layouts, read
// back as their customer reads them.
class PrintedExampleDocuments : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        delivered = std::make_unique<DeliveredLayoutsPdf>(dir.filePath(QStringLiteral("document.pdf")));
    }
    void TearDown() override
    {
        delivered.reset();
        ExampleTest::TearDown();
    }

    QString print(const QString& type, const QString& kind, const QString& code)
    {
        const QString table = kind == QLatin1String("DEVCLI") ? QStringLiteral("Devis") : QStringLiteral("Facture");
        auto header = rows(QStringLiteral("SELECT CalculEuro FROM ") + table + QStringLiteral(" WHERE Code = '") + code
                           + QLatin1Char('\''));
        EXPECT_FALSE(header->Eof()) << code.toStdString();
        DocumentPrintAnswers answers(base, kind, code, !header->Eof() && header->Fields(0).Value().toBool());
        return delivered->print(type, &answers);
    }
    // Where the body ends: the first footer line, else the VAT table.
    QStringList stops(const QString& table, const QString& code)
    {
        QStringList s{QStringLiteral("Base HT")};
        auto postes = rows(QStringLiteral("SELECT Libelle FROM ") + table + QStringLiteral("Poste WHERE Code = '") + code
                           + QStringLiteral("' ORDER BY NumLig"));
        for (; !postes->Eof(); postes->MoveNext())
            s << text(*postes, "Libelle").trimmed();
        return s;
    }

    std::unique_ptr<DeliveredLayoutsPdf> delivered;
};

} // namespace

// The extension estimate (works, sub-sections, an option, a footer discount)
// and the shower-room invoice made from an estimate with an option.
TEST_F(PrintedExampleDocuments, TheAmountColumnAddsUpToTheTotalBeforeFooterLines)
{
    const struct {
        const char* type;
        const char* kind;
        const char* table;
        const char* code;
    } cases[] = {{"DEVIS", "DEVCLI", "Devis", "DV26002"}, {"FACTURE", "FACCLI", "Facture", "FA26004"}};
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const QString code = QString::fromLatin1(c.code);
        // The first line of the condition whose designation no other line of
        // the document has.
        const auto uniqueLine = [&](const QString& condition) -> std::pair<int, QString> {
            auto rs = rows(QStringLiteral("SELECT NumLig, Libelle FROM ") + table + QStringLiteral("Ligne WHERE Code = '")
                           + code + QStringLiteral("' AND ") + condition + QStringLiteral(" ORDER BY NumLig"));
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString libelle = text(*rs, "Libelle");
                auto same = rows(QStringLiteral("SELECT Count(*) FROM ") + table + QStringLiteral("Ligne WHERE Code = '")
                                 + code + QStringLiteral("' AND Libelle = '") + QString(libelle).replace(QLatin1Char('\''), QStringLiteral("''"))
                                 + QLatin1Char('\''));
                if (same->Fields(0).Value().toInt() == 1)
                    return {static_cast<int>(num(*rs, "NumLig")), libelle.section(QLatin1Char('\n'), 0, 0).trimmed().left(30)};
            }
            return {0, QString()};
        };
        // One component the customer must not see, one they must.
        const auto [cacheeLigne, cachee] = uniqueLine(QStringLiteral("NivOuv = 1 AND Type <> 'O'"));
        ASSERT_GT(cacheeLigne, 0) << c.code;
        base->Execute(QStringLiteral("UPDATE ") + table + QStringLiteral("Ligne SET NonEdit = True WHERE Code = '") + code
                      + QStringLiteral("' AND NumLig = ") + QString::number(cacheeLigne));
        const auto [visibleLigne, component] = uniqueLine(QStringLiteral("NivOuv = 1 AND Type = 'F' AND NonEdit = False"));
        ASSERT_GT(visibleLigne, 0) << c.code;

        const QString printed = print(QString::fromLatin1(c.type), QString::fromLatin1(c.kind), code);
        ASSERT_TRUE(printed.contains(code)) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Hors Tranche"))) << c.code;
        EXPECT_FALSE(printed.contains(cachee)) << c.code << ": " << cachee.toStdString();

        const QStringList body = printedBodyRows(printed, stops(table, code));
        const QStringList componentRows = body.filter(component);
        ASSERT_FALSE(componentRows.isEmpty()) << component.toStdString() << "\n" << printed.toStdString();
        EXPECT_FALSE(rowAmount(componentRows[0])) << componentRows[0].toStdString();

        auto total = rows(QStringLiteral("SELECT TotalHT FROM ") + table + QStringLiteral(" WHERE Code = '") + code
                          + QLatin1Char('\''));
        EXPECT_NEAR(lineAmountsSum(body), num(*total, "TotalHT"), 0.005)
            << c.code << "\n" << body.join(QLatin1Char('\n')).toStdString();
    }
}
