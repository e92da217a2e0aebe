/*
 * Lists the fields of a source table as export columns and links captions back to field names. The
 * caption acts as the key between a saved column and its field, so champsSource keeps captions
 * distinct and RetourneNom does the lookup for both other functions.
 */
#include "exchange/export/ChampsSource.h"

#include "lists/sql/FieldInfo.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/TableDef.h"

QList<ExportFieldColumn> champsSource(dao::Database& base, const QString& table)
{
    QList<ExportFieldColumn> champs;
    const dao::TableDef t = base.TableDefs()[table];
    lists::FieldCaptions libelles(&base, t.Name());
    const dao::Fields fields = t.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        ExportFieldColumn c;
        c.nom = f.Name();
        c.libelle = libelles(QLatin1Char('[') + t.Name() + QStringLiteral("].[") + f.Name() + QLatin1Char(']'));
        // A blank caption falls back on the field name before the duplicate test. A second field
        // "Nom2" captioned "Client" then becomes "Client (Nom2)".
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

QString RetourneNom(const QList<ExportFieldColumn>& champs, const QString& libelle)
{
    // Captions are tried over the whole list before any name, so an exact caption wins over an
    // earlier field whose name matches. Only names ignore case.
    for (const ExportFieldColumn& c : champs)
        if (c.libelle == libelle)
            return c.nom;
    for (const ExportFieldColumn& c : champs)
        if (c.nom.compare(libelle, Qt::CaseInsensitive) == 0)
            return c.nom;
    return QString();
}

QList<ExportFieldColumn> colonnesCompletes(const QList<ExportFieldColumn>& champs, const QList<ExportFieldColumn>& selection)
{
    QList<ExportFieldColumn> out;
    for (ExportFieldColumn c : selection) {
        c.nom = RetourneNom(champs, c.libelle);
        // An unanswered caption leaves the type as it was.
        for (const ExportFieldColumn& f : champs)
            if (f.nom == c.nom)
                c.type = f.type;
        out << c;
    }
    return out;
}
