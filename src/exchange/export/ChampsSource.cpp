#include "exchange/export/ChampsSource.h"

#include "lists/sql/FieldInfo.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/TableDef.h"

QList<ColonneExport> champsSource(dao::Database& base, const QString& table)
{
    QList<ColonneExport> champs;
    const dao::TableDef t = base.TableDefs()[table];
    lists::FieldCaptions libelles(&base, t.Name());
    const dao::Fields fields = t.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        ColonneExport c;
        c.nom = f.Name();
        c.libelle = libelles(QLatin1Char('[') + t.Name() + QStringLiteral("].[") + f.Name() + QLatin1Char(']'));
        if (c.libelle.trimmed().isEmpty())
            c.libelle = f.Name();
        // Two fields of one caption could not be told apart again.
        if (RetourneNom(champs, c.libelle) != QString())
            c.libelle += QStringLiteral(" (") + f.Name() + QLatin1Char(')');
        c.type = f.Type();
        c.longueur = longueurParDefaut(c.type, f.Size());
        c.format = formatParDefaut(c.type);
        champs << c;
    }
    return champs;
}

QString RetourneNom(const QList<ColonneExport>& champs, const QString& libelle)
{
    for (const ColonneExport& c : champs)
        if (c.libelle == libelle)
            return c.nom;
    for (const ColonneExport& c : champs)
        if (c.nom.compare(libelle, Qt::CaseInsensitive) == 0)
            return c.nom;
    return QString();
}

QList<ColonneExport> colonnesCompletes(const QList<ColonneExport>& champs, const QList<ColonneExport>& selection)
{
    QList<ColonneExport> out;
    for (ColonneExport c : selection) {
        c.nom = RetourneNom(champs, c.libelle);
        for (const ColonneExport& f : champs)
            if (f.nom == c.nom)
                c.type = f.type;
        out << c;
    }
    return out;
}
