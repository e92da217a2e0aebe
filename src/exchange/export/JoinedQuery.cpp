/*
 * Builds the export's SELECT, adding joins when a filter or a sort may name other tables. Without
 * either, the query reads the table alone.
 */
#include "exchange/export/JoinedQuery.h"

#include "exchange/export/LignesExport.h"
#include "printing/criteria/Joins.h"

#include <QRegularExpression>

QString joinedQuery(dao::Database& base, const QString& table, const QList<ExportFieldColumn>& colonnes,
                      const QString& filtre, const QString& tri)
{
    if (filtre.trimmed().isEmpty() && tri.trimmed().isEmpty())
        return requeteExport(table, colonnes, filtre, tri);
    static const QRegularExpression sens(QStringLiteral("\\b(ASC|DESC)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString source = filtre + QStringLiteral(" , ") + tri;
    // Removes the sort directions as whole words, so that the text searched for tables holds names
    // and not keywords.
    source.replace(sens, QStringLiteral(" "));
    QString from = QStringLiteral(" [") + table + QStringLiteral("] ");
    printing::criteria::ConstruitJointures(source, from, &base);
    return requeteExport(table, colonnes, filtre, tri, from);
}
