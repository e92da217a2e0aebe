#pragma once

#include "platform/finance/FinanceDueDates.h"
#include "platform/finance/FinancePayments.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace finance {

// The finance program's automation object. It answers to "DAVIDOVE.ClsProjet"
// and "ZURIRADA.ClsProjet"; its dossiers live in `dossiersFolder()`.
class ClsProjet {
public:
    // Null for any other class name, or when no dossier folder is set (the
    // program is not installed).
    static std::unique_ptr<ClsProjet> Cree(const QString& className);

    // Written by the caller before `DossierOuvre`.
    QString AppClient;
    QString AppClientRepert;
    QString Utilisateur;
    QString UtilisateurMachine;
    QString MotdePasse;
    bool MultiDevise = false;

    QString Dossier;
    QString AppMaitre;
    QString RepertExe;
    QString TitleExe;
    QString MesErreur;
    QString NomDb;

    // Opens the dossier, creating it when missing; the first application to
    // open a dossier becomes its master.
    bool DossierOuvre(const QString& dossier);
    void DossierFerme();
    bool DossierRenomme(const QString& nouveau);
    bool DossierSupprime();
    void DossierLetRaisonSociale(const QString& raisonSociale);
    // Makes `application` the master of the open dossier.
    bool DefinitMaitre(const QString& application);
    QStringList dossierliste() const;

    // Null while no dossier is open.
    ClsEch* Cls_Ech() { return ech_.get(); }
    ClsReg* Cls_Reg() { return reg_.get(); }

private:
    ClsProjet() = default;
    void attach(const QString& dossier);
    std::unique_ptr<ClsEch> ech_;
    std::unique_ptr<ClsReg> reg_;
};

} // namespace finance
