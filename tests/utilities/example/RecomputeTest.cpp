#include "ExampleFixture.h"

#include "company/settings/FormatsDecimales.h"
#include "core/format/Arrondit.h"
#include "library/articles/PrixArticle.h"
#include "library/works/CalculeOuvrage.h"

#include <QMap>

namespace {

double num(dao::Recordset& rs, const char* field)
{
    return rs.Fields(QString::fromLatin1(field)).Value().toDouble();
}

} // namespace

// The stored prices are those the program computes itself: priced again
// through the same engines, nothing moves.
TEST_F(ExampleTest, ArticlePricesFollowTheirChainAndTheirSupplierRows)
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
        ASSERT_TRUE(CalculeCoefficientArticle(p, false));
        CalculePrixArticle(p, decPU);
        EXPECT_DOUBLE_EQ(p.Pr, num(*rs, "Pr"));
        EXPECT_DOUBLE_EQ(p.coef, num(*rs, "coef"));
        EXPECT_DOUBLE_EQ(p.Pv, num(*rs, "Pv"));
        EXPECT_GT(p.Pv, p.PA);
        if (num(*rs, "NumPA") == 0)
            continue;
        auto row = rows(QStringLiteral("SELECT * FROM ElementPrixAchat WHERE CodeElem = '%1' AND NumPA = %2")
                            .arg(code)
                            .arg(num(*rs, "NumPA")));
        ASSERT_FALSE(row->Eof());
        EXPECT_EQ(row->Fields(QStringLiteral("CodeFour")).Value(), rs->Fields(QStringLiteral("CodeFour")).Value());
        EXPECT_DOUBLE_EQ(num(*row, "PaNet"), p.PA);
    }
    EXPECT_GT(checked, 0);
    auto net = rows(QStringLiteral("SELECT * FROM ElementPrixAchat"));
    for (; !net->Eof(); net->MoveNext())
        EXPECT_DOUBLE_EQ(num(*net, "PaNet"), Arrondit(num(*net, "PAPublic") * (1 - num(*net, "RemiseFour") / 100), decPU));
}

TEST_F(ExampleTest, WorkPricesAreTheRollUpOfTheirComponents)
{
    struct Prices {
        double PA, Pr, Pv;
    };
    QMap<QString, Prices> stored;
    auto rs = rows(QStringLiteral("SELECT Code, PA, Pr, Pv FROM ElementOuv"));
    for (; !rs->Eof(); rs->MoveNext())
        stored.insert(rs->Fields(0).Value().toString(), {num(*rs, "PA"), num(*rs, "Pr"), num(*rs, "Pv")});
    ASSERT_EQ(stored.size(), 30);
    base->Execute(QStringLiteral("UPDATE ElementOuv SET PA = 0, Pr = 0, Pv = 0"));
    for (const QString& code : stored.keys())
        CalculeOuvrage(code);
    rs = rows(QStringLiteral("SELECT Code, PA, Pr, Pv FROM ElementOuv"));
    for (; !rs->Eof(); rs->MoveNext()) {
        const Prices& p = stored[rs->Fields(0).Value().toString()];
        SCOPED_TRACE(rs->Fields(0).Value().toString().toStdString());
        EXPECT_GT(p.Pv, p.Pr);
        EXPECT_GT(p.Pr, p.PA);
        EXPECT_DOUBLE_EQ(num(*rs, "PA"), p.PA);
        EXPECT_DOUBLE_EQ(num(*rs, "Pr"), p.Pr);
        EXPECT_DOUBLE_EQ(num(*rs, "Pv"), p.Pv);
    }
}
