/*
 * Supplies the replenishment side of the order generation window: its texts, its confirmation and
 * the two calls that fill the work tables and create the orders. The base class runs the sequence,
 * calling prepare() on validation and create() once the listed orders are confirmed.
 */
#include "purchasing/autoorderswindow/frmAppro.h"

#include "purchasing/autoorders/Reappro.h"
#include "purchasing/autoorderswindow/CodeSelection.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdSais.h"

namespace {

// The values are matched to the fields of Words by position, so their order must follow the
// struct.
OrderGenerationWindow::Words replenishmentWords()
{
    return {QStringLiteral("Réapprovisionnement"),
            89,
            QStringLiteral("APPRO"),
            QStringLiteral("Réapprovisionnement : Liste des commandes à générer"),
            QStringLiteral("APPROD"),
            QStringLiteral("Réapprovisionnement : Détail de la commande "),
            QStringLiteral("CodeElem, Qte, PANet as [Prix Achat], (Qte * PANet) as [Montant Ligne]")};
}

} // namespace

frmAppro::frmAppro(QWidget* parent)
    : OrderGenerationWindow(QStringLiteral("frmAppro"), replenishmentWords(), purchasing::tablesReappro(), parent)
{
    finishBuild();
}

frmAppro* frmAppro::ActiveForm(QWidget* parent)
{
    auto* form = new frmAppro(parent);
    return openedOver(parent, form, form->chargeCommon(), form->Fournisseur);
}

bool frmAppro::prepare()
{
    // Any answer but 1 stops here, before the work tables are touched.
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous le réapprovisionnement") + QStringLiteral("@automatique du stock ?"),
                       QStringLiteral("Réapprovisionnement"), QStringLiteral("&Confirmer;+-&Annuler"))
        != 1)
        return false;
    AfficheEtat(QStringLiteral("Préparation des commandes en cours ..."));
    dao::Database& db = *companyDatabase();
    purchasing::prepareTablesReappro(db, tables());
    // A criterion left blank gives an empty filter, hence no restriction. The returned count is
    // not needed, as showOrders() queries the recap itself.
    purchasing::PrepareReappro(db, tables(), {fournisseurs_->filtre(), familles_->filtre()});
    return true;
}

QStringList frmAppro::create()
{
    // Works from what the last prepare() stored; the criteria are not read again.
    return purchasing::CreeCommandesReappro(*companyDatabase(), tables());
}
