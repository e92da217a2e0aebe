/*
 * Reads the editions of an archive library into a flat list, one entry per row, with the group
 * path and the text needed to show it. The rows come in index order, and sharedGroups tells how
 * much of one path continues the path before it, so a caller can build a tree from the list in a
 * single pass.
 */
#include "printing/archives/ArchiveOutline.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/archives/ArchiveLibrary.h"

namespace printing::archives {

QList<ArchiveEntry> listArchives(dao::Database& library, int layoutCopy)
{
    QList<ArchiveEntry> out;
    auto rs = library.OpenRecordset(kEditions, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("NomParamDate"));
    if (rs->Eof())
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        if (layoutCopy != 0 && rs->Fields(QStringLiteral("NumeroParam")).Value().toInt() != layoutCopy)
            continue;
        ArchiveEntry e;
        e.numero = rs->Fields(QStringLiteral("Numero")).Value().toInt();
        // An empty name still gives one group, with an empty text, since split keeps empty parts.
        e.groups = rs->Fields(QStringLiteral("NomParam")).Value().toString().split(QLatin1Char('@'));
        e.text = archiveLine(rs->Fields(QStringLiteral("Titre")).Value().toString(),
                             rs->Fields(QStringLiteral("Date")).Value().toDateTime());
        out << e;
    }
    return out;
}

QString archiveLine(const QString& titre, const QDateTime& date)
{
    return titre + QStringLiteral(" [") + date.toString(QStringLiteral("dd/MM/yy hh:mm")) + QLatin1Char(']');
}

int sharedGroups(const QStringList& previous, const QStringList& path)
{
    int n = 0;
    // Stops at the first difference: A, B, C after A, X, C gives 1, as the two C have different
    // parents.
    while (n < previous.size() && n < path.size() && previous[n] == path[n])
        ++n;
    return n;
}

} // namespace printing::archives
