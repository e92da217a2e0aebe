// The supplier's order lines still to invoice, listed from the invoice (F8)
// and taken into it with what is left to invoice of each.
#include "purchasing/invoicewindow/frmFactureFour.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "lists/window/ChosenRows.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"

namespace {

const QString kListe = QStringLiteral("CDEFACFOU");

// Lines of the supplier's orders not yet invoiced up to the larger of the
// ordered and delivered quantities; the code is compared, not matched. The
// order windows leave the delivered and invoiced quantities empty until
// they are first written: empty counts as 0.
QString sqlLignesAFacturer(const QString& fournisseur)
{
    return QStringLiteral("SELECT CmdFouLigne.Code, CmdFou.DateCmd, CmdFouLigne.NumLig, CmdFouLigne.ID,"
                          " CmdFouLigne.CodeElem, Left(CmdFouLigne.Libelle, 100) as [Libellé], CmdFouLigne.Qte,"
                          " CmdFouLigne.QteLivr, CmdFouLigne.QteFac"
                          " FROM CmdFouLigne INNER JOIN CmdFou ON CmdFouLigne.Code = CmdFou.Code"
                          " WHERE (CmdFou.CodeFou = ")
           + sqlText(fournisseur, QLatin1Char('\''))
           + QStringLiteral(") AND (CmdFouLigne.TypeLig <> 'I' AND CmdFouLigne.TypeLig <> '')"
                            " AND (IIf(IsNull(CmdFouLigne.QteFac), 0, CmdFouLigne.QteFac)"
                            " < IIf(CmdFouLigne.QteLivr > CmdFouLigne.Qte,"
                            " CmdFouLigne.QteLivr, CmdFouLigne.Qte))"
                            " ORDER BY CmdFouLigne.Code, CmdFouLigne.NumLig");
}

} // namespace

bool frmFactureFour::isOrderList(const QString& typeListe)
{
    return typeListe.compare(kListe, Qt::CaseInsensitive) == 0;
}

void frmFactureFour::openOrderLines()
{
    if (!facture_->lectureSeule.isEmpty())
        return;
    const QString fournisseur = facture_->entete.CodeFou.trimmed();
    if (fournisseur.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Fournisseur' doit être renseignée !"), windowTitle());
        field(InvoiceField::Fournisseur)->setFocus();
        return;
    }
    lists::DefListe def;
    def.typeListe = kListe;
    def.table = QStringLiteral("CmdFouLigne");
    def.sqlDefaut = sqlLignesAFacturer(fournisseur);
    // The standard view keeps the query it was first made with: another
    // supplier's lines would be offered.
    def.forceSqlVueStd = true;
    def.boutons = QStringLiteral("0,&Fermer,Ech,27,2;1,&Valider,F2,113,1");
    def.multiSelect = true;
    def.feuille = this;
    def.titre = QStringLiteral("Lignes de commandes à facturer [Fournisseur ") + fournisseur + QLatin1Char(']');
    def.simple = true;
    lists::InitialiseListe(this, def);
}

// The marked lines, else the current one.
void frmFactureFour::takeOrderLines(lists::frmZUVListe* liste)
{
    QVector<QPair<QString, qint32>> choisies;
    lists::forEachChosenRow(liste, [&] {
        choisies.append({liste->valeur(QStringLiteral("Code")).toString(), liste->valeur(QStringLiteral("ID")).toInt()});
    });
    if (facture_->IntegreLignesCommande(choisies) > 0) {
        fillGrid();
        showState();
    }
}
