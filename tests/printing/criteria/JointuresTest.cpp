/*
 * Checks the two functions that work out which tables an SQL text needs. ConstruitJointures takes
 * the tables named in a source text and extends a FROM text in place with the LEFT JOINs that the
 * relations allow. AnalyseJointures returns the tables found in a condition or in a FROM text as
 * one bracketed list. Both skip sub-selects and compare table names without regard to case.
 */
#include "printing/criteria/Joins.h"

#include <gtest/gtest.h>

using printing::criteria::AnalyseJointures;
using printing::criteria::ConstruitJointures;
using printing::criteria::JoinRelation;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Each relation gives the primary table, the foreign table and the field pairs in that order, so
// the first one reads Client.Code = Devis.CodeClient. A relation with two pairs yields two
// conditions joined by AND. The names with spaces are there for the brackets they need in the SQL.
const QList<JoinRelation> kRelations{
    {QStringLiteral("Client"), QStringLiteral("Devis"), Pairs{{QStringLiteral("Code"), QStringLiteral("CodeClient")}}},
    {QStringLiteral("Civilite"), QStringLiteral("Client"), Pairs{{QStringLiteral("Code"), QStringLiteral("Civilite")}}},
    {QStringLiteral("Devis"), QStringLiteral("DevisLigne"),
     Pairs{{QStringLiteral("Code"), QStringLiteral("CodeDevis")}, {QStringLiteral("Version"), QStringLiteral("Version")}}},
    {QStringLiteral("Ligne Type"), QStringLiteral("Devis"), Pairs{{QStringLiteral("N° type"), QStringLiteral("Type")}}},
};

} // namespace

// A join can be added from either side of a relation, but only to a table already in the FROM. The
// source is read once in order: Client then Civilite gives two joins, while Civilite then Client
// gives one, as Civilite is not tried again.
TEST(JointuresConstruitJointuresTest, FromCompletedByRelations)
{
    struct Case {
        const char* source;
        const char* from;
        const char* result;
    };
    for (const Case& c : {
             Case{"Client.Nom Like 'A*'", "Devis", "Devis LEFT JOIN [Client] ON Client.Code = Devis.CodeClient"},
             // the foreign side joined from the primary one
             Case{"DevisLigne.Qte > 1", "Devis",
                  "Devis LEFT JOIN [DevisLigne] ON (Devis.Code = DevisLigne.CodeDevis) AND (Devis.Version = DevisLigne.Version)"},
             // the second join reaches Civilite through Client and wraps the first
             Case{"Client.Nom, Civilite.Libelle", "Devis",
                  "( Devis LEFT JOIN [Client] ON Client.Code = Devis.CodeClient ) LEFT JOIN [Civilite] ON Civilite.Code = "
                  "Client.Civilite"},
             Case{"Civilite.Libelle, Client.Nom", "Devis",
                  "Devis LEFT JOIN [Client] ON Client.Code = Devis.CodeClient"},   // Civilite met first: nothing links it yet
             Case{"[Ligne Type].Libelle", "Devis",
                  "Devis LEFT JOIN [Ligne Type] ON [Ligne Type].[N° type] = Devis.Type"},
             // a FROM that is not the linked table alone is wrapped
             Case{"Client.Nom", "[Devis]", "( [Devis] ) LEFT JOIN [Client] ON Client.Code = Devis.CodeClient"},
             // tables already there, numbers and sub-selects add nothing
             Case{"Devis.Total > 1.5", "Devis GROUP BY Devis.Code", "Devis GROUP BY Devis.Code"},
             Case{"Devis.Code IN (SELECT Client.Code FROM Client)", "Devis", "Devis"},
             Case{"client.Nom = 'x'", "Devis LEFT JOIN Client ON Client.Code = Devis.CodeClient",
                  "Devis LEFT JOIN Client ON Client.Code = Devis.CodeClient"},
             Case{"Fournisseur.Nom = 'x'", "Devis GROUP BY Devis.Etat", "Devis GROUP BY Devis.Etat"},
             // the GROUP BY tail stays at the end
             Case{"Client.Nom", "Devis GROUP BY Devis.Etat",
                  "Devis LEFT JOIN [Client] ON Client.Code = Devis.CodeClient GROUP BY Devis.Etat"},
             Case{"", "Devis", "Devis"},
         }) {
        // The FROM text is both input and result, so each case works on its own copy.
        QString from = QString::fromUtf8(c.from);
        ConstruitJointures(QString::fromUtf8(c.source), from, kRelations);
        EXPECT_EQ(from, QString::fromUtf8(c.result)) << c.source;
    }
}

TEST(JointuresAnalyseJointuresTest, TablesOfConditionsAndFromTexts)
{
    struct Case {
        const char* text;
        // Tells how to read the text: false for conditions, where a table is the name before a
        // dot, true for a FROM, where tables stand alone or after a JOIN.
        bool from;
        // Each name comes in brackets with a space on both sides, and a semicolon stands between
        // two of them. No table gives an empty text.
        const char* tables;
    };
    // A repeated table is listed once, in its first spelling: CLIENT.Nom followed by client.Code
    // gives [CLIENT]. After a sub-select, even a nested one, reading goes on behind its closing
    // parenthesis.
    for (const Case& c : {
             Case{"Client.Nom = 'A' AND (Devis.Total>=1.5)", false, " [Client] ; [Devis] "},
             Case{"[Ligne Type].[N° type]=Devis.Type,CLIENT.Nom, client.Code", false, " [Ligne Type] ; [Devis] ; [CLIENT] "},
             Case{"Devis.Code IN (SELECT Client.Code FROM Client WHERE Client.X IN (SELECT Y.Z FROM Y)) AND Devis.A = 2",
                  false, " [Devis] "},
             Case{"Nom = 'A'", false, ""},
             Case{"Devis, Client", true, " [Devis] ; [Client] "},
             Case{"( Devis LEFT JOIN [Client] ON Client.Code = Devis.CodeClient ) LEFT JOIN [Civilite] ON Civilite.Code = "
                  "Client.Civilite",
                  true, " [Devis] ; [Client] ; [Civilite] "},
             Case{"Devis INNER JOIN Tva ON Tva.Code = Devis.Tva", true, " [Devis] ; [Tva] "},
             // unclosed or unmatched: the scans stop inside the text
             Case{"Devis.A IN (SELECT Client.Code FROM Client", false, " [Devis] "},
             Case{"x] .Nom = Client].Code", false, ""},
             Case{"Nom]. = 1", false, ""},
         }) {
        EXPECT_EQ(AnalyseJointures(QString::fromUtf8(c.text), c.from), QString::fromUtf8(c.tables)) << c.text;
    }
}
