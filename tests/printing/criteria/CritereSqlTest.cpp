/*
 * Checks how ConstruitCritereSql turns a typed selection into an SQL condition on one column.
 * Commas separate alternatives joined by OR, > makes a range and * a Like pattern. An empty result
 * means no restriction, whereas no value at all means the input was refused with a message.
 */
#include "printing/criteria/CritereSql.h"

#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

using printing::criteria::ColonneCritere;
using printing::criteria::ConstruitCritereSql;

namespace {

// The third value turns plain text into a beginning, the fourth marks a number and the last is the
// field length. Range bounds on this column are filled up to 5 characters: A gets four spaces, C
// four ÿ.
const ColonneCritere kNom{QStringLiteral("Client"), QStringLiteral("Nom"), true, false, 5};
const ColonneCritere kCode{QStringLiteral("Client"), QStringLiteral("Code"), false, false, 255};
// Without a table the field name stands alone, and numbers go into the SQL without quotes.
const ColonneCritere kQte{QString(), QStringLiteral("Qte"), false, true, 255};

} // namespace

TEST(CritereSqlTest, SelectionsBecomeConditions)
{
    struct Case {
        const char* saisie;
        ColonneCritere colonne;
        const char* sql;
    };
    // "A,,B" stops at its empty part, and ",X" stops before X is read. ">,A" goes on to A, since a
    // lone > is not empty.
    for (const Case& c : {
             Case{"A>C,X*", kNom, "((Client.Nom BetWeen 'A    ' AND 'Cÿÿÿÿ') OR (Client.Nom Like 'X*'))"},
             Case{"  A>C  ", kCode, "((Client.Code BetWeen 'A' AND 'C'))"},
             Case{"A>", kNom, "((Client.Nom >= 'A    '))"},
             Case{">C", kNom, "((Client.Nom <= 'Cÿÿÿÿ'))"},
             Case{"ABCDEF>", kNom, "((Client.Nom >= 'ABCDEF'))"},     // no longer than the field: as typed
             Case{"DU", kNom, "((Client.Nom Like 'DU*'))"},          // the prefix flag makes it a beginning
             Case{"DUPONT", kCode, "((Client.Code = 'DUPONT'))"},
             Case{"D[AU]*", kCode, "((Client.Code Like 'D[AU]*'))"},
             Case{"A,B", kCode, "((Client.Code = 'A') OR (Client.Code = 'B'))"},
             Case{"A,,B", kCode, "((Client.Code = 'A'))"},            // an empty part ends the list
             Case{"A,Tout", kCode, "((Client.Code = 'A'))"},
             Case{"\"\"", kCode, "((Client.Code = ''))"},              // two double quotes: the empty text
             Case{">,A", kCode, "((Client.Code = 'A'))"},              // a range without bounds adds nothing
             Case{"O'Brien", kCode, "((Client.Code = 'O''Brien'))"},
             Case{"D'A>D'Z", kCode, "((Client.Code BetWeen 'D''A' AND 'D''Z'))"},
             Case{">5", kQte, "((Qte <= 5))"},
             Case{"2>5, 7", kQte, "((Qte BetWeen 2 AND 5) OR (Qte = 7))"},
             Case{"-1.5>", kQte, "((Qte >= -1.5))"},
             Case{"1*", kQte, "((Qte Like '1*'))"},
             Case{"Tout", kNom, ""},
             Case{"tOuT", kQte, ""},
             Case{"", kNom, ""},
             Case{"   ", kNom, ""},
             Case{",X", kNom, ""},
         }) {
        MessageRecorder messages;
        const std::optional<QString> sql = ConstruitCritereSql(QString::fromUtf8(c.saisie), c.colonne);
        // Even an unrestricted selection must return a value, though an empty one.
        ASSERT_TRUE(sql.has_value()) << c.saisie;
        EXPECT_EQ(*sql, QString::fromUtf8(c.sql)) << c.saisie;
        EXPECT_TRUE(messages.texts.isEmpty()) << c.saisie;
    }
}

// Numbers are not quoted, so a part that is no number must not reach the SQL. One bad part refuses
// the whole selection, even after a valid 5.
TEST(CritereSqlTest, NumericPartThatIsNoNumberIsRefused)
{
    for (const char* saisie : {"1) OR (1=1", "5,1) OR (1=1", "1>2) OR (1=1", "x>5", "12 34", "1*) OR (1=1"}) {
        MessageRecorder messages;
        EXPECT_FALSE(ConstruitCritereSql(QString::fromUtf8(saisie), kQte).has_value()) << saisie;
        ASSERT_EQ(messages.texts.size(), 1) << saisie;
        EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("n'est pas un nombre"))) << messages.texts[0].toStdString();
    }
}
