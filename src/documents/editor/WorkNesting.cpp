/*
 * Decides whether a work may go in at a given line, from the cheapest test to the dearest: the
 * line's level and type first, then a query on the candidate's components. A refusal shows its
 * message before returning false, so the caller has nothing to add.
 */
#include "documents/editor/WorkNesting.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "documents/editor/LineTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace body {

namespace {

// The inner join keeps the components whose code is itself in the works table, so one row is
// enough to answer yes.
bool holdsAWork(dao::Database& db, const QString& code)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT ElementCompo.CodeCompo FROM ElementCompo INNER JOIN ElementOuv "
                                              "ON ElementCompo.CodeCompo = ElementOuv.Code WHERE ElementCompo.CodeOuv = ")
                                   + sqlText(code),
                               dao::dbOpenSnapshot);
    return !rs->Eof();
}

} // namespace

bool PeutIntegrerOuvrage(dao::Database& db, int niveau, QChar type, const QString& code)
{
    if (niveau < 1 || type == kWork)
        return true;
    const QString titre = QStringLiteral("Intégration impossible");
    // At level 2 an ordinary line is refused without a query, while a sub-work line goes on to the
    // component check.
    if (niveau >= 2 && type != kSubWork) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas intégrer un ouvrage@à l'intérieur d'un sous-ouvrage !"), titre);
        return false;
    }
    if (holdsAWork(db, code)) {
        AfficheMessage(QStringLiteral("!#L'ouvrage '") + code
                           + QStringLiteral("' contient déjà un ouvrage !@@Un ouvrage ne peut contenir un ouvrage@qui "
                                            "contient lui-même un ouvrage."),
                       titre);
        return false;
    }
    return true;
}

} // namespace body
