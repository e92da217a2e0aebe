#include "library/globalupdate/CatalogueMaj.h"

#include "company/vat/ListeTva.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/storage/Types.h"

namespace {

QString propriete(const dao::Field& f, const QString& nom)
{
    const dao::Properties p = f.Properties();
    return p.Contains(nom) ? p[nom].Value().toString() : QString();
}

// Column names are matched as the database does, without case; extra
// fields are also known by their `NomClair`.
int chercheColonne(const dao::Fields& champs, const QString& nom)
{
    for (int i = 0; i < champs.Count(); ++i)
        if (champs[i].Name().compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < champs.Count(); ++i)
        if (propriete(champs[i], QStringLiteral("NomClair")).compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The company's list without its trailing flags: the catalogue adds its own.
QString choixTva()
{
    QString liste = ListeTva();
    if (liste.endsWith(QLatin1String(";#F")))
        liste.chop(3);
    return liste;
}

} // namespace

QString tableMaj(const QString& typeListe)
{
    return typeListe == QLatin1String("ELEMOUV") ? QStringLiteral("ElementOuv") : QStringLiteral("ElementArt");
}

QString descriptionMaj(const QString& typeListe)
{
    const QString tva = QStringLiteral("CodeTVA|") + choixTva() + QStringLiteral("\\M/");
    if (typeListe == QLatin1String("ELEMOUV"))
        return QStringLiteral("Famille|R;M|FAMOUV|FamilleOuvrage/MotCle|20/Unite|3;m/") + tva
               + QStringLiteral("Note|20;m/");
    QString d = QStringLiteral("Famille|R;M|FAMART|FamilleArticle/MotCle|20/Unite|3;m/CompteVente|7\\C/"
                               "CompteAchat|6\\C/")
                + tva + QStringLiteral("Info|30;m/SuiteInfo|30;m/Note|20;m/");
    for (int i = 0; i <= 5; ++i)
        d += QStringLiteral("CompteVenteTva%1|7\\C/").arg(i);
    for (int i = 0; i <= 5; ++i)
        d += QStringLiteral("CompteAchatTva%1|6\\C/").arg(i);
    return d;
}

void LitRubSup(dao::Database& base, const QString& table, QString& description)
{
    const dao::Fields champs = base.TableDefs()[table].Fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs[i];
        if (!f.Properties().Contains(QStringLiteral("Supplement")))
            continue;
        description += propriete(f, QStringLiteral("NomClair")) + QLatin1Char('|')
                       + propriete(f, QStringLiteral("FormatSaisie"));
        if (f.Type() == dao::dbText && f.Size() == 1)
            description += QStringLiteral("\\M");
        description += QLatin1Char('/');
    }
}

QList<ChampMaj> construitCatalogue(dao::Database& base, const QString& table, const QString& description)
{
    QList<ChampMaj> catalogue;
    const dao::Fields champs = base.TableDefs()[table].Fields();
    for (const QString& entree : description.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (catalogue.size() >= kChampsMaj)
            break;
        const QStringList parts = entree.split(QLatin1Char('|'));
        ChampMaj c;
        c.colonne = parts.value(0);
        c.format = parts.value(1);
        c.liste = parts.value(2);
        c.tableLiee = parts.value(3);
        if (c.liste == QLatin1String("FAMART") || c.liste == QLatin1String("FAMOUV"))
            c.colonne = QStringLiteral("Famille");
        const int i = chercheColonne(champs, c.colonne);
        if (i < 0)
            continue;
        const dao::Field f = champs[i];
        c.colonne = f.Name();
        c.nom = propriete(f, QStringLiteral("NomClair"));
        c.taille = f.Type() == dao::dbText ? f.Size() : 0;
        if (c.format.endsWith(QLatin1String("\\M"))) {
            c.type = kTypeChoix;
            c.format.chop(2);
        } else if (const qsizetype at = c.format.indexOf(QLatin1String("\\C")); at >= 0) {
            c.type = kTypeCompte;
            c.format.truncate(at);
        } else {
            c.type = f.Type();
        }
        catalogue.append(c);
    }
    return catalogue;
}
