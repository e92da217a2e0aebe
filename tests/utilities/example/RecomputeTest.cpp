/*
 * These tests price the example company's stored articles, works, estimates and invoices again
 * with the program's own engines and compare the result with what the database holds. Articles are
 * recomputed in memory from their stored inputs. Works have their stored prices set to zero first
 * and are then read back. Documents are rewritten in place, and a text picture of the tables taken
 * before is compared with one taken after. The engines write to the same database the expected
 * figures come from, so these figures must be read before an engine runs.
 */
#include "ExampleFixture.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "library/articles/PrixArticle.h"
#include "library/works/CalculeOuvrage.h"

#include <QMap>

// The stored prices are those the program computes itself: priced again
// through the same engines, nothing moves.
using RecomputeTest = ExampleTest;

TEST_F(RecomputeTest, ArticlePricesFollowTheirChainAndTheirSupplierRows)
{
    const int decPU = decimalSettings().unitPriceDecimals;
    auto rs = rows(QStringLiteral("SELECT * FROM ElementArt"));
    int checked = 0;
    for (; !rs->Eof(); rs->MoveNext(), ++checked) {
        const QString code = rs->Fields(QStringLiteral("Code")).Value().toString();
        SCOPED_TRACE(code.toStdString());
        PrixArticle p;
        p.PA = num(*rs, "PA");
        p.Fg = num(*rs, "Fg");
        p.Ben = num(*rs, "Ben");
        p.CodeTva = int(num(*rs, "CodeTva"));
        // The coefficient must be worked out before the prices. It is not loaded from the row, so
        // the comparison of coef below checks a derived value and not a copy.
        ASSERT_TRUE(CalculeCoefficientArticle(p, false));
        CalculePrixArticle(p, decPU);
        EXPECT_DOUBLE_EQ(p.Pr, num(*rs, "Pr"));
        EXPECT_DOUBLE_EQ(p.coef, num(*rs, "coef"));
        EXPECT_DOUBLE_EQ(p.Pv, num(*rs, "Pv"));
        EXPECT_GT(p.Pv, p.PA);
        // An article with NumPA 0 names no purchase row, so the supplier checks are skipped. The
        // continue still goes through the loop's increment, so the article is counted in checked.
        if (num(*rs, "NumPA") == 0)
            continue;
        auto row = rows(QStringLiteral("SELECT * FROM ElementPrixAchat WHERE CodeElem = '%1' AND NumPA = %2")
                            .arg(code)
                            .arg(num(*rs, "NumPA")));
        ASSERT_FALSE(row->Eof());
        EXPECT_EQ(row->Fields(QStringLiteral("CodeFour")).Value(), rs->Fields(QStringLiteral("CodeFour")).Value());
        EXPECT_DOUBLE_EQ(num(*row, "PaNet"), p.PA);
    }
    // Without this an empty ElementArt would pass, having compared nothing.
    EXPECT_GT(checked, 0);
    // The net purchase price is the public price less the discount in percent, rounded to the unit
    // price decimals: 80 with a discount of 25 gives 80 * 0.75 = 60.
    auto net = rows(QStringLiteral("SELECT * FROM ElementPrixAchat"));
    for (; !net->Eof(); net->MoveNext())
        EXPECT_DOUBLE_EQ(num(*net, "PaNet"), Arrondit(num(*net, "PAPublic") * (1 - num(*net, "RemiseFour") / 100), decPU));
}

TEST_F(RecomputeTest, WorkPricesAreTheRollUpOfTheirComponents)
{
    struct Prices {
        double PA, Pr, Pv;
    };
    QMap<QString, Prices> stored;
    auto rs = rows(QStringLiteral("SELECT Code, PA, Pr, Pv FROM ElementOuv"));
    for (; !rs->Eof(); rs->MoveNext())
        stored.insert(rs->Fields(0).Value().toString(), {num(*rs, "PA"), num(*rs, "Pr"), num(*rs, "Pv")});
    // The map is keyed by code, so this also fails if two works share one code.
    ASSERT_EQ(stored.size(), 30);
    // With the prices at zero, a work the engine fails to write shows up as 0 instead of passing
    // on its old figures.
    base->Execute(QStringLiteral("UPDATE ElementOuv SET PA = 0, Pr = 0, Pv = 0"));
    for (const QString& code : stored.keys())
        CalculeOuvrage(code);
    rs = rows(QStringLiteral("SELECT Code, PA, Pr, Pv FROM ElementOuv"));
    for (; !rs->Eof(); rs->MoveNext()) {
        // A code missing from the map would be inserted here with zero prices, and the strict
        // comparisons below would then fail.
        const Prices& p = stored[rs->Fields(0).Value().toString()];
        SCOPED_TRACE(rs->Fields(0).Value().toString().toStdString());
        // Pv above Pr above PA means at most one stored price can be zero, so zeros left by the
        // UPDATE cannot pass for a recomputed work.
        EXPECT_GT(p.Pv, p.Pr);
        EXPECT_GT(p.Pr, p.PA);
        EXPECT_DOUBLE_EQ(num(*rs, "PA"), p.PA);
        EXPECT_DOUBLE_EQ(num(*rs, "Pr"), p.Pr);
        EXPECT_DOUBLE_EQ(num(*rs, "Pv"), p.Pv);
    }
}

namespace {

// Every row of the tables a document's computation writes, column by
// column, in a fixed order. The rates of line 0 are left out: the body
// writes that line with its sums only, the update of stored lines gives it
// the rates of its sums, and nothing reads them.
QString content(dao::Database& db, const QStringList& tables)
{
    QStringList lignes;
    for (const QString& table : tables) {
        auto rs = db.OpenRecordset(table, dao::dbOpenTable);
        const bool corps = table.endsWith(QLatin1String("Ligne"));
        for (; !rs->Eof(); rs->MoveNext()) {
            const bool zero = corps && rs->Fields(QStringLiteral("NumLig")).Value().toInt() == 0;
            // The table name leads the row, so equal rows of two tables stay distinct and a
            // difference names its table.
            QStringList values{table};
            for (int i = 0; i < rs->Fields().Count(); ++i) {
                const QString name = rs->Fields(i).Name();
                if (zero && (name == QLatin1String("Fg") || name == QLatin1String("FgF") || name == QLatin1String("Ben")
                             || name == QLatin1String("coef")))
                    continue;
                values << name + QLatin1Char('=') + rs->Fields(i).Value().toString();
            }
            lignes << values.join(QLatin1Char('|'));
        }
    }
    // A recordset opened on a table promises no row order, and rewritten rows may come back
    // elsewhere. Sorting leaves content as the sole difference.
    lignes.sort();
    return lignes.join(QLatin1Char('\n'));
}

} // namespace

// Each estimate and invoice priced again by the engines: its lines through
// the update of stored lines, its totals, footer, the customer's amounts
// and its due dates through the computation of totals. Nothing moves.
TEST_F(RecomputeTest, EveryDocumentRecomputedKeepsItsStoredFigures)
{
    const QStringList tables{"Devis", "DevisLigne", "DevisPoste", "Facture", "FactureLigne", "FacturePoste",
                             "FinancEcheancier", "Client"};
    const QString avant = content(*base, tables);
    struct Document {
        QString type, table, code;
        double coefficient;
    };
    std::vector<Document> documents;
    for (const char* table : {"Devis", "Facture"}) {
        auto rs = rows(QStringLiteral("SELECT * FROM %1 ORDER BY Code").arg(QString::fromLatin1(table)));
        for (; !rs->Eof(); rs->MoveNext()) {
            const bool devis = QLatin1String(table) == QLatin1String("Devis");
            // The test on devis comes first, so the Avoir field is read from Facture rows and not
            // asked of Devis.
            const bool avoir = !devis && rs->Fields(QStringLiteral("Avoir")).Value().toBool();
            documents.push_back({devis ? QStringLiteral("DEVCLI") : avoir ? QStringLiteral("AVOIRCLI") : QStringLiteral("FACCLI"),
                                 devis ? QStringLiteral("DevisLigne") : QStringLiteral("FactureLigne"),
                                 rs->Fields(QStringLiteral("Code")).Value().toString(),
                                 1 + num(*rs, "Actua") / 100});
        }
    }
    ASSERT_EQ(documents.size(), 18u);
    for (const Document& d : documents) {
        SCOPED_TRACE(d.code.toStdString());
        // The lines go first, so the totals are computed over lines already updated with the same
        // coefficient.
        ActualiseLignesDocument(*base, d.table, d.code, d.coefficient, OptionsActualisation{}, true, true);
        ASSERT_TRUE(CalculeTotauxDocument(*base, d.type, d.code, d.coefficient).has_value());
    }
    // The first row that moved says more than the whole of both.
    const QStringList a = avant.split(QLatin1Char('\n'));
    const QStringList b = content(*base, tables).split(QLatin1Char('\n'));
    // The sizes must match before the rows are compared by index.
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString());
}
