/*
 * Checks how the parameters declared by a query are read, asked for and written into its text.
 * readParameterDeclarations turns the declaration list into names and type codes, and
 * SaisitParametresRequete uses the same list to edit the query in place. Scoped responders stand
 * in for the parameter dialog and the message box, so the answers are fixed by the test.
 */
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/sql/QueryParameters.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace lists;

namespace {

const QString kParameters = QStringLiteral("[Date début] DateTime, Code Text, Montant Currency");
// Montant is declared bare but used in brackets, Code is used bare, and "Code" in quotes must not
// be taken for the parameter.
const QString kQuery = QStringLiteral("PARAMETERS [Date début] DateTime, Code Text, Montant Currency; "
                                      "SELECT * FROM Devis WHERE DateDevis >= [Date début] AND Client = Code "
                                      "AND Total > [Montant] AND Nom = \"Code\"");

TEST(QueryParametersTest, DeclarationsGiveNamesAndTypeCodes)
{
    const QList<QueryParameter> list = readParameterDeclarations(
        kParameters + QStringLiteral(", N Integer, O Byte, P Long, Q Single, R Double"));
    QStringList names;
    QList<int> types;
    for (const QueryParameter& p : list) {
        names << p.name;
        types << p.type;
    }
    EXPECT_EQ(names, (QStringList{"Date début", "Code", "Montant", "N", "O", "P", "Q", "R"}));
    EXPECT_EQ(types, (QList<int>{8, 10, 5, 3, 2, 4, 6, 7}));

    // At most 21 declarations are read: of P0 to P29, the list stops after 21 entries.
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("P%1 Long").arg(i);
    EXPECT_EQ(readParameterDeclarations(many.join(QStringLiteral(", "))).size(), 21);
}

// The values go in as literals of their type, bracketed or bare names
// alike; a quoted "Code" stays a text.
TEST(QueryParametersTest, AnsweredValuesReplaceTheNames)
{
    QString caption;
    modal::ScopedResponder<ParamQueryRequest> dialog([&](const ParamQueryRequest& r) {
        caption = r.caption;
        return ParamQueryRequest::Answer(QList<QVariant>{QDate(2026, 12, 31), QStringLiteral("DUP"), 12.5});
    });
    // The answers follow the order of declaration. A value goes in with a space on either side,
    // hence the doubled blanks in the result; the date is written month first, and the PARAMETERS
    // clause is dropped.
    QString q = kQuery;
    EXPECT_TRUE(SaisitParametresRequete(q, kParameters, nullptr, QStringLiteral("Devis en cours")));
    EXPECT_EQ(caption, QStringLiteral("Paramètres de \"Devis en cours\""));
    EXPECT_EQ(q, QStringLiteral("SELECT * FROM Devis WHERE DateDevis >=  #12/31/2026#  AND Client =  \"DUP\"  "
                                "AND Total >  12.5  AND Nom = \"Code\""));
}

TEST(QueryParametersTest, SilentCancelledAndMissingDialog)
{
    // The last argument, true, asks nothing and fills in defaults by type: 01/01/1980 for a date,
    // an empty text, 0 for an amount.
    QString q = kQuery;
    EXPECT_TRUE(SaisitParametresRequete(q, kParameters, nullptr, QString(), true));
    EXPECT_EQ(q, QStringLiteral("SELECT * FROM Devis WHERE DateDevis >=  #01/01/1980#  AND Client =  \"\"  "
                                "AND Total >  0  AND Nom = \"Code\""));

    const QString plain = QStringLiteral("SELECT * FROM Devis");
    q = plain;
    EXPECT_TRUE(SaisitParametresRequete(q, QString(), nullptr, QString()));
    EXPECT_EQ(q, plain);

    {
        // Answering nullopt is a cancel: the call returns false and the name is still in the
        // query. The block ends this responder before the next step, which needs the dialog to
        // have none.
        modal::ScopedResponder<ParamQueryRequest> cancel(
            [](const ParamQueryRequest&) { return ParamQueryRequest::Answer(std::nullopt); });
        q = kQuery;
        EXPECT_FALSE(SaisitParametresRequete(q, kParameters, nullptr, QString()));
        EXPECT_TRUE(q.contains(QStringLiteral("[Date début]")));
    }
    QStringList shown;
    modal::ScopedResponder<messages::MessageRequest> messages([&](const messages::MessageRequest& m) {
        shown << m.text();
        return 1;
    });
    q = kQuery;
    EXPECT_FALSE(SaisitParametresRequete(q, kParameters, nullptr, QString()));
    EXPECT_EQ(shown, QStringList{"Cette fonction n'est pas disponible dans cette version du logiciel."});
}

} // namespace
