/*
 * Turns the code typed by the user into the code of a supplier to attach articles to, asking
 * questions when the code belongs to an agency. The lookups go in order: existing supplier,
 * agency, supplier of the same name, and last a new supplier copied from the agency row. The
 * agencies must already be in ImportCleAgc, which litAgences fills.
 */
#include "catalogues/cletariff/FournisseurCle.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace cletariff {

namespace {

constexpr int kLargeurNomFournisseur = 30;
const QString kTitreFournisseur = QStringLiteral("Fournisseur");

std::unique_ptr<dao::Recordset> cherche(dao::Database& db, const QString& sql)
{
    return db.OpenRecordset(sql, dao::dbOpenSnapshot);
}

} // namespace

QString fournisseurDeAgence(dao::Database& societe, const QString& saisi, const QString& abrege)
{
    const QString code = saisi.trimmed();
    const QString cle = sqlText(code, QLatin1Char('\''));
    // Suppliers are tried first, so a code present in both tables means the supplier and no
    // question is asked.
    if (!cherche(societe, QStringLiteral("SELECT Code FROM Fournisseur WHERE Code = ") + cle)->Eof())
        return code;
    auto agence = cherche(societe, QStringLiteral("SELECT * FROM ImportCleAgc WHERE Code = ") + cle);
    if (agence->Eof()) {
        AfficheMessage(QStringLiteral("!#Le code saisi ne correspond ni une agence,@ni un fournisseur existant."),
                       QStringLiteral("ERREUR"));
        return QString();
    }
    // The same cut name serves for the search and for the new row, so an agency transferred once
    // is found again. With "SONEPAR", the prefix takes 10 of the 30 characters and leaves 20 for
    // the agency's name.
    const QString nom = (abrege + QStringLiteral(" - ") + (*agence)["Nom"].Value().toString()).left(kLargeurNomFournisseur);
    auto meme = cherche(societe, QStringLiteral("SELECT Code, Nom FROM Fournisseur WHERE Nom = ") + sqlText(nom, QLatin1Char('\'')));
    if (!meme->Eof()) {
        const QString existant = meme->Fields(0).Value().toString();
        // A refusal does not end the import: it goes on to the offer of a new supplier.
        if (AfficheMessage(QStringLiteral("?#L'agence '") + code + QStringLiteral("' semble correspondre@au fournisseur suivant :@@[")
                               + existant + QStringLiteral("] ") + nom
                               + QStringLiteral("@@Souhaitez-vous utiliser ce fournisseur ?"),
                           kTitreFournisseur, QStringLiteral("+&Oui;-&Non"))
            == 1)
            return existant;
    }
    if (AfficheMessage(QStringLiteral("i#Pour pouvoir rattacher les nouveaux éléments à une@agence, vous devez d'abord "
                                      "transférer cette agence@en fournisseur.@@Désirez-vous effectuer cette opération ?"),
                       kTitreFournisseur, QStringLiteral("+&Oui;-&Non"))
        != 1) {
        AfficheMessage(QStringLiteral("!#Transfert annulé."), QStringLiteral("Abandon"));
        return QString();
    }
    auto fournisseurs = societe.OpenRecordset(QStringLiteral("Fournisseur"), dao::dbOpenTable);
    fournisseurs->SetIndex(QStringLiteral("Code"));
    fournisseurs->AddNew();
    (*fournisseurs)["Nom"] = nom;
    // Both tables use the same column names here, so one name serves for reading and writing.
    for (const char* champ : {"Tel", "Fax", "Adr", "SuiteAdr", "CP", "Ville", "Interloc"})
        (*fournisseurs)[champ] = (*agence)[champ].Value().toString();
    // Saved under the next free code, even when another workstation takes one meanwhile.
    const QString nouveau = saveUnderNextCode(fournisseurs.get(), QStringLiteral("Code"), 8, QString(), true, &societe).toString();
    if (nouveau.isEmpty())
        return QString();
    AfficheMessage(QStringLiteral("i#L'agence a été intégrée sous le code fournisseur '") + nouveau + QStringLiteral("'."),
                   QStringLiteral("Information"));
    return nouveau;
}

} // namespace cletariff
