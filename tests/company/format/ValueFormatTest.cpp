/*
 * Pins the text shown for a value under a format: a code in braces, a mapping list opening with an
 * apostrophe, or a number or date picture. FormateValeurEdition does it in one call, FormatEdition
 * keeps a format read once for many values, and FormatParDefautChamp picks a field's format from
 * its own property or its type. Decimal settings, company parameters and the VAT list provider are
 * shared state, which the fixture sets or clears around the tests.
 */
#include "company/format/ValueFormat.h"

#include "company/settings/FormatCodes.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ValueFormatTest : public ::testing::Test {
protected:
    // The first setting, 3, is why {Q} shows 1.23456 as 1,235.
    void SetUp() override { setDecimalSettings(3, 2, 2); }
    // A provider left in place would hand its VAT list to later tests.
    void TearDown() override
    {
        resetCompanyParameters();
        company::setVatListProvider(nullptr);
    }
};

TEST_F(ValueFormatTest, CodesMappingsAndPictures)
{
    // Must be in place before {TVA} is applied. The character after & is the key, so the value "1"
    // shows "1 - 5,50 %".
    company::setVatListProvider([] { return QStringLiteral("&0 - Aucun;&1 - 5,50 %;#F"); });
    // Text keys must match in case: b misses B and falls to the entry with no key, or a value
    // shows as it is when there is no such entry. Numbers match by value, 2 being found among
    // 1,2,3, but the text 10 does not match 010. A null gives an empty text even under {OUI/NON},
    // where 0 gives Non; under {T} 0 is blank too.
    const struct {
        QVariant value;
        const char* format;
        const char* shown;
    } cases[] = {
        // Yes/no codes, in any case, on numbers, booleans and letters.
        {0, "{OUI/NON}", "Non"},
        {-1, "{oui/non}", "Oui"},
        {true, "{OUI/NON}", "Oui"},
        {false, "{OUI/NON}", "Non"},
        {QStringLiteral("N"), "{OUI/NON}", "Non"},
        {QStringLiteral("O"), "{OUI/NON}", "Oui"},
        {0, "{VRAI/FAUX}", "Faux"},
        {1, "{VRAI/FAUX}", "Vrai"},
        {0, "{COCHE}", " "},
        {-1, "{COCHE}", "×"},
        {21.5, "{LETTRES}", "vingt et un francs et cinquante centimes"},
        {80, "{LETTRESEURO}", "quatre-vingts euros"},
        {QStringLiteral("logo.bmp"), "{FICHIER IMAGE}", "logo.bmp"},
        // Company codes expanded, then applied.
        {1234.5, "{T}", "1 234,50"},
        {0, "{T}", ""},
        {1.23456, "{Q}", "1,235"},
        {QStringLiteral("B"), "{TYPEREG}", "C.B."},
        {-1, "{MONNAIE}", "Euro"},
        {0, "{MONNAIE}", "Franc"},
        {QStringLiteral("1"), "{TVA}", "1 - 5,50 %"},
        {QStringLiteral("zz"), "{INCONNU}", "zz"},
        // Mapping lists: text keys, numeric keys, several keys, an empty list.
        {QStringLiteral("B"), "'A:Achat;B:Banque;:Autre", "Banque"},
        {QStringLiteral("b"), "'A:Achat;B:Banque;:Autre", "Autre"},
        {QStringLiteral("Z"), "'A:Achat;B:Banque", "Z"},
        {2, "'1,2,3:Petit;10:Grand", "Petit"},
        {2.0, "'2.0:Deux", "Deux"},
        {10, "'1,2,3:Petit;10:Grand", "Grand"},
        {11, "'1,2,3:Petit;10:Grand;:Autre", "Autre"},
        {QStringLiteral("10"), "'010:Nombre;:Texte", "Texte"},
        // "&" entries, the letter in either case.
        {QStringLiteral("e"), "'&Ecran;&Imprimante", "Ecran"},
        {QStringLiteral("I"), "'&Ecran;&Imprimante", "Imprimante"},
        {QStringLiteral("x"), "'&Ecran;&Imprimante", "x"},
        // Pictures.
        {1234.567, "#,0.00", "1 234,57"},
        {0.5, "0.000", "0,500"},
        {QDate(2026, 3, 7), "dd/mm/yy", "07/03/26"},
        {QDate(2026, 3, 7), "dd/mm/yyyy", "07/03/2026"},
        // Nothing to apply.
        {12.5, "", "12,5"},
        {QStringLiteral("texte"), "", "texte"},
        {QVariant(), "", ""},
        {QVariant(), "{OUI/NON}", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormateValeurEdition(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
            << c.format << " " << c.value.toString().toStdString();
}

TEST_F(ValueFormatTest, AFormatReadOnceShowsManyValuesAlike)
{
    const FormatEdition yesNo(QStringLiteral("{OUI/NON}"));
    const FormatEdition words(QStringLiteral("{LETTRESEURO}"));
    const FormatEdition picture(QStringLiteral("#,0.00"));
    // The same three objects take numbers and text in turn, so anything one value left behind
    // would show on the next. Only agreement with the one-call form is checked here; the table
    // above fixes the texts.
    for (const QVariant& v : {QVariant(0), QVariant(-1), QVariant(2.5), QVariant(1234.5), QVariant(QStringLiteral("N"))}) {
        EXPECT_EQ(yesNo.apply(v), FormateValeurEdition(v, QStringLiteral("{OUI/NON}")));
        EXPECT_EQ(words.apply(v), FormateValeurEdition(v, QStringLiteral("{LETTRESEURO}")));
        EXPECT_EQ(picture.apply(v), FormateValeurEdition(v, QStringLiteral("#,0.00")));
    }
}

TEST_F(ValueFormatTest, DefaultFormatOfAField)
{
    QTemporaryDir dir;
    auto db = dao::CreateDatabase(dir.filePath(QStringLiteral("t.mdb")));
    dao::TableDef td = db->CreateTableDef(QStringLiteral("T"));
    // A field's own format wins once trimmed, as for Etat; a blank one, as for Vide, falls back to
    // the type, here #,0.00.
    const struct {
        const char* name;
        int type;
        const char* own;        // its ZUVFormat, null for none
        const char* format;
    } cases[] = {
        {"Montant", dao::dbDouble, nullptr, "#,0.00"},
        {"Prix", dao::dbCurrency, nullptr, "#,0.00"},
        {"Taux", dao::dbSingle, nullptr, "#,0.00"},
        {"Actif", dao::dbBoolean, nullptr, "{OUI/NON}"},
        {"Le", dao::dbDate, nullptr, "dd/mm/yy"},
        {"Nom", dao::dbText, nullptr, ""},
        {"Nombre", dao::dbLong, nullptr, ""},
        {"Etat", dao::dbInteger, " {ETATDEVIS} ", "{ETATDEVIS}"},
        {"Vide", dao::dbDouble, "  ", "#,0.00"},
    };
    for (const auto& c : cases)
        td.Fields().Append(td.CreateField(QString::fromLatin1(c.name), c.type, c.type == dao::dbText ? 20 : 0));
    db->TableDefs().Append(td);
    // DAO takes a user-defined property only on an object already saved, so the table is appended
    // first and the field fetched again from the database.
    for (const auto& c : cases)
        if (c.own) {
            dao::Field f = db->TableDefs()[QStringLiteral("T")].Fields()[QString::fromLatin1(c.name)];
            f.Properties().Append(f.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText, QString::fromLatin1(c.own)));
        }
    for (const auto& c : cases) {
        const dao::Field f = db->TableDefs()[QStringLiteral("T")].Fields()[QString::fromLatin1(c.name)];
        EXPECT_EQ(FormatParDefautChamp(f), QString::fromLatin1(c.format)) << c.name;
    }
}
