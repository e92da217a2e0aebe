/*
 * Builds a French notice listing the follow-ups whose support list names a given document. The
 * query narrows them by the first letter of the document type, and the code is then matched in
 * memory.
 */
#include "documents/editor/JobSiteNotice.h"

#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QStringList>

namespace body {

QString jobSiteNotice(dao::Database& db, const QString& typeDF, const QString& code)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Code, Libelle, Support FROM Suivi WHERE TypeSupport = %1 "
                                              "ORDER BY Code")
                                   .arg(sqlText(typeDF.left(1))),
                               dao::dbOpenSnapshot);
    // Codes in Support stand between tabs, and searching with both tabs keeps a code from matching
    // inside a longer one: 12 is not found in a list that holds 123.
    const QString cle = QLatin1Char('\t') + code + QLatin1Char('\t');
    QStringList suivis;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (rs->Fields(QStringLiteral("Support")).Value().toString().contains(cle))
            suivis << rs->Fields(QStringLiteral("Code")).Value().toString() + QStringLiteral(" - ")
                          + rs->Fields(QStringLiteral("Libelle")).Value().toString();
    }
    if (suivis.isEmpty())
        return {};
    return QStringLiteral("i#Les suivis suivants utilisent ")
           + (typeDF.startsWith(u'D') ? QStringLiteral("ce devis") : QStringLiteral("cette facture"))
           + QStringLiteral(" comme support,@veillez à les mettre à jour :@") + suivis.join(QStringLiteral(",@"));
}

} // namespace body
