/*
 * Checks edits to the column list of a query and to its sort, done on the text alone. The first
 * test inserts, moves and removes items in one shared list and compares the whole result, so a
 * neighbour damaged by an edit shows too. The second puts a new list or a new sort into a full
 * query, whose other clauses must come through unchanged.
 */
#include "QtPrinters.h"
#include "lists/sql/SelectList.h"

#include <gtest/gtest.h>

using namespace lists;

namespace {

// Brackets, an alias, a function of three arguments and a quoted comma: the
// items a cut at every comma would break.
const QString kList = QStringLiteral(
    "[Client].[Code], IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, [Client Ref].[N° fax] AS Fax, Client.Nom");

// Positions count from 0 over the four items of kList, and -1 stands for the end. The target of a
// move is a position in the list before the move: taking item 0 before item 3 leaves it at
// position 2, because its own removal shifts the others down.
TEST(SelectListTest, MovesWholeItemsWhateverTheyHold)
{
    struct Case {
        const char* what;
        QString result;
        QString expected;
    };
    // The results are worked out while the table is built, each from the same constant list, so no
    // case depends on another.
    const Case cases[] = {
        {"add after the clicked column", insertSelectItem(kList, 1, QStringLiteral("[Client].[Ville]")),
         QStringLiteral("[Client].[Code], IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, [Client].[Ville], "
                        "[Client Ref].[N° fax] AS Fax, Client.Nom")},
        {"add with no column clicked goes last", insertSelectItem(kList, -1, QStringLiteral("X")),
         kList + QStringLiteral(", X")},
        {"move the computed column before the first",
         moveSelectItem(kList, 1, 0),
         QStringLiteral("IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, [Client].[Code], [Client Ref].[N° fax] AS Fax, "
                        "Client.Nom")},
        {"move the first column before the last", moveSelectItem(kList, 0, 3),
         QStringLiteral("IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, [Client Ref].[N° fax] AS Fax, [Client].[Code], "
                        "Client.Nom")},
        {"move to the end", moveSelectItem(kList, 2, -1),
         QStringLiteral("[Client].[Code], IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, Client.Nom, "
                        "[Client Ref].[N° fax] AS Fax")},
        {"remove the computed column", removeSelectItem(kList, 1),
         QStringLiteral("[Client].[Code], [Client Ref].[N° fax] AS Fax, Client.Nom")},
        {"remove the first column", removeSelectItem(kList, 0),
         QStringLiteral("IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, [Client Ref].[N° fax] AS Fax, Client.Nom")},
        {"remove the last column", removeSelectItem(kList, 3),
         QStringLiteral("[Client].[Code], IIf([Solde] > 0, \"Dû, à relancer\", \"\") AS Etat, [Client Ref].[N° fax] AS Fax")},
        {"remove out of range changes nothing", removeSelectItem(kList, 9), kList},
    };
    // The case's description goes with a failure, since the lists are hard to tell apart.
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(SelectListTest, ReplacesTheListAndTheSortOfAQuery)
{
    // The quoted "A, FROM" holds both a comma and a keyword, so a search that ignored quotes would
    // cut in the wrong place. DISTINCT is not part of the list and survives its replacement.
    const QString q = QStringLiteral("SELECT DISTINCT Client.Code, Client.Nom FROM Client WHERE Client.Nom = \"A, FROM\" ORDER BY Client.Code");
    EXPECT_EQ(replaceSelectList(q, QStringLiteral("Client.Nom")),
              QStringLiteral("SELECT DISTINCT Client.Nom FROM Client WHERE Client.Nom = \"A, FROM\" ORDER BY Client.Code"));
    EXPECT_EQ(replaceOrderBy(q, QStringLiteral("[Client].[Nom] DESC")),
              QStringLiteral("SELECT DISTINCT Client.Code, Client.Nom FROM Client WHERE Client.Nom = \"A, FROM\" ORDER BY [Client].[Nom] DESC"));
    // With no sort to replace, one is added at the end; the semicolon has to go first or the ORDER
    // BY would come after the end of the statement.
    EXPECT_EQ(replaceOrderBy(QStringLiteral("SELECT a FROM t;"), QStringLiteral("a")), QStringLiteral("SELECT a FROM t ORDER BY a"));
    // An empty sort removes the whole ORDER BY clause, keyword included.
    EXPECT_EQ(replaceOrderBy(q, QString()), QStringLiteral("SELECT DISTINCT Client.Code, Client.Nom FROM Client WHERE Client.Nom = \"A, FROM\""));
    // A sub-query's FROM is not the query's.
    EXPECT_EQ(replaceSelectList(QStringLiteral("SELECT a, (SELECT b FROM c) AS d FROM e"), QStringLiteral("(SELECT b FROM c) AS d")),
              QStringLiteral("SELECT (SELECT b FROM c) AS d FROM e"));
}

} // namespace
