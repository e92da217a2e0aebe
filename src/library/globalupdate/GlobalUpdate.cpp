#include "library/globalupdate/GlobalUpdate.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/works/WorkProgress.h"
#include "platform/dao/Recordset.h"

QString motMaj(const QString& typeListe)
{
    return typeListe == QLatin1String("ELEMOUV") ? QStringLiteral("ouvrages") : QStringLiteral("articles");
}

QString RapportMaj(int faits, int total, const QString& mot)
{
    const QString texte = QStringLiteral("i#%1 / %2 ").arg(faits).arg(total);
    if (faits > 1)
        return texte + mot + QStringLiteral(" modifiés.");
    return texte + mot.chopped(mot.endsWith(QLatin1Char('s')) ? 1 : 0) + QStringLiteral(" modifié.");
}

bool majElement(dao::Recordset* rs, const QList<ValeurMaj>& valeurs, const QString& typeListe)
{
    rs->Edit();
    writeUpdateFields(rs, valeurs, typeListe != QLatin1String("ELEMOUV"));
    return EnregistreModif(rs) == 0;
}

BilanMaj majAutomatique(dao::Database& base, dao::Recordset* rs, GlobalUpdateWalk& parcours, const QList<ValeurMaj>& valeurs,
                        const QString& typeListe, const QString& titre, bool depuisCourant)
{
    BilanMaj bilan;
    if (!depuisCourant && !parcours.premier()) {
        bilan.aucun = true;
        AfficheMessage(QStringLiteral("!#Aucun enregistrement à modifier n'est valable !"), titre);
        return bilan;
    }
    bilan.total = parcours.total();
    tables::LockedTransaction transaction(base);
    if (!transaction.started())
        return bilan;
    auto progress = works::makeProgress();
    progress->start(titre, bilan.total, QString());
    // A record another workstation holds is not counted, but the bar moves on.
    for (int position = 1;; ++position) {
        if (majElement(rs, valeurs, typeListe))
            ++bilan.faits;
        if (!progress->step(position)) {
            bilan.arrete = true;
            break;
        }
        if (!parcours.suivant())
            break;
    }
    if (!bilan.arrete)
        progress->finish();
    if (transaction.commit() != 0)
        bilan.faits = 0;
    AfficheMessage(RapportMaj(bilan.faits, bilan.total, motMaj(typeListe)), titre);
    return bilan;
}
