/*
 * Reads, writes and deletes the due dates of one dossier in its Echeance table, opening the
 * database afresh in each method. Lit records the key and loads the fields, then Ecrit updates the
 * row at that key or adds one, so Lit comes first even for a new due date. The remaining methods
 * act on a whole document, since their condition leaves out the line number. Each method tests
 * dossierExists beforehand, because openDossier would create a missing file.
 */
#include "platform/finance/FinanceDueDates.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/finance/FinanceDossierStore.h"

namespace finance {

namespace {
// The condition starts with a space so that it can follow a table name directly. All four values
// go into a single arg call, so a "%1" inside one of them is not taken for a placeholder.
QString dueDateWhere(const QString& application, const QString& provenance, const QString& tiers,
                     const QString& numGest)
{
    return QStringLiteral(" WHERE ProvApp = %1 AND ProvFic = %2 AND TypeTiers = %3 AND NumGest = %4")
        .arg(sqlText(provenanceApplication(application)), sqlText(provenance), sqlText(tiers), sqlText(numGest));
}
} // namespace

// The last argument has no effect. On false, the fields outside the key keep their former values,
// so a caller reusing the object sets them before Ecrit.
bool ClsEch::Lit(const QString& application, const QString& provenance, const QString& tiers,
                 const QString& numGest, long numero, long)
{
    // The key is kept before the search, so a due date that is not found can still be written by
    // Ecrit.
    application_ = application;
    provenance_ = provenance;
    VTypeTiers = tiers;
    vNumGest = numGest;
    VNumero = numero;
    ready_ = true;
    if (!dossierExists(dossier_))
        return false;
    auto db = openDossier(dossier_);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Echeance") +
                                dueDateWhere(application, provenance, tiers, numGest) +
                                QStringLiteral(" AND Numero = %1").arg(numero));
    if (rs->Eof())
        return false;
    vDateE = (*rs)["DateE"].Value().toDate();
    vLibelle = (*rs)["Libelle"].Value().toString();
    vModeP = (*rs)["ModeP"].Value().toString();
    VMtDev = (*rs)["MontantDev"].Value().toDouble();
    VCodeDev = (*rs)["CodeDevise"].Value().toString();
    vCompte = (*rs)["Compte"].Value().toString();
    vCode = (*rs)["Code"].Value().toString();
    vDateP = (*rs)["DateP"].Value().toDate();
    vRefDoc = (*rs)["RefDoc"].Value().toString();
    vflRG = (*rs)["FlRg"].Value().toBool();
    return true;
}

// Uses the public VTypeTiers, vNumGest and VNumero as part of the key: changing one after Lit
// makes this write a different due date. The currency code is cut to its first character to fit a
// TEXT(1) column, so "EUR" reads back as "E".
bool ClsEch::Ecrit()
{
    MesErreur.clear();
    if (!ready_ || !dossierExists(dossier_)) {
        MesErreur = QStringLiteral("Aucun dossier financier ouvert.");
        return false;
    }
    try {
        auto db = openDossier(dossier_);
        // Covers both the search for the highest number and the row added with it.
        dao::Transaction transaction(*db);
        // Written again at its key, a due date keeps its number, its links
        // and what was paid of it.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Echeance") +
                                    dueDateWhere(application_, provenance_, VTypeTiers, vNumGest) +
                                    QStringLiteral(" AND Numero = %1").arg(VNumero));
        if (rs->Eof()) {
            auto last = db->OpenRecordset(QStringLiteral("SELECT Max(NumEch) AS Dernier FROM Echeance"));
            // The next number is the highest plus one: 41 gives 42, and an empty table, whose
            // maximum converts to 0, gives 1.
            const qlonglong numEch = (*last)["Dernier"].Value().toLongLong() + 1;
            rs = db->OpenRecordset(QStringLiteral("Echeance"));
            // These starting values are set for a new row only. An edited row keeps its Modifiable
            // flag, so writing it again does not undo MarqueModifiee.
            rs->AddNew();
            (*rs)["NumEch"] = numEch;
            (*rs)["MontantRglDev"] = 0.0;
            (*rs)["FlLien"] = 0;
            (*rs)["Modifiable"] = true;
        } else {
            rs->Edit();
        }
        (*rs)["ProvApp"] = provenanceApplication(application_);
        (*rs)["ProvFic"] = provenance_;
        (*rs)["TypeTiers"] = VTypeTiers;
        (*rs)["NumGest"] = vNumGest;
        (*rs)["Numero"] = qlonglong(VNumero);
        (*rs)["DateE"] = vDateE;
        (*rs)["Libelle"] = vLibelle;
        (*rs)["ModeP"] = vModeP;
        (*rs)["MontantDev"] = VMtDev;
        (*rs)["CodeDevise"] = VCodeDev.left(1);
        (*rs)["Compte"] = vCompte;
        (*rs)["Code"] = vCode;
        (*rs)["DateP"] = vDateP;
        (*rs)["RefDoc"] = vRefDoc;
        (*rs)["FlRg"] = vflRG;
        (*rs)["DateDerModif"] = QDate::currentDate();
        rs->Update();
        // Released by hand so that no recordset is still open on the table when the transaction
        // ends.
        rs.reset();
        transaction.Commit();
    } catch (const runtime::RuntimeError& e) {
        // Only here do engine errors become a message; the other methods let them pass to their
        // caller.
        MesErreur = e.description();
        return false;
    }
    return true;
}

// True means the deletion ran, even if the document had no due date.
bool ClsEch::EcheancesSuppr(const QString& application, const QString& provenance, const QString& tiers,
                            const QString& numGest)
{
    if (!dossierExists(dossier_))
        return false;
    auto db = openDossier(dossier_);
    const QString where = dueDateWhere(application, provenance, tiers, numGest);
    // The links must go first: their rows are found through the NumEch of due dates that the
    // second statement removes.
    dao::Transaction transaction(*db);
    // Their links to payments go with them.
    db->Execute(QStringLiteral("DELETE * FROM Lien WHERE NumEch IN (SELECT NumEch FROM Echeance") + where +
                QLatin1Char(')'));
    db->Execute(QStringLiteral("DELETE * FROM Echeance") + where);
    transaction.Commit();
    return true;
}

// `idech` is compared with NumGest, so the answer holds for the whole document: if one of three
// lines has 50 paid, all three are bound. A missing dossier or a document without rows binds
// nothing and gives true.
bool ClsEch::IsEcheancesModifiables(const QString& AppProv, const QString& idProvFic, const QString& IdTiers,
                                    const QString& idech)
{
    if (!dossierExists(dossier_))
        return true;
    auto db = openDossier(dossier_);
    const QString where = dueDateWhere(AppProv, idProvFic, IdTiers, idech);
    // Changed here, paid in part or linked to a payment.
    auto bound = db->OpenRecordset(QStringLiteral("SELECT NumEch FROM Echeance") + where +
                                   QStringLiteral(" AND (Modifiable = False OR MontantRglDev <> 0 OR NumEch IN"
                                                  " (SELECT NumEch FROM Lien))"));
    if (!bound->Eof())
        return false;
    // Matched payments are looked up by the document's own key, so one counts even when no Lien
    // row ties it to a due date.
    auto matched = db->OpenRecordset(
        QStringLiteral("SELECT NumRgl FROM Reglement WHERE ProvApp = %1 AND ProvFic = %2 AND TypeTiers = %3"
                       " AND NumGest = %4 AND MontantPointe <> 0")
            .arg(sqlText(provenanceApplication(AppProv)), sqlText(idProvFic), sqlText(IdTiers), sqlText(idech)));
    return matched->Eof();
}

// The flag reads in reverse: False records that a change was made, and IsEcheancesModifiables then
// refuses the document. True is returned even if no row matched.
bool ClsEch::MarqueModifiee(const QString& application, const QString& provenance, const QString& tiers,
                            const QString& numGest)
{
    if (!dossierExists(dossier_))
        return false;
    openDossier(dossier_)->Execute(QStringLiteral("UPDATE Echeance SET Modifiable = False") +
                                   dueDateWhere(application, provenance, tiers, numGest));
    return true;
}

} // namespace finance
