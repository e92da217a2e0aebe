// "LIGNEMETRE": the measured rows of a line, one a request.
#include "documents/printvalues/Fields.h"

#include "documents/printvalues/CacheEdition.h"
#include "platform/dao/Recordset.h"

#include <QStringList>

namespace printvalues {

namespace {

const QString kRowEnd = QStringLiteral("\r\n");

// Place 0 waits with the first word of the formula, places 1 to 3 with the three tab-separated
// columns of the results, one text per column.
void load(MeasuredRows& rows, dao::Recordset& lignes, const QString& code, int ligne)
{
    rows = MeasuredRows();
    // Noted before the lookup, so a line that is not found is not loaded again at the next
    // request.
    rows.line = ligne;
    const LigneDocument* found = documentLine(lignes, code, ligne);
    if (!found)
        return;
    const LigneDocument& line = *found;
    rows.pending[0] = line.FormuleMetre.section(QLatin1Char(' '), 0, 0);
    if (line.ResultatMetre.isEmpty())
        return;
    std::array<QStringList, 3> columns;
    for (const QString& row : line.ResultatMetre.split(kRowEnd))
        for (int c = 0; c < 3; ++c)
            columns[std::size_t(c)] << row.section(QLatin1Char('\t'), c, c);
    for (int c = 0; c < 3; ++c)
        rows.pending[std::size_t(c + 1)] = columns[std::size_t(c)].join(kRowEnd);
}

// Cuts the first row off `text`: "a\r\nb" returns "a" and leaves "b". The last row leaves it
// empty.
QString takeFirstRow(QString& text)
{
    const qsizetype end = text.indexOf(kRowEnd);
    QString row = end < 0 ? text : text.left(end);
    text = end < 0 ? QString() : text.mid(end + kRowEnd.size());
    return row;
}

} // namespace

bool nextMeasuredRow(dao::Recordset& lignes, const QString& code, int ligne)
{
    MeasuredRows& rows = cacheEdition().measured;
    // The first request for a line loads its rows, and the following ones carry on where the last
    // stopped.
    if (rows.line != ligne)
        load(rows, lignes, code, ligne);
    bool any = false;
    for (std::size_t i = 0; i < rows.pending.size(); ++i) {
        rows.current[i] = takeFirstRow(rows.pending[i]);
        // A row that is blank throughout still counts while others wait behind it.
        any = any || !rows.current[i].isEmpty() || !rows.pending[i].isEmpty();
    }
    return any;
}

} // namespace printvalues
