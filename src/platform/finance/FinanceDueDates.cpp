#include "platform/finance/FinanceDueDates.h"

#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/finance/FinanceDossierStore.h"

namespace finance {

namespace {
QString dueDateWhere(const QString& application, const QString& provenance, const QString& tiers,
                     const QString& numGest)
{
    return QStringLiteral(" WHERE Application = %1 AND Provenance = %2 AND Tiers = %3 AND NumGest = %4")
        .arg(sqlText(application), sqlText(provenance), sqlText(tiers), sqlText(numGest));
}
} // namespace

bool ClsEch::Lit(const QString& application, const QString& provenance, const QString& tiers,
                 const QString& numGest, long numero, long)
{
    application_ = application;
    provenance_ = provenance;
    VTypeTiers = tiers;
    vNumGest = numGest;
    VNumero = numero;
    ready_ = true;
    if (!dossierExists(dossier_))
        return false;
    auto db = openDossier(dossier_);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Echeances") +
                                dueDateWhere(application, provenance, tiers, numGest) +
                                QStringLiteral(" AND Numero = %1").arg(numero));
    if (rs->Eof())
        return false;
    vDateE = (*rs)["DateE"].Value().toDate();
    vLibelle = (*rs)["Libelle"].Value().toString();
    vModeP = (*rs)["ModeP"].Value().toString();
    VMtDev = (*rs)["MtDev"].Value().toDouble();
    VCodeDev = (*rs)["CodeDev"].Value().toString();
    vCompte = (*rs)["Compte"].Value().toString();
    vCode = (*rs)["CodeTiers"].Value().toString();
    vDateP = (*rs)["DateP"].Value().toDate();
    vRefDoc = (*rs)["RefDoc"].Value().toString();
    vflRG = (*rs)["FlRG"].Value().toBool();
    return true;
}

bool ClsEch::Ecrit()
{
    MesErreur.clear();
    if (!ready_ || !dossierExists(dossier_)) {
        MesErreur = QStringLiteral("Aucun dossier financier ouvert.");
        return false;
    }
    try {
        auto db = openDossier(dossier_);
        dao::Transaction transaction(*db);
        db->Execute(QStringLiteral("DELETE * FROM Echeances") +
                    dueDateWhere(application_, provenance_, VTypeTiers, vNumGest) +
                    QStringLiteral(" AND Numero = %1").arg(VNumero));
        auto rs = db->OpenRecordset(QStringLiteral("Echeances"));
        rs->AddNew();
        (*rs)["Application"] = application_;
        (*rs)["Provenance"] = provenance_;
        (*rs)["Tiers"] = VTypeTiers;
        (*rs)["NumGest"] = vNumGest;
        (*rs)["Numero"] = qlonglong(VNumero);
        (*rs)["DateE"] = vDateE;
        (*rs)["Libelle"] = vLibelle;
        (*rs)["ModeP"] = vModeP;
        (*rs)["MtDev"] = VMtDev;
        (*rs)["CodeDev"] = VCodeDev;
        (*rs)["Compte"] = vCompte;
        (*rs)["CodeTiers"] = vCode;
        (*rs)["DateP"] = vDateP;
        (*rs)["RefDoc"] = vRefDoc;
        (*rs)["FlRG"] = vflRG;
        (*rs)["Modifiable"] = true;
        rs->Update();
        rs.reset();
        transaction.Commit();
    } catch (const runtime::RuntimeError& e) {
        MesErreur = e.description();
        return false;
    }
    return true;
}

bool ClsEch::EcheancesSuppr(const QString& application, const QString& provenance, const QString& tiers,
                            const QString& numGest)
{
    if (!dossierExists(dossier_))
        return false;
    openDossier(dossier_)->Execute(QStringLiteral("DELETE * FROM Echeances") +
                                   dueDateWhere(application, provenance, tiers, numGest));
    return true;
}

bool ClsEch::IsEcheancesModifiables(const QString& AppProv, const QString& idProvFic, const QString& IdTiers,
                                    const QString& idech)
{
    if (!dossierExists(dossier_))
        return true;
    auto db = openDossier(dossier_);
    auto changed = db->OpenRecordset(QStringLiteral("SELECT * FROM Echeances") +
                                     dueDateWhere(AppProv, idProvFic, IdTiers, idech) +
                                     QStringLiteral(" AND Modifiable = False"));
    if (!changed->Eof())
        return false;
    auto matched = db->OpenRecordset(
        QStringLiteral("SELECT * FROM Reglements WHERE Application = %1 AND Provfic = %2 AND Tiers = %3"
                       " AND NumGest = %4 AND MtPointe <> 0")
            .arg(sqlText(AppProv), sqlText(idProvFic), sqlText(IdTiers), sqlText(idech)));
    return matched->Eof();
}

bool ClsEch::MarqueModifiee(const QString& application, const QString& provenance, const QString& tiers,
                            const QString& numGest)
{
    if (!dossierExists(dossier_))
        return false;
    openDossier(dossier_)->Execute(QStringLiteral("UPDATE Echeances SET Modifiable = False") +
                                   dueDateWhere(application, provenance, tiers, numGest));
    return true;
}

} // namespace finance
