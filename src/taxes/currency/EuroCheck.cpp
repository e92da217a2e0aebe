/*
 * Decides at a company's opening whether to speak of the euro. VerifieDossierEuro looks first at
 * the company's own currency, then at the record of an earlier conversion, then at the date, and
 * shows at most one of its two messages. What follows an answer goes through the shared hooks of
 * euroCheckHooks, so this code needs no window of the shell.
 */
#include "taxes/currency/EuroCheck.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "core/messages/AfficheMessage.h"
#include "platform/profile/Profile.h"

#include <QDir>

namespace taxes {

namespace {

const QString kQuestion = QStringLiteral(
    "!#Ce dossier est actuellement géré en Franc et ne@permet pas une gestion adéquate de vos fichiers"
    "@dans la monnaie officielle : l'Euro.@@Pour gérer ce dossier en Euro, vous devez lancer"
    "@la procédure de conversion de vos fichiers.@@Souhaitez-vous exécuter cette procédure maintenant ?");

EuroCheckHooks leastHooks()
{
    EuroCheckHooks h;
    h.startConversion = [](double) {
        AfficheMessage(QStringLiteral("i#La conversion des dossiers en Euro n'est pas disponible@"
                                      "dans cette version du logiciel."),
                       QStringLiteral("Passage en monnaie Euro"));
        return false;
    };
    h.openCompanyInformation = [] {};
    h.openCompanyList = [] {};
    return h;
}

void informConverted(const QString& folder)
{
    const int answer = AfficheMessage(
        QStringLiteral("i#Ce dossier est géré en Franc et a fait l'objet d'une@conversion en Euro dans le dossier [")
            + folder
            + QStringLiteral("].@@Les modifications apportées à ce dossier ne seront@pas prises en compte dans le "
                             "dossier converti."),
        QStringLiteral("Information"), QStringLiteral("&Ok;+-&Annuler"));
    // 2 is the second button, &Annuler: the user leaves this company and picks another. Ok keeps
    // it open.
    if (answer == 2)
        euroCheckHooks().openCompanyList();
}

} // namespace

EuroCheckHooks& euroCheckHooks()
{
    // Returned by reference: whoever assigns a hook changes it for all later checks, until
    // resetEuroCheckHooks.
    static EuroCheckHooks h = leastHooks();
    return h;
}

void resetEuroCheckHooks()
{
    euroCheckHooks() = leastHooks();
}

QString convertedFolderName()
{
    // Without an open company there is no folder to look in, so the path is not built from an
    // empty name.
    const QString name = currentFolderName();
    if (name.isEmpty())
        return QString();
    const QString file = QDir(company::companyFolderPath(name)).filePath(QStringLiteral("ConvEuro.txt"));
    // Trimmed, so a name made of blanks counts as not converted.
    return profile::readString(file, QStringLiteral("Dossier Euro"), QStringLiteral("Nom")).trimmed();
}

void VerifieDossierEuro()
{
    VerifieDossierEuro(QDate::currentDate());
}

void VerifieDossierEuro(const QDate& today)
{
    const bool francOver = EstPeriodeEuro(today);
    // A company in euros reads no conversion file: looking for one that is
    // not there reads its whole folder.
    if (companyParameters().DossierEuro)
        return;
    // Comes before the date test: a company already converted gets its notice even while the franc
    // period runs.
    const QString converted = convertedFolderName();
    if (!converted.isEmpty()) {
        informConverted(converted);
        return;
    }
    if (!francOver)
        return;
    const int answer = AfficheMessage(kQuestion, QStringLiteral("Passage en monnaie Euro"),
                                      QStringLiteral("+&Convertir;&Reporter"));
    // The && keeps the order: button 1 starts the conversion, and the information window opens
    // only if it reports success. &Reporter changes nothing, so the question returns at the next
    // check.
    if (answer == 1 && euroCheckHooks().startConversion(currentEuroRate()))
        euroCheckHooks().openCompanyInformation();
}

double ConvertitDevise(double, const QVariant&, const QString&, const QString&, const QString&, const QString&,
                       const QString&)
{
    return 0;
}

} // namespace taxes
