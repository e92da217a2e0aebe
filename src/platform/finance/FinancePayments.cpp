/*
 * Reads, writes, deletes and matches the payments of one dossier in its Reglement table. The
 * reading methods share readWhere, which loads the lowest-numbered payment that meets a condition;
 * LitFirst and litsuivant use it to walk through a party's payments. vNumRgl carries the identity
 * from a read to Ecrit, where zero adds a payment and another value updates that one. The database
 * is opened for each call and nothing stays open in between.
 */
#include "platform/finance/FinancePayments.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/finance/FinanceDossierStore.h"

namespace finance {

namespace {
// Leaves out ProvFic and NumGest, so a party's payments are found whatever document they belong
// to. The leading space lets it follow the table name.
QString partyWhere(const QString& appProv, const QString& idTiers, const QString& idCodeTiers)
{
    return QStringLiteral(" WHERE ProvApp = %1 AND TypeTiers = %2 AND Code = %3")
        .arg(sqlText(provenanceApplication(appProv)), sqlText(idTiers), sqlText(idCodeTiers));
}
} // namespace

// Fields change only when a row is found. After a false return the object still holds the previous
// payment with its number, so Ecrit would write to that one; Lit with 0 comes first when a new
// payment is wanted.
bool ClsReg::readWhere(const QString& where)
{
    if (!dossierExists(dossier_))
        return false;
    auto db = openDossier(dossier_);
    // The order matters to litsuivant: without it the first row could be any match, and a walk
    // could skip payments.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Reglement") + where +
                                QStringLiteral(" ORDER BY NumRgl"));
    if (rs->Eof())
        return false;
    auto text = [&](const char* name) { return (*rs)[name].Value().toString(); };
    vNumRgl = long((*rs)["NumRgl"].Value().toLongLong());
    vProvfic = text("ProvFic");
    VTypeTiers = text("TypeTiers");
    vCode = text("Code");
    VCodeDev = text("CodeDevise");
    vDateR = (*rs)["DateR"].Value().toDate();
    vDateE = (*rs)["DateE"].Value().toDate();
    VflAvoir = (*rs)["FlAvoir"].Value().toBool();
    VflAcompte = (*rs)["FlAcompte"].Value().toBool();
    vJournal = text("Journal");
    vLibelle = text("Libelle");
    vModeP = text("ModeP");
    VMtDev = (*rs)["MontantDev"].Value().toDouble();
    vRefDoc = text("RefDoc");
    vNumGest = text("NumGest");
    vRib[0] = text("Rib1");
    vRib[1] = text("Rib2");
    vRib[2] = text("Rib3");
    vRib[3] = text("Rib4");
    vCompte = text("Compte");
    VDomi = text("Domi");
    vNumRemise = long((*rs)["NumRemise"].Value().toLongLong());
    vFlImpaye = (*rs)["FlImpaye"].Value().toBool();
    vFlTransfert = (*rs)["FlTransfert"].Value().toBool();
    VMtPointe = (*rs)["MontantPointe"].Value().toDouble();
    return true;
}

// With 0 the whole object is replaced by a fresh one on the same dossier, which also clears
// vApplication and MesErreur. The false it returns then means "nothing loaded" and not a failure.
bool ClsReg::Lit(long numRgl)
{
    if (numRgl != 0)
        return readWhere(QStringLiteral(" WHERE NumRgl = %1").arg(numRgl));
    *this = ClsReg(dossier_);
    return false;
}

bool ClsReg::LitFirst(const QString& appProv, const QString& idTiers, const QString& idCodeTiers)
{
    return readWhere(partyWhere(appProv, idTiers, idCodeTiers));
}

// Takes the lowest number above the one given: with payments 3, 7 and 9, passing 3 loads 7, and
// passing 9 returns false. An empty variant converts to 0 and so loads the first payment, as
// numbering starts at 1.
bool ClsReg::litsuivant(const QString& appProv, const QString& idTiers, const QString& idCodeTiers,
                        const QVariant& idNumRgl)
{
    return readWhere(partyWhere(appProv, idTiers, idCodeTiers) +
                     QStringLiteral(" AND NumRgl > %1").arg(idNumRgl.toLongLong()));
}

// More than a test: when a payment is found, its fields and number replace those in the object,
// and a following Ecrit updates it.
bool ClsReg::Existe(const QString& application, const QString& provfic, const QString& tiers,
                    const QString& numGest)
{
    return readWhere(QStringLiteral(" WHERE ProvApp = %1 AND ProvFic = %2 AND TypeTiers = %3 AND NumGest = %4")
                         .arg(sqlText(provenanceApplication(application)), sqlText(provfic), sqlText(tiers),
                              sqlText(numGest)));
}

// Rewrites the columns from the object's fields, so a payment to be changed is read first, or its
// other values are overwritten. The currency code is cut to one character, as its column holds no
// more.
bool ClsReg::Ecrit()
{
    MesErreur.clear();
    if (!dossierExists(dossier_)) {
        MesErreur = QStringLiteral("Aucun dossier financier ouvert.");
        return false;
    }
    try {
        auto db = openDossier(dossier_);
        std::unique_ptr<dao::Recordset> rs;
        if (vNumRgl != 0) {
            rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Reglement WHERE NumRgl = %1").arg(vNumRgl));
            // A number that is no longer in the table is refused; the payment is not created again
            // under it.
            if (rs->Eof()) {
                MesErreur = QStringLiteral("Le règlement %1 n'existe pas.").arg(vNumRgl);
                return false;
            }
            rs->Edit();
        } else {
            auto last = db->OpenRecordset(QStringLiteral("SELECT Max(NumRgl) AS Dernier FROM Reglement"));
            // Highest number plus one: 12 gives 13, an empty table gives 1. Keeping it in vNumRgl
            // tells the caller the number and makes a second Ecrit update this payment instead of
            // adding another.
            vNumRgl = long((*last)["Dernier"].Value().toLongLong()) + 1;
            rs = db->OpenRecordset(QStringLiteral("Reglement"));
            rs->AddNew();
            (*rs)["NumRgl"] = qlonglong(vNumRgl);
        }
        (*rs)["ProvApp"] = provenanceApplication(vApplication);
        (*rs)["ProvFic"] = vProvfic;
        (*rs)["TypeTiers"] = VTypeTiers;
        (*rs)["Code"] = vCode;
        (*rs)["CodeDevise"] = VCodeDev.left(1);
        (*rs)["DateR"] = vDateR;
        (*rs)["DateE"] = vDateE;
        (*rs)["FlAvoir"] = VflAvoir;
        (*rs)["FlAcompte"] = VflAcompte;
        (*rs)["Journal"] = vJournal;
        (*rs)["Libelle"] = vLibelle;
        (*rs)["ModeP"] = vModeP;
        (*rs)["MontantDev"] = VMtDev;
        (*rs)["RefDoc"] = vRefDoc;
        (*rs)["NumGest"] = vNumGest;
        (*rs)["Rib1"] = vRib[0];
        (*rs)["Rib2"] = vRib[1];
        (*rs)["Rib3"] = vRib[2];
        (*rs)["Rib4"] = vRib[3];
        (*rs)["Compte"] = vCompte;
        (*rs)["Domi"] = VDomi;
        (*rs)["NumRemise"] = qlonglong(vNumRemise);
        (*rs)["FlImpaye"] = vFlImpaye;
        (*rs)["FlTransfert"] = vFlTransfert;
        (*rs)["MontantPointe"] = VMtPointe;
        (*rs)["DateDerModif"] = QDate::currentDate();
        rs->Update();
    } catch (const runtime::RuntimeError& e) {
        // The engine's own description becomes the message. The reading methods, Supprime and
        // Pointe have no such catch, so their errors reach the caller.
        MesErreur = e.description();
        return false;
    }
    return true;
}

bool ClsReg::Supprime(long numRgl)
{
    if (!dossierExists(dossier_))
        return false;
    auto db = openDossier(dossier_);
    // Payment and links are removed under one commit, so that no link is left pointing to a
    // deleted payment.
    dao::Transaction transaction(*db);
    db->Execute(QStringLiteral("DELETE * FROM Reglement WHERE NumRgl = %1").arg(numRgl));
    // Taken before the next Execute, since the result must tell whether the payment existed, not
    // whether it had links.
    const bool supprime = db->RecordsAffected() > 0;
    // Its links to due dates go with it.
    db->Execute(QStringLiteral("DELETE * FROM Lien WHERE NumRgl = %1").arg(numRgl));
    transaction.Commit();
    return supprime;
}

// The amount replaces the earlier one and is not added to it: 100 followed by 40 leaves 40. A
// non-zero amount makes IsEcheancesModifiables refuse the payment's document, and 0 lifts that.
// Ecrit stores VMtPointe too, so an object loaded earlier is read again before it is written.
bool ClsReg::Pointe(long numRgl, double montant)
{
    if (!dossierExists(dossier_))
        return false;
    auto db = openDossier(dossier_);
    db->Execute(QStringLiteral("UPDATE Reglement SET MontantPointe = %1 WHERE NumRgl = %2").arg(montant).arg(numRgl));
    // False when no payment has this number.
    return db->RecordsAffected() > 0;
}

} // namespace finance
