/*
 * Checks the functions that add, list, change, move and delete extra columns of a table, called
 * straight on a DAO database without any window. Results are read back twice over, from the column
 * definitions themselves and from listeRubriques. Deleting and exchanging take the column's index
 * in the table, which shifts when an earlier column goes, so a list read before a deletion has to
 * be read again. The last test sets up two task contexts on one shared folder to see structure
 * changes refused.
 */
#include "parties/extrafields/RubriquesSup.h"

#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "lists/sql/FieldPriority.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"

#include "support/SchemaCompany.h"

using namespace rubriques;

namespace {

class RubriquesSupTest : public SchemaCompanyTest {
protected:
    // Client is opened beside ElementArt so that a table without extra columns can be shown to
    // list none.
    RubriquesSupTest() : SchemaCompanyTest({"ElementArt", "Client"}) {}

    // Goes back to the table definition at each call, so a test sees the column as the last change
    // left it.
    dao::Field column(const QString& name) { return base->TableDefs()[QStringLiteral("ElementArt")].Fields()[name]; }
    QString property(const QString& field, const char* name)
    {
        return column(field).Properties()[QString::fromLatin1(name)].Value().toString();
    }
    // An empty format stands for the default of the kind, so a test that needs a truly empty
    // format has to call ajouteRubrique itself.
    Resultat add(const QString& name, const QString& type, const QString& format = QString())
    {
        return ajouteRubrique(*base, QStringLiteral("ElementArt"), name, type,
                              format.isEmpty() ? formatParDefaut(type) : format);
    }
    // Names in the order listeRubriques gives them, which the tests read as the order of the
    // columns.
    QStringList names()
    {
        QStringList n;
        for (const Rubrique& r : listeRubriques(*base, QStringLiteral("ElementArt")))
            n << r.nom;
        return n;
    }
    int columns() { return base->TableDefs()[QStringLiteral("ElementArt")].Fields().Count(); }
};

} // namespace

TEST_F(RubriquesSupTest, EachKindMakesItsColumnWithItsPropertiesAtTheEnd)
{
    // The entry format is passed in, while the display format is worked out by ajouteRubrique:
    // "8.2;B" on a number comes back with "#,0.00" for display. Of the four kinds, the date alone
    // is not required.
    const struct {
        const char* name;
        const char* type;
        int daoType;
        int size;
        bool required;
        const char* display;
        const char* entry;
    } kinds[] = {
        {"Couleur", "T", dao::dbText, 100, true, " ", "30;m"},
        {"Poids", "N", dao::dbDouble, 8, true, "#,0.00", "8.2;B"},
        {"Livraison", "D", dao::dbDate, 8, false, "dd/mm/yy", "F"},
        {"Garantie", "M", dao::dbText, 1, true, "Oui/Non", "&Oui;&Non"},
    };
    const int before = columns();
    for (const auto& k : kinds) {
        // Starts at -1 so that an index left unset cannot pass for the last column.
        int index = -1;
        ASSERT_EQ(ajouteRubrique(*base, QStringLiteral("ElementArt"), QString::fromLatin1(k.name),
                                 QString::fromLatin1(k.type), QString::fromUtf8(k.entry), &index),
                  Resultat::Fait)
            << k.name;
        EXPECT_EQ(index, columns() - 1) << k.name;
        const dao::Field f = column(QString::fromLatin1(k.name));
        EXPECT_EQ(f.Type(), k.daoType) << k.name;
        EXPECT_EQ(f.Size(), k.size) << k.name;
        EXPECT_EQ(f.Required(), k.required) << k.name;
        EXPECT_EQ(property(k.name, "NomClair"), QString::fromLatin1(k.name));
        EXPECT_EQ(property(k.name, "ZUVFormat"), QString::fromUtf8(k.display)) << k.name;
        EXPECT_EQ(property(k.name, "FormatSaisie"), QString::fromUtf8(k.entry)) << k.name;
        EXPECT_TRUE(column(QString::fromLatin1(k.name)).Properties()[QStringLiteral("Supplement")].Value().toBool());
        EXPECT_TRUE(lists::LitProprieteChamp(base.get(), QStringLiteral("ElementArt"), QString::fromLatin1(k.name),
                                             lists::kSortPriority));
    }
    const QList<Rubrique> listed = listeRubriques(*base, QStringLiteral("ElementArt"));
    ASSERT_EQ(listed.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(listed[i].nom, QString::fromLatin1(kinds[i].name));
        EXPECT_EQ(listed[i].type, QString::fromLatin1(kinds[i].type));
        EXPECT_EQ(listed[i].format, QString::fromUtf8(kinds[i].entry));
        // The index counts all columns of the table and not just the extra ones: with 20 columns
        // before, the four would be 20 to 23.
        EXPECT_EQ(listed[i].index, before + i);
    }
    EXPECT_TRUE(listeRubriques(*base, QStringLiteral("Client")).isEmpty());
}

TEST_F(RubriquesSupTest, OldRowsHoldTheDefaultOfANewColumnAndStillSave)
{
    {
        // The braces release the recordset before the columns are added, since a table held open
        // stands in the way of changing its structure.
        auto rs = base->OpenRecordset(QStringLiteral("ElementArt"), dao::dbOpenTable);
        for (int i = 0; i < 500; ++i) {
            rs->AddNew();
            // Padded to three digits: 7 gives A007 and 123 gives A123, the row looked up further
            // down.
            rs->Fields("Code").SetValue(QStringLiteral("A%1").arg(i, 3, 10, QChar('0')));
            rs->Update();
        }
    }
    ASSERT_EQ(add(QStringLiteral("Poids"), QStringLiteral("N")), Resultat::Fait);
    ASSERT_EQ(add(QStringLiteral("Couleur"), QStringLiteral("T")), Resultat::Fait);
    ASSERT_EQ(add(QStringLiteral("Garantie"), QStringLiteral("M")), Resultat::Fait);
    // A comparison with Null matches no row in SQL, so a count of 500 proves that the old rows
    // hold real defaults: 0 for the number, an empty text for the other two.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ElementArt WHERE Poids = 0")).toInt(), 500);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ElementArt WHERE Couleur = '' AND Garantie = ''")).toInt(),
              500);
    auto rs = table(QStringLiteral("ElementArt"), QStringLiteral("Code"));
    ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("A123")}));
    // The new columns are required, so an old row left with Null in one of them would fail to save
    // even though this edit touches MotCle alone.
    rs->Edit();
    rs->Fields("MotCle").SetValue(QStringLiteral("ancien"));
    EXPECT_NO_THROW(rs->Update());
    EXPECT_EQ(value(QStringLiteral("SELECT MotCle FROM ElementArt WHERE Code = 'A123'")).toString(), "ancien");
}

TEST_F(RubriquesSupTest, NamesTakenOrInvalidAreRefusedAndLeaveTheTableAsItWas)
{
    const int before = columns();
    // nomAffiche looks at the names shown to the user, not at the column names: "Unite" is a
    // column, yet the answer is false. ajouteRubrique still refuses it as used, and refuses
    // "Poids.net" because a field name cannot hold a dot.
    EXPECT_TRUE(nomAffiche(*base, QStringLiteral("ElementArt"), QStringLiteral("Déboursé sec")));
    EXPECT_FALSE(nomAffiche(*base, QStringLiteral("ElementArt"), QStringLiteral("Unite")));
    EXPECT_EQ(add(QStringLiteral("Unite"), QStringLiteral("T")), Resultat::NomUtilise);
    EXPECT_EQ(add(QStringLiteral("Poids.net"), QStringLiteral("N")), Resultat::NomIncorrect);
    EXPECT_EQ(columns(), before);
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(RubriquesSupTest, DeletingTheSecondOfThreeLeavesTheOthersToMoveModifyAndDelete)
{
    for (const char* name : {"Un", "Deux", "Trois"})
        ASSERT_EQ(add(QString::fromLatin1(name), QStringLiteral("N")), Resultat::Fait);
    QList<Rubrique> listed = listeRubriques(*base, QStringLiteral("ElementArt"));
    ASSERT_EQ(supprimeRubrique(*base, QStringLiteral("ElementArt"), listed[1].index), Resultat::Fait);
    listed = listeRubriques(*base, QStringLiteral("ElementArt"));
    ASSERT_EQ(names(), (QStringList{"Un", "Trois"}));
    // Deleting closes the gap: with Un at 20 and Trois at 22, Trois moves to 21. The list was read
    // again above for that reason.
    EXPECT_EQ(listed[1].index, listed[0].index + 1);

    ASSERT_EQ(echangeRubriques(*base, QStringLiteral("ElementArt"), listed[1].index, listed[0].index), Resultat::Fait);
    EXPECT_EQ(names(), (QStringList{"Trois", "Un"}));
    // The format is changed by column name, where deleting and exchanging go by index.
    EXPECT_TRUE(modifieRubrique(*base, QStringLiteral("ElementArt"), QStringLiteral("Trois"), QStringLiteral("5.0")));
    EXPECT_EQ(listeRubriques(*base, QStringLiteral("ElementArt"))[0].format, "5.0");

    // A column added after the exchange comes last.
    ASSERT_EQ(add(QStringLiteral("Quatre"), QStringLiteral("T")), Resultat::Fait);
    EXPECT_EQ(names(), (QStringList{"Trois", "Un", "Quatre"}));
    // This list dates from before the exchange, but an exchange leaves the two positions in place
    // and swaps what they hold. Its first index therefore now points to Trois, which is the one
    // that goes.
    ASSERT_EQ(supprimeRubrique(*base, QStringLiteral("ElementArt"), listed[0].index), Resultat::Fait);
    EXPECT_EQ(names(), (QStringList{"Un", "Quatre"}));
}

TEST_F(RubriquesSupTest, ATableChangeIsRefusedWhileAnotherWorkstationHasTheCompanyOpen)
{
    ASSERT_EQ(add(QStringLiteral("Un"), QStringLiteral("N")), Resultat::Fait);
    ASSERT_EQ(add(QStringLiteral("Deux"), QStringLiteral("N")), Resultat::Fait);
    QTemporaryDir shared;
    TaskFileContext here;
    TaskFileContext there;
    // Each context plays one workstation on the same shared folder. The user is registered first,
    // then the company folder is set; the task that marks the company as open is registered later,
    // one station at a time.
    for (TaskFileContext* c : {&here, &there}) {
        c->directory = shared.path() + QLatin1Char('/');
        ScopedTaskContext use(*c);
        ASSERT_TRUE(InscritUtilisateur(26));
        DefinitDossierTaches(QStringLiteral("SOC01"));
    }
    const QList<Rubrique> listed = listeRubriques(*base, QStringLiteral("ElementArt"));
    const int before = columns();
    {
        ScopedTaskContext use(here);
        ASSERT_TRUE(InscritTache(QStringLiteral("-1")).isEmpty());
        // Alone, its own open company does not stop it.
        EXPECT_EQ(echangeRubriques(*base, QStringLiteral("ElementArt"), listed[0].index, listed[1].index),
                  Resultat::Fait);
    }
    {
        // The scope only makes this context the current one. Its entry stays in the shared file
        // after the block, and that entry is what gets the calls below refused.
        ScopedTaskContext use(there);
        ASSERT_TRUE(InscritTache(QStringLiteral("-1")).isEmpty());
    }
    {
        ScopedTaskContext use(here);
        EXPECT_EQ(add(QStringLiteral("Trois"), QStringLiteral("N")), Resultat::Refuse);
        EXPECT_EQ(supprimeRubrique(*base, QStringLiteral("ElementArt"), listed[0].index), Resultat::Refuse);
        EXPECT_EQ(echangeRubriques(*base, QStringLiteral("ElementArt"), listed[0].index, listed[1].index),
                  Resultat::Refuse);
    }
    EXPECT_EQ(columns(), before);
    // The order comes from the exchange made while alone. Had the second one gone through as well,
    // the names would be back to Un, Deux.
    EXPECT_EQ(names(), (QStringList{"Deux", "Un"}));
    // FermeFichierTaches takes no argument and works on the current context, so each one is made
    // current in turn. Both files are closed before the temporary folder is removed at the end of
    // the test.
    for (TaskFileContext* c : {&there, &here}) {
        ScopedTaskContext use(*c);
        FermeFichierTaches();
    }
}
