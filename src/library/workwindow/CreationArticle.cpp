/*
 * Turns a closed article form into a yes or no: the table is opened afresh and searched after the
 * wait, since the user may have left the form without saving.
 */
#include "library/workwindow/CreationArticle.h"

#include "core/forms/RetourFeuille.h"
#include "core/records/RecordForms.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"


bool CreeArticle(QWidget* appelante, const QString& code)
{
    const std::shared_ptr<RecordForm> fiche = records::recordFormFor(QStringLiteral("ElementArt"));
    if (!fiche)
        return false;
    fiche->CodeAGerer(code, 0);
    AttendRetourFeuille(appelante, fiche->fenetre());
    auto articles = openTableOnIndex(companyDatabase().get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
    return articles && ChercheCle(articles.get(), QStringLiteral("="), {code});
}
