/*
 * Keeps a layout number field in step with the name shown beside it. ValideParametrage handles a
 * number typed by hand, with the former text as fallback, while ChoisitParametrage takes one from
 * the print dialog. On either path a new number goes through ChercheParamEdition, which is handed
 * the name widget too.
 */
#include "printing/layoutfield/LayoutField.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdSais.h"
#include "printing/ChercheParamEdition.h"
#include "printing/Edition.h"

namespace printing {

void AvertitAucunParametrage(const QString& titre)
{
    AfficheMessage(QStringLiteral("i#Aucun paramétrage d'édition n'a été@défini pour cette option.@@Veuillez vous "
                                  "référer à l'option : @'Utilitaires : Paramétrage Editions'@du module "
                                  "'Initialisation'."),
                   titre);
}

bool ValideParametrage(const QString& type, ctl::StdSais* field, const QString& former, QWidget* nom)
{
    const QString texte = field->Text().trimmed();
    // The untrimmed text is compared, so a field left unchanged passes without a lookup or a
    // message.
    if (field->Text() == former)
        return true;
    if (texte.isEmpty()) {
        field->SetText(former);
        return true;
    }
    // toInt gives 0 for text that is not a number, so letters are looked up as layout 0.
    if (ChercheParamEdition(type, texte.toInt(), nom))
        return true;
    field->SetText(former);
    AfficheErreurSaisie(field, QStringLiteral("!#Ce paramétrage n'existe pas !@@Appuyez sur la touche F4, "
                                              "ou cliquez sur@l'icône de recherche pour consulter la liste."));
    return false;
}

bool ChoisitParametrage(const QString& type, ctl::StdSais* field, QWidget* nom, int* exemplaires)
{
    PrintDialogRequest request;
    request.typeParam = type;
    request.numero = field->Text().toInt();
    if (exemplaires)
        request.exemplaires = *exemplaires;
    const auto choice = SaisieEdition(request);
    if (!choice.valid)
        return false;
    field->SetText(QString::number(choice.numero));
    // Written only after a valid choice: a cancelled dialog leaves the caller's copies alone.
    if (exemplaires)
        *exemplaires = choice.exemplaires;
    ChercheParamEdition(type, choice.numero, nom);
    return true;
}

} // namespace printing
