/*
 * Builds the list of lines an import model can fill, which loading, saving, checking and
 * completing a definition then address by position. The model's row is read first, then its
 * ImportChamp rows in index order, each enriched from the matching table field when the database
 * has one. For model 1 an extra discount line is inserted among them, so list positions and stored
 * order numbers differ from there on, and two small conversions translate between them.
 * Supplementary fields of the target table come after that, and company rates replace some
 * defaults last.
 */
#include "exchange/import/CatalogueImport.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QStringList>

namespace {

// Custom properties may be absent from a field, so presence is tested before the value is read and
// a missing one gives an empty text.
QString property(const dao::Field& f, const char* name)
{
    const dao::Properties p = f.Properties();
    const QString key = QString::fromLatin1(name);
    return p.Contains(key) ? p[key].Value().toString() : QString();
}

QVariant defaultOf(const dao::Field& f)
{
    // A text default is held between quotes, so "F" with its quotes becomes F; the size test keeps
    // a lone quote from being taken for both ends.
    QString d = f.DefaultValue().trimmed();
    if (d.size() >= 2 && d.startsWith(QLatin1Char('"')) && d.endsWith(QLatin1Char('"')))
        d = d.mid(1, d.size() - 2);
    // Booleans become 0 or -1, the engine's false and true: a default of No gives 0, Yes gives -1.
    if (f.Type() == dao::dbBoolean) {
        static const QStringList no = {"NO", "NON", "FALSE", "FAUX", "0", ""};
        return no.contains(d.toUpper()) ? 0 : -1;
    }
    return d;
}

void describe(LigneImport& l, const dao::Field& f)
{
    l.type = f.Type();
    l.taille = f.Size();
    l.defaut = defaultOf(f);
    const QString clair = property(f, "NomClair");
    l.designation = clair.isEmpty() ? l.nom : clair;
}

// The company's rates in place of the fields' own defaults.
void companyDefaults(CatalogueImport& c)
{
    if (c.modele.code != 1 && c.modele.code != 2)
        return;
    const CompanyParameters& p = companyParameters();
    for (LigneImport& l : c.lignes) {
        // A line aimed at another table keeps its own default, even when its field name is one of
        // those below.
        if (l.table.compare(c.modele.table, Qt::CaseInsensitive) != 0)
            continue;
        const QString n = l.nom.toLower();
        if (n == QLatin1String("fg") || n == QLatin1String("fgf"))
            l.defaut = p.FgF;
        else if (n == QLatin1String("fgmo"))
            l.defaut = p.FgMO;
        else if (n == QLatin1String("fgmat"))
            l.defaut = p.FgMat;
        else if (n == QLatin1String("ben"))
            l.defaut = p.Ben;
        else if (n == QLatin1String("codetva"))
            l.defaut = int(TauxTvaDefaut());
    }
}

} // namespace

int CatalogueImport::ordreStocke(int ligne) const
{
    if (modele.code != 1 || ligne < kLigneRemise2)
        return ligne;
    return ligne == kLigneRemise2 ? 255 : ligne - 1;
}

int CatalogueImport::ligneDeOrdre(int ordre) const
{
    if (modele.code != 1 || ordre < kLigneRemise2)
        return ordre;
    return ordre == 255 ? kLigneRemise2 : ordre + 1;
}

int CatalogueImport::ligne(const QString& nom) const
{
    // The first match wins when two tables share a field name.
    for (int i = 0; i < lignes.size(); ++i)
        if (lignes[i].nom.compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

CatalogueImport chargeCatalogue(dao::Database& base, int modele)
{
    CatalogueImport c;
    auto models = openTableOnIndex(&base, QStringLiteral("ImportModele"), QStringLiteral("Code"));
    if (!ChercheCle(models.get(), QStringLiteral("="), {modele}))
        return c;
    c.modele.code = modele;
    c.modele.nom = models->Fields(QStringLiteral("Nom")).Value().toString();
    c.modele.table = models->Fields(QStringLiteral("TableAccess")).Value().toString();
    c.modele.index = models->Fields(QStringLiteral("IndexRecherche")).Value().toString();
    for (const QString& k : models->Fields(QStringLiteral("NumChampCode")).Value().toString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        c.modele.cles.append(k.trimmed().toInt());

    const dao::TableDefs defs = base.TableDefs();
    auto fields = openTableOnIndex(&base, QStringLiteral("ImportChamp"), QStringLiteral("ModeleOrdre"));
    // Lands on the model's first row; the loop relies on the index keeping a model's rows together
    // and stops at the first row of another.
    ChercheCle(fields.get(), QStringLiteral(">="), {modele});
    for (; !fields->Eof() && fields->Fields(QStringLiteral("Modele")).Value().toInt() == modele; fields->MoveNext()) {
        LigneImport l;
        l.table = fields->Fields(QStringLiteral("Table")).Value().toString();
        l.nom = fields->Fields(QStringLiteral("Nom")).Value().toString();
        l.format = fields->Fields(QStringLiteral("Format")).Value().toString();
        l.obligatoire = fields->Fields(QStringLiteral("Obligatoire")).Value().toBool();
        // A field the database lacks keeps the structure's initial type and size, and is shown
        // under its raw name.
        if (defs.Contains(l.table) && defs[l.table].Fields().Contains(l.nom))
            describe(l, defs[l.table].Fields()[l.nom]);
        else
            l.designation = l.nom;
        c.lignes.append(l);
    }
    if (modele == 1 && c.lignes.size() >= kLigneRemise2) {
        LigneImport r;
        r.table = QStringLiteral("ElementPrixAchat");
        r.nom = QStringLiteral("RemiseFour2");
        r.designation = QStringLiteral("% Remise (2)");
        r.type = dao::dbDouble;
        r.defaut = 0;
        r.virtuelle = true;
        c.lignes[kLigneRemise2 - 1].designation = QStringLiteral("% Remise (1)");
        c.lignes.insert(kLigneRemise2, r);
    }
    if (defs.Contains(c.modele.table)) {
        const dao::Fields target = defs[c.modele.table].Fields();
        for (int i = 0; i < target.Count(); ++i) {
            const dao::Field f = target[i];
            // The presence of the property is what counts; its value is not read.
            if (!f.Properties().Contains(QStringLiteral("Supplement")))
                continue;
            LigneImport l;
            l.table = c.modele.table;
            l.nom = f.Name();
            describe(l, f);
            c.lignes.append(l);
        }
    }
    companyDefaults(c);
    return c;
}
