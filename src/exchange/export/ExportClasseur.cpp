/*
 * Puts the rows of a query into the first rows and columns of a workbook, choosing how each cell
 * is written from the field's type. The query must select its fields in the order of the columns,
 * because headings and values are matched by position. Nothing is saved here: the caller owns the
 * workbook.
 */
#include "exchange/export/ExportClasseur.h"

#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/excel/Workbook.h"
#include "platform/runtime/Format.h"

namespace {

// The fixed binary type of the files we read, which our engine has no name for.
constexpr int kBinaire = 9;

} // namespace

qint64 exportToWorkbook(dao::Database& base, const QString& sql, const QList<ExportFieldColumn>& colonnes,
                       excel::Workbook& classeur, const std::function<void(qint64)>& progres)
{
    auto rs = base.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (int i = 0; i < colonnes.size(); ++i)
        classeur.setCell(1, i + 1, colonnes[i].nom);
    qint64 n = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The heading takes row 1, so the first record, read while n is 0, goes to row 2.
        const int ligne = int(n) + 2;
        for (int i = 0; i < colonnes.size(); ++i) {
            const dao::Field f = rs->Fields(i);
            const QVariant v = f.Value();
            // A null leaves its cell unset.
            if (v.isNull())
                continue;
            const int type = f.Type();
            if (type >= dao::dbByte && type <= dao::dbDouble) {
                classeur.setCell(ligne, i + 1, v.toDouble());
            } else if (type == dao::dbMemo) {
                QString texte = v.toString();
                texte.remove(QLatin1Char('\r'));
                // Carriage returns are gone before the cut, so they don't count in the length:
                // "ab\r\ncd" cut to 4 gives "ab\nc".
                classeur.setCell(ligne, i + 1, texte.left(colonnes[i].longueur));
            } else if (type == dao::dbLongBinary || type == kBinaire) {
                classeur.setCell(ligne, i + 1, QStringLiteral("Memo or Binary Data"));
            } else if (type == dao::dbText) {
                // Our workbooks keep a text a text: no apostrophe needed.
                classeur.setCell(ligne, i + 1, v.toString());
            } else {
                classeur.setCell(ligne, i + 1, runtime::Format(v));
            }
        }
        ++n;
        if (progres)
            progres(n);
    }
    return n;
}
