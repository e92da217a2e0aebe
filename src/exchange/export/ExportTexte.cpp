#include "exchange/export/ExportTexte.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QIODevice>

namespace {

void ecrit(QIODevice& out, const QByteArray& octets)
{
    if (out.write(octets) != octets.size())
        throw runtime::RuntimeError(75, out.errorString());
}

} // namespace

qint64 exporteTexte(dao::Database& base, const QString& sql, const OptionsTexte& options, bool enEntete,
                    const QList<ColonneExport>& colonnes, QIODevice& out, const std::function<void(qint64)>& progres)
{
    auto rs = base.OpenRecordset(sql, dao::dbOpenSnapshot);
    if (enEntete && options.disposition == DispositionExport::Delimitee)
        ecrit(out, enteteDelimitee(options, colonnes));
    qint64 n = 0;
    QVector<QVariant> valeurs(colonnes.size());
    for (; !rs->Eof(); rs->MoveNext()) {
        for (int i = 0; i < colonnes.size(); ++i)
            valeurs[i] = rs->Fields(i).Value();
        ecrit(out, ligneExport(options, valeurs, colonnes, n + 1));
        ++n;
        if (progres)
            progres(n);
    }
    return n;
}
