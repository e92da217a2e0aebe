/*
 * Streams the rows of a query to a device as encoded lines, gathering them in a buffer that is
 * written out whenever it passes a threshold. The line layout itself is left to ligneExport.
 */
#include "exchange/export/ExportTexte.h"

#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/runtime/RuntimeError.h"

#include <QIODevice>

namespace {

constexpr qsizetype kMorceau = 1 << 16;

void ecrit(QIODevice& out, const QByteArray& octets)
{
    // A partial write and a failed one both differ from the size asked, and both end the export
    // with an exception.
    if (out.write(octets) != octets.size())
        throw runtime::RuntimeError(75, out.errorString());
}

} // namespace

qint64 exportToText(dao::Database& base, const QString& sql, const OptionsTexte& options, bool enEntete,
                    const QList<ExportFieldColumn>& colonnes, QIODevice& out, const std::function<void(qint64)>& progres)
{
    // Read forward once and written by pieces: a million rows are never
    // held at once.
    QByteArray morceau;
    if (enEntete && options.disposition == DispositionExport::Delimitee)
        morceau = delimitedHeading(options, colonnes);
    qint64 n = 0;
    QVector<QVariant> valeurs(colonnes.size());
    dao::ReadRows(base, sql, [&](const dao::RowReader& ligne) {
        // A row with fewer fields than columns is completed with null values.
        for (int i = 0; i < colonnes.size(); ++i)
            valeurs[i] = i < ligne.Count() ? ligne.Value(i) : QVariant();
        // The rank passed starts at 1, since n is raised just after.
        morceau += ligneExport(options, valeurs, colonnes, n + 1);
        ++n;
        if (morceau.size() > kMorceau) {
            ecrit(out, morceau);
            morceau.resize(0);
        }
        if (progres)
            progres(n);
    });
    // Writes what remains below the threshold, and the heading when there were no rows.
    ecrit(out, morceau);
    return n;
}
