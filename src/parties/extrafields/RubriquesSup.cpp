/*
 * Manages the extra columns that users add to a record table, working directly on the table's
 * structure through DAO. A column is recognised by its Supplement property, and its shown name and
 * entry format are kept in further properties of the field. One table of kinds links the letters
 * T, N, D and M to the column settings used at creation, and typeDeColonne goes back from a column
 * to its letter. Adding, deleting and exchanging columns first check that no other workstation has
 * the company open, then work inside a transaction and turn runtime errors into a Resultat.
 */
#include "parties/extrafields/RubriquesSup.h"

#include "core/taskfile/Taches.h"
#include "lists/sql/FieldPriority.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace rubriques {

namespace {

const QString kSupplement = QStringLiteral("Supplement");
const QString kNomClair = QStringLiteral("NomClair");
const QString kFormatSaisie = QStringLiteral("FormatSaisie");

// One kind of extra field: its letter and word, then the settings of the column created for it,
// then its display and entry formats. Type and size together must stay distinct, as typeDeColonne
// finds the letter from them alone.
struct Genre {
    const char* code;
    const char* mot;
    int typeDao;
    int taille;
    bool zeroLength;
    const char* defaut;     // null: none
    bool requis;
    const char* affichage;  // ZUVFormat
    const char* saisie;
};

// Text, number and choice columns get a default so that the rows already
// there hold it too: an old row saved later never meets a Null in a
// required column.
const Genre kGenres[] = {
    {"T", "Texte", dao::dbText, 100, true, "\"\"", true, " ", "30;m"},
    {"N", "Nombre", dao::dbDouble, 8, false, "0", true, "#,0.00", "8.2;B"},
    {"D", "Date", dao::dbDate, 8, false, nullptr, false, "dd/mm/yy", "F"},
    {"M", "Multiple", dao::dbText, 1, true, "\"\"", true, "Oui/Non", "&Oui;&Non"},
};

// Ignores case, so "t" finds the same row as "T"; an unknown letter gives null, which callers have
// to test.
const Genre* genre(const QString& code)
{
    for (const Genre& g : kGenres)
        if (code.compare(QLatin1String(g.code), Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

// Asks whether the property exists before reading it, so a column without it yields an empty
// string and not an error.
QString propriete(const dao::Field& f, const QString& nom)
{
    const dao::Properties p = f.Properties();
    return p.Contains(nom) ? p[nom].Value().toString() : QString();
}

// Another workstation holding the company would see its table change under it.
bool ouvertAilleurs()
{
    return !AutrePosteDossierOuvert().isEmpty();
}

} // namespace

QString tableDuFichier(const QString& lettre)
{
    static const char* const tables[][2] = {{"A", "ElementArt"}, {"O", "ElementOuv"}, {"C", "Client"},
                                            {"F", "Fournisseur"}, {"S", "Salarie"},   {"D", "Devis"},
                                            {"U", "Facture"},     {"M", "CmdFou"},    {"T", "FactureFour"}};
    for (const auto& t : tables)
        if (lettre.compare(QLatin1String(t[0]), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t[1]);
    return QString();
}

// Text columns are told apart by size alone: 1 is a multiple choice, and another size, such as the
// 100 given at creation, is plain text. Column types outside the three handled give an empty
// string.
QString typeDeColonne(int typeDao, int taille)
{
    switch (typeDao) {
    case dao::dbText: return taille == 1 ? QStringLiteral("M") : QStringLiteral("T");
    case dao::dbDouble: return QStringLiteral("N");
    case dao::dbDate: return QStringLiteral("D");
    default: return QString();
    }
}

QString motDuType(const QString& type)
{
    const Genre* g = genre(type);
    return g ? QString::fromUtf8(g->mot) : QString();
}

QString formatParDefaut(const QString& type)
{
    const Genre* g = genre(type);
    return g ? QString::fromUtf8(g->saisie) : QString();
}

QList<Rubrique> listeRubriques(dao::Database& base, const QString& table)
{
    QList<Rubrique> liste;
    // Walks the whole column collection, so the index stored is a position among the table's own
    // columns too. With 12 ordinary columns first, the first extra field gets 12.
    const dao::Fields champs = base.TableDefs()[table].Fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs[i];
        if (!f.Properties().Contains(kSupplement))
            continue;
        liste.append({propriete(f, kNomClair), typeDeColonne(f.Type(), f.Size()), propriete(f, kFormatSaisie), i});
    }
    return liste;
}

// Looks at any column carrying a shown name, whether or not it has the Supplement property, and
// ignores case.
bool nomAffiche(dao::Database& base, const QString& table, const QString& nom)
{
    const dao::Fields champs = base.TableDefs()[table].Fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Properties p = champs[i].Properties();
        if (p.Contains(kNomClair) && p[kNomClair].Value().toString().compare(nom, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The kind is checked first, then the other workstations, so neither refusal touches the table.
// The name serves both as column name and as shown name.
Resultat ajouteRubrique(dao::Database& base, const QString& table, const QString& nom, const QString& type,
                        const QString& format, int* index)
{
    const Genre* g = genre(type);
    if (!g)
        return Resultat::Refuse;
    if (ouvertAilleurs())
        return Resultat::Refuse;
    try {
        // Leaving the block through an exception skips Commit, so column, properties and priority
        // stand or fall together.
        dao::Transaction transaction(base);
        dao::TableDef td = base.TableDefs()[table];
        dao::Field f = td.CreateField(nom, g->typeDao, g->taille);
        // Size, zero length, default and required are set while the field is still being defined,
        // before it joins the table.
        if (g->zeroLength)
            f.SetAllowZeroLength(true);
        if (g->defaut)
            f.SetDefaultValue(QString::fromLatin1(g->defaut));
        f.SetRequired(g->requis);
        td.Fields().Append(f);
        // User-defined properties can be added to a DAO field only once it belongs to a saved
        // table, hence after Append.
        dao::Properties p = f.Properties();
        p.Append(f.CreateProperty(kNomClair, dao::dbText, nom));
        p.Append(f.CreateProperty(QStringLiteral("ZUVFormat"), dao::dbText, QString::fromUtf8(g->affichage)));
        p.Append(f.CreateProperty(kSupplement, dao::dbBoolean, true));
        p.Append(f.CreateProperty(kFormatSaisie, dao::dbText, format));
        lists::DefinitProprieteChamp(&base, table, nom);
        transaction.Commit();
        // The new column is the last one, so its position is the count less one: 14 columns give
        // 13.
        if (index)
            *index = base.TableDefs()[table].Fields().Count() - 1;
        return Resultat::Fait;
    } catch (const runtime::RuntimeError& e) {
        // Two errors come from the name typed and get their own result so that the user can
        // correct it; the rest are plain refusals.
        if (e.number() == dao::err::FieldDefinedTwice)
            return Resultat::NomUtilise;
        if (e.number() == dao::err::InvalidName)
            return Resultat::NomIncorrect;
        return Resultat::Refuse;
    }
}

// Rewrites one property and leaves the column's definition and data as they are. A missing column
// or property ends in false.
bool modifieRubrique(dao::Database& base, const QString& table, const QString& nom, const QString& format)
{
    try {
        base.TableDefs()[table].Fields()[nom].Properties()[kFormatSaisie].SetValue(format);
        return true;
    } catch (const runtime::RuntimeError&) {
        return false;
    }
}

Resultat supprimeRubrique(dao::Database& base, const QString& table, int index)
{
    if (ouvertAilleurs())
        return Resultat::Refuse;
    try {
        dao::Transaction transaction(base);
        dao::TableDef td = base.TableDefs()[table];
        // The position is turned into a name first, since the deletion is made by name. Columns
        // after it then move down by one, which makes positions read earlier out of date.
        td.Fields().Delete(td.Fields()[index].Name());
        transaction.Commit();
        return Resultat::Fait;
    } catch (const runtime::RuntimeError&) {
        return Resultat::Refuse;
    }
}

Resultat echangeRubriques(dao::Database& base, const QString& table, int index, int autre)
{
    if (ouvertAilleurs())
        return Resultat::Refuse;
    try {
        dao::Transaction transaction(base);
        const dao::Fields champs = base.TableDefs()[table].Fields();
        dao::Field a = champs[index];
        dao::Field b = champs[autre];
        // Kept aside because the next line overwrites it. With positions 12 and 13, the first
        // column takes 13 and the second then receives the saved 12.
        const int position = a.OrdinalPosition();
        a.SetOrdinalPosition(b.OrdinalPosition());
        b.SetOrdinalPosition(position);
        transaction.Commit();
        return Resultat::Fait;
    } catch (const runtime::RuntimeError&) {
        return Resultat::Refuse;
    }
}

} // namespace rubriques
