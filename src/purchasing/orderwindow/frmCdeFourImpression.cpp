/*
 * Prints the supplier order held by the order window and answers the print engine's calls about
 * it. ImpressionCdeFour fills an edition description, builds a fresh answer object for the order's
 * code and launches the edition. FROMZUVIMPR passes the engine's messages on to that object, or
 * starts the print again when asked. The stock update is handed to the order itself.
 */
#include "purchasing/orderwindow/frmCdeFour.h"

#include "core/messages/AfficheEtat.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/SourceField.h"
#include "purchasing/orders/OrderPrintAnswers.h"

#include <QDateTime>

namespace {

const QString kEdition = QStringLiteral("CDEFOUR");

} // namespace

// A null Mode opens the print dialog, preset with the default parameters, the default output and
// one copy. Any other Mode is used as the output directly and keeps the other defaults.
void frmCdeFour::ImpressionCdeFour(QChar Mode)
{
    guard(" (IC)", [&] {
        const purchasing::EnteteCommande& e = commande_->entete;
        printing::DescriptionEdition edition;
        edition.TypeEdition = kEdition;
        edition.NumParam = printing::LitParamDefaut(kEdition);
        edition.Sortie = printing::SortieParDefaut();
        edition.Exemplaires = 1;
        edition.Feuille = this;
        if (Mode.isNull()) {
            printing::PrintDialogRequest demande;
            demande.typeParam = kEdition;
            demande.numero = edition.NumParam;
            demande.mode = edition.Sortie;
            demande.exemplaires = edition.Exemplaires;
            const printing::PrintDialogRequest::Choice choix = printing::SaisieEdition(demande);
            // Leaving here keeps reponses_ as the previous print built it.
            if (!choix.valid)
                return;
            edition.NumParam = choix.numero;
            edition.Sortie = choix.mode;
            edition.Exemplaires = choix.exemplaires;
        } else {
            edition.Sortie = Mode;
        }
        edition.Titre = QStringLiteral("Commande '") + e.Code + QLatin1Char('\'');
        // Tested once the output is settled, so a fax chosen in the dialog counts too. An unknown
        // supplier leaves the number and name empty, but its code and the sending time are filled
        // in.
        if (edition.Sortie == QLatin1Char(printing::kOutputFax)) {
            auto fournisseurs = base_->OpenRecordset(QStringLiteral("Fournisseur"), dao::dbOpenTable);
            fournisseurs->SetIndex(QStringLiteral("Code"));
            if (ChercheCle(fournisseurs.get(), QStringLiteral("="), {e.CodeFou})) {
                edition.NumFax = LitValeurChamp(fournisseurs.get(), QStringLiteral("Fax")).toString();
                edition.NomTiers = LitValeurChamp(fournisseurs.get(), QStringLiteral("Nom")).toString();
            }
            edition.IdTiers = e.CodeFou;
            const QDateTime maintenant = QDateTime::currentDateTime();
            edition.DateEnv = maintenant.date().toString(QStringLiteral("dd/MM/yyyy"));
            edition.HeureEnv = maintenant.time().toString(QStringLiteral("hh:mm"));
        }
        // Must exist before LanceEdition, since FROMZUVIMPR answers from it.
        reponses_ = std::make_unique<purchasing::OrderPrintAnswers>(e.Code, &printing::sourceField);
        printing::LanceEdition(edition);
        AfficheEtat(QString());
    });
}

QVariant frmCdeFour::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    if (Msg == printing::kCallPrintAgain) {
        // value(0) gives an invalid variant on an empty list, hence an empty string and a null
        // Mode: the dialog opens again.
        const QString sortie = ARG.value(0).toString();
        ImpressionCdeFour(sortie.isEmpty() ? QChar() : sortie.at(0));
        return {};
    }
    return reponses_ ? reponses_->FROMZUVIMPR(Msg, ARG) : QVariant();
}

bool frmCdeFour::MajStock()
{
    bool fait = false;
    // An exception trapped here leaves fait at false.
    guard(" (MS)", [&] { fait = commande_->MajStock(); });
    return fait;
}
