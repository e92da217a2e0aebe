/*
 * Checks how a dotted name splits into a list part and a field part, and what an expression
 * reading a list's field then yields. The splitter is called directly; the other tests run
 * bracketed names through the fixture's interpreter. There the order matters: rows are added
 * first, then the list is registered with tableList, then it is moved to a record, and only then
 * is the expression run.
 */
#include "CompanyFixture.h"

#include "printing/engine/ItemValues.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace languagetest;

TEST(ItemValuesNamesTest, ListAndFieldParts)
{
    // The first dot alone divides the name, so "a.b.c" gives "a" and "b.c". Spaces and brackets
    // around each part are dropped, while the space inside "Montant TTC" stays. Without a dot the
    // whole name is the field.
    const struct {
        const char* name;
        const char* list;
        const char* field;
    } cases[] = {
        {"Devis.Code", "Devis", "Code"},
        {" [Devis] . [Montant TTC] ", "Devis", "Montant TTC"},
        {"a.b.c", "a", "b.c"},
        {"[Total]", "", "Total"},
        {".Code", "", "Code"},
        {" ", "", ""},
    };
    for (const auto& c : cases) {
        const printing::ValueName n = printing::splitValueName(QString::fromUtf8(c.name));
        EXPECT_EQ(n.list, QString::fromUtf8(c.list)) << c.name;
        EXPECT_EQ(n.field, QString::fromUtf8(c.field)) << c.name;
    }
}

using ItemValuesCompanyTest = CompanyTest;

TEST_F(ItemValuesCompanyTest, ListFieldsWithoutCurrentRecordGiveTheEmptyValueOfTheirType)
{
    // No row is added and no move is made, so each value comes from the field's type alone.
    tableList(QStringLiteral("Vide"), QStringLiteral("Facture"), QStringLiteral("PrimaryKey"));
    EXPECT_EQ(run(QStringLiteral("[Vide.CodeClient]")).value, QVariant(QString()));
    EXPECT_EQ(run(QStringLiteral("[Vide.DateFac]")).value, QVariant(QDate(1980, 1, 1)));
    EXPECT_EQ(run(QStringLiteral("[Vide.Montant]")).value.toDouble(), 0.0);
}

TEST_F(ItemValuesCompanyTest, ListFieldsByNameOrDisplayName)
{
    add(QStringLiteral("Facture"), {{QStringLiteral("Code"), QStringLiteral("F1")},
                                    {QStringLiteral("CodeClient"), QStringLiteral("C1")},
                                    {QStringLiteral("Montant"), 120.5}});
    tableList(QStringLiteral("Fac"), QStringLiteral("Facture"), QStringLiteral("PrimaryKey"))->records()->MoveFirst();
    EXPECT_EQ(run(QStringLiteral("[Fac.Montant]")).value.toDouble(), 120.5);
    // The display name leads to the same field as "Montant", hence the same 120.5.
    EXPECT_EQ(run(QStringLiteral("[Fac.Montant TTC]")).value.toDouble(), 120.5);
    // The companion "_" + name stands in for a list of that name.
    tableList(QStringLiteral("_Autre"), QStringLiteral("Facture"), QStringLiteral("PrimaryKey"))->records()->MoveFirst();
    EXPECT_EQ(run(QStringLiteral("[Autre.CodeClient]")).value, QVariant(QStringLiteral("C1")));

    // An unknown field still gives an empty text, with one message naming the field and the list
    // "Fac", not the table behind it.
    const Outcome unknown = run(QStringLiteral("[Fac.Remise]"));
    EXPECT_EQ(unknown.value, QVariant(QString()));
    EXPECT_EQ(unknown.messages, QStringList{QString::fromUtf8("La  valeur \"Remise\" ne correspond  ni à un champ,\n"
                                                              "ni à une rubrique de la table \"Fac\"")});
}
