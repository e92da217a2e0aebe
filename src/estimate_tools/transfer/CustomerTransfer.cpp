/*
 * Finds or creates the customer of a transferred estimate on the receiving side and writes its
 * code into the estimate. transferCustomer relies on choisit, which goes from a sure match to a
 * question put to the user; the branches that duplicate the giving side's record go through
 * copieClient. An empty code means no customer and is written like any other, so the estimate's
 * row must exist beforehand. No transaction is opened here, so undoing a partial result is up to
 * the caller.
 */
#include "estimate_tools/transfer/CustomerTransfer.h"

#include "estimate_tools/transfer/CopyByName.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <cmath>

namespace transfer {

namespace {

const QString kTitre = QStringLiteral("Import du client associé");

// `trouve` tells a missing customer from one whose name and postcode are blank.
struct Fiche {
    bool trouve = false;
    QString nom;
    QString cp;
};

Fiche fiche(dao::Database& base, const QString& code)
{
    auto rs = base.OpenRecordset(QStringLiteral("SELECT Nom, CP FROM Client WHERE Code = %1").arg(sqlText(code)),
                                 dao::dbOpenSnapshot);
    if (rs->Eof())
        return {};
    return {true, rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString()};
}

// Built with the literal helper: a name may hold quotes of either kind.
QStringList memesNomEtCP(dao::Database& base, const QString& nom, const QString& cp)
{
    QStringList codes;
    auto rs = base.OpenRecordset(QStringLiteral("SELECT Code FROM Client WHERE Nom = %1 AND CP = %2 ORDER BY Code")
                                     .arg(sqlText(nom), sqlText(cp)),
                                 dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Value().toString();
    return codes;
}

QString prochainClient(dao::Database& receveur)
{
    auto rs = receveur.OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    return ProchainCode(rs.get(), QStringLiteral("Code"), 8, QString(), false, &receveur).toString();
}

// The code under which the giving side's customer is created on the
// receiving side; empty when the user gives up.
QString codeDeCreation(const Cotes& cotes, const ClientDevis& client, Dialogue& dialogue, QChar mode)
{
    // Mode M skips the automatic code, so the user is asked at once; in the other modes the
    // dialogue is only the fallback when no next code comes out.
    QString code = mode == QLatin1Char('M') ? QString() : prochainClient(cotes.receveur);
    if (code.isEmpty())
        code = dialogue.nouveauCode(cotes.receveur, QStringLiteral("Transfert du client [%1]").arg(client.code),
                                    client.code, true);
    return code;
}

// The list answered: the chosen code, a created one, or none.
QString parLaListe(const Cotes& cotes, const ClientDevis& client, Dialogue& dialogue)
{
    const QString titre = cotes.sens == Import
        ? QStringLiteral("Associer le client %1 (%2)").arg(client.nom, client.cp)
        : QStringLiteral("Liste des clients");
    const Dialogue::Choix choix = dialogue.listeClients(cotes.receveur, titre);
    if (choix.bouton == 1)
        return choix.code;
    // Whatever button is neither 1 nor 2 counts as giving up and leaves the estimate without a
    // customer.
    if (choix.bouton != 2)
        return QString();
    // On import the new customer is entered by the user from a proposed code and nothing is copied
    // here; on export the user gives a code and the giving side's record is copied under it.
    if (cotes.sens == Import)
        return dialogue.creeClient(prochainClient(cotes.receveur));
    const QString code = dialogue.nouveauCode(
        cotes.receveur, QStringLiteral("Transfert du client [%1]").arg(client.code), client.code, true);
    // The list can be opened before choisit has checked that the giving side holds this customer,
    // hence the test here.
    if (!code.isEmpty() && fiche(cotes.donneur, client.code).trouve)
        copieClient(cotes, client.code, code);
    return code;
}

QString choisit(const Cotes& cotes, const ClientDevis& client, Dialogue& dialogue, QChar mode)
{
    // The same code may belong to another customer on this side, so the name and postcode must be
    // equal too before it is accepted.
    const Fiche memeCode = fiche(cotes.receveur, client.code);
    if (memeCode.trouve && memeCode.nom == client.nom && memeCode.cp == client.cp)
        return client.code;

    const QStringList memes = memesNomEtCP(cotes.receveur, client.nom, client.cp);
    // A single namesake with the same postcode is taken without asking: if the estimate's C10
    // exists here only as C25, the estimate is linked to C25.
    if (memes.size() == 1)
        return memes.first();
    // Several candidates cannot be told apart by the code, so the user picks one or gives up.
    if (memes.size() > 1) {
        const int r = AfficheMessage(QStringLiteral("?#Le client ") + client.nom + QStringLiteral(" n'est pas référencé")
                                         + QStringLiteral("@sous le même code dans le fichier clients.@@Souhaitez-vous "
                                                          "consulter la liste des clients@pour sélectionner la "
                                                          "référence de ce client ?"),
                                     kTitre, QStringLiteral("+&Liste;-&Annuler"));
        return r == 1 ? parLaListe(cotes, client, dialogue) : QString();
    }

    const bool source = fiche(cotes.donneur, client.code).trouve;
    // There is no record to copy from here on. An export ends without a customer and without a
    // message; an import offers the list, provided the estimate carries a customer code at all.
    if (!source) {
        if (cotes.sens != Import || client.code.isEmpty())
            return QString();
        const int r = AfficheMessage(QStringLiteral("?#Le client [") + client.code + QStringLiteral("] ") + client.nom
                                         + QStringLiteral("@n'est pas présent dans le fichier d'import.@@Souhaitez-vous "
                                                          "consulter la liste des clients@pour associer un client "
                                                          "existant au devis ?"),
                                     kTitre, QStringLiteral("+&Liste;-&Annuler"));
        return r == 1 ? parLaListe(cotes, client, dialogue) : QString();
    }
    // The code is free and no namesake was found, so the customer is copied under its own code
    // without a question.
    if (!memeCode.trouve) {
        copieClient(cotes, client.code, client.code);
        return client.code;
    }
    // Only one case is left: the code is taken by a customer with another name or postcode. That
    // record is not touched; the user links to a customer of the list or creates this one under a
    // new code.
    const int r = AfficheMessage(
        QStringLiteral("?#Le client [") + client.code + QStringLiteral("] ") + client.nom
            + QStringLiteral(", destinataire du devis [") + client.devis + QStringLiteral("]")
            + QStringLiteral("@n'est pas présent sous le même nom ou même code postal dans le@fichier clients.@@"
                             "Souhaitez-vous consulter la liste des clients existants afin d'établir@la "
                             "correspondance avec ce client, ou créer ce client sous une@nouvelle référence ?"),
        kTitre, QStringLiteral("+&Liste;&Créer;-&Annuler"));
    if (r == 1)
        return parLaListe(cotes, client, dialogue);
    if (r != 2)
        return QString();
    const QString code = codeDeCreation(cotes, client, dialogue, mode);
    if (!code.isEmpty())
        copieClient(cotes, client.code, code);
    return code;
}

} // namespace

double Cotes::convertit(double montant) const
{
    // A zero or negative rate leaves the amount as it is, which also rules out a division by zero.
    if (!conversion() || taux <= 0)
        return montant;
    // The rate divides towards the euro and multiplies away from it. With a rate of 4 and two
    // decimals, 10.5 gives 2.625, rounded to 2.63, when the receiving side is in euros, and 42
    // when it is not.
    const double v = euroReceveur ? montant / taux : montant * taux;
    const double p = std::pow(10.0, decimalesPU);
    return std::round(v * p) / p;
}

void copieClient(const Cotes& cotes, const QString& codeDonneur, const QString& code)
{
    auto from = cotes.donneur.OpenRecordset(
        QStringLiteral("SELECT * FROM Client WHERE Code = %1").arg(sqlText(codeDonneur)), dao::dbOpenSnapshot);
    // A customer absent from the giving side is passed over without any signal, so callers that
    // depend on the copy check its presence first.
    if (from->Eof())
        return;
    auto to = cotes.receveur.OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
    // These values win over the copied ones in copieParNom; fields not named here keep the giving
    // side's value.
    QVariantMap valeurs{{QStringLiteral("Code"), code}, {QStringLiteral("Solde"), 0.0}};
    if (cotes.conversion()) {
        // Only these two amounts are converted. Solde needs no conversion, being reset to zero.
        for (const char* champ : {"CA", "PlafondEnCours"}) {
            const QString nom = QString::fromLatin1(champ);
            valeurs.insert(nom, cotes.convertit(from->Fields(nom).Value().toDouble()));
        }
        if (cotes.euroReceveur)
            valeurs.insert(QStringLiteral("CalculEuro"), true);
    }
    copieParNom(*from, *to, valeurs);
}

QString transferCustomer(const Cotes& cotes, const ClientDevis& client, Dialogue& dialogue, QChar mode)
{
    const QString code = choisit(cotes, client, dialogue, mode);
    // Runs for an empty code too, because the estimate's row was copied with the giving side's
    // customer code, which may mean another customer here.
    cotes.receveur.Execute(QStringLiteral("UPDATE Devis SET CodeClient = %1 WHERE Code = %2")
                               .arg(sqlText(code), sqlText(client.devis)));
    return code;
}

} // namespace transfer
