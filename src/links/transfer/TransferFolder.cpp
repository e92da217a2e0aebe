/*
 * Decides which folder the transfer files go to and handles the transfer's task entries.
 * dossierTransfert tries the possible places in a fixed order and returns at the first that
 * applies. Callers must test ok before using the folder, since a refused place comes back with ok
 * false.
 */
#include "links/transfer/TransferFolder.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/AfficheMessage.h"
#include "core/taskfile/Taches.h"
#include "links/accounting/LienCompta.h"
#include "links/accounting/LienEdition.h"
#include "platform/files/Paths.h"
#include "security/rights/Works.h"

namespace accountingtransfer {

namespace {

const QString kPlaceTitle = QStringLiteral("Transfert comptable");

bool edition(const accounting::LienCompta& l)
{
    return l.actif && (l.produit == QLatin1String("RURUVEVI") || l.produit == QLatin1String("ZUROZIZU"));
}

} // namespace

TransferPlace dossierTransfert()
{
    const accounting::LienCompta& l = accounting::lienCompta();
    TransferPlace place;
    if (edition(l)) {
        place.folder = files::folderText(accounting::RepertoireDossierCompta());
        // An empty folder leaves ok false, and no message is shown here.
        place.ok = !place.folder.isEmpty();
        return place;
    }
    if (l.actif && l.produit == QLatin1String("COMPTA")) {
        place.folder = l.repCompta;
        // With no company configured, the name of the current company folder is used.
        place.company = l.socCompta.isEmpty() ? currentFolderName() : l.socCompta;
        place.ok = true;
        return place;
    }
    bool base = false;
    bool folder = false;
    bool company = false;
    CheminCompta(base, folder, company);
    const QString configured = l.repCompta;
    // Tested before the plain folder case, which could otherwise accept a directory holding
    // accounting data. The place is returned with ok still false and no folder.
    if (company || base) {
        // The files would be written into the data of an accounting program
        // that this link does not drive.
        AfficheMessage(QStringLiteral("!#Le répertoire de transfert ") + files::nativePath(configured)
                           + QStringLiteral("@contient les données d'une comptabilité")
                           + (company ? QStringLiteral(" (dossier ") + l.socCompta + QStringLiteral(").")
                                      : QStringLiteral(" (COMPTA.MDB)."))
                           + QStringLiteral("@@Choisissez la liaison correspondante ou un autre répertoire")
                           + QStringLiteral("@dans le paramétrage de la comptabilité."),
                       kPlaceTitle);
        return place;
    }
    // An empty path or a bare "/" does not count as configured, even when the folder flag is set;
    // the company folder is used instead.
    if (folder && !configured.isEmpty() && configured != QLatin1String("/")) {
        place.folder = configured;
        place.ok = true;
        return place;
    }
    place.folder = company::companyFolderPath(currentFolderName());
    // The files go to the company's folder: the user is told which one.
    // It is set in Initialisation > Options > Paramétrage Comptabilité.
    AfficheMessage(QStringLiteral("i#Le chemin d'accès au répertoire de la comptabilité, spécifié")
                       + QStringLiteral("@dans le Paramétrage Comptabilité, est incorrect ou inexistant.")
                       + QStringLiteral("@@Le transfert s'effectuera donc dans le dossier de la société :@")
                       + files::nativePath(place.folder),
                   kPlaceTitle);
    // The message above is only a notice: the transfer goes on in the company folder.
    place.ok = true;
    return place;
}

// For "Transfert Compta" the result is that of AjouteTravail, so it can be false. Other names
// return true at once.
bool DebuteTacheTransfert(const QString& name)
{
    if (name == QLatin1String("Transfert Compta"))
        return security::AjouteTravail(82);
    return true;
}

// Knows four names, whereas DebuteTacheTransfert registers only one. The entry is removed by its
// text, "X " followed by the code: "Relance" removes "X RELCLI". An unknown name leaves the text
// empty and removes nothing.
void TacheTransfert(const QString& name)
{
    QString entry;
    if (name == QLatin1String("Transfert Financier"))
        entry = QStringLiteral("EXT-VELMPRAD");
    else if (name == QLatin1String("Transfert Compta"))
        entry = QStringLiteral("TRANSCOMPTA");
    else if (name == QLatin1String("Relance"))
        entry = QStringLiteral("RELCLI");
    else if (name == QLatin1String("Remise Bqe"))
        entry = QStringLiteral("REMISE BANQUE");
    if (!entry.isEmpty())
        RetireTache(QStringLiteral("X ") + entry);
}

} // namespace accountingtransfer
