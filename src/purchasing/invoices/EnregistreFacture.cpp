#include "purchasing/invoices/FactureFournisseur.h"

#include "core/errors/ErrorReport.h"
#include "core/errors/GereErreur.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/MajCumulsTiers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "purchasing/invoices/FacturationCommande.h"

#include <QDateTime>
#include <QSet>

namespace purchasing {

namespace {

// What the supplier's balance last counted of the invoice.
struct BalanceShare {
    QString fournisseur;
    double net = 0;
    bool euro = false;
    bool avoir = false;
};

BalanceShare balanceShareOf(dao::Recordset& f)
{
    if (f.NoMatch())
        return {};
    return {f.Fields(QStringLiteral("CodeFou")).Value().toString(), f.Fields(QStringLiteral("TotalNet")).Value().toDouble(),
            f.Fields(QStringLiteral("CalculEuro")).Value().toBool(), f.Fields(QStringLiteral("Avoir")).Value().toBool()};
}

// Moves the balance from what was counted to what is stored now; a change
// of supplier takes the whole amount off the former one.
void carryBalance(dao::Database& base, const BalanceShare& avant, const BalanceShare& apres)
{
    if (!avant.fournisseur.isEmpty() && avant.fournisseur != apres.fournisseur) {
        MajCumulsTiers(base, QStringLiteral("F"), avant.fournisseur, avant.net, 0, avant.euro, avant.avoir);
        MajCumulsTiers(base, QStringLiteral("F"), apres.fournisseur, 0, apres.net, apres.euro, apres.avoir);
        return;
    }
    MajCumulsTiers(base, QStringLiteral("F"), apres.fournisseur, avant.net, apres.net, apres.euro, apres.avoir);
}

// The amounts of the header row, the net to pay being the net.
void EcritMontants(dao::Recordset& f, const EnteteFactureFour& entete, const TotauxFactureFour& totaux)
{
    setField(f, "CalculEuro", entete.CalculEuro);
    setField(f, "TotalHT", totaux.TotalHT);
    setField(f, "TotalTVA", totaux.TotalTVA);
    setField(f, "TotalTTC", totaux.TotalTTC);
    setField(f, "Escompte", entete.Escompte);
    setField(f, "TotalNet", totaux.TotalNet);
    setField(f, "NetAPayer", totaux.TotalNet);
}

} // namespace

EnregistrementFacture FactureFournisseur::Enregistre(bool validation)
{
    if (!validation && !modifie)
        return EnregistrementFacture::RienAFaire;
    if (const auto manquante = ZoneManquante(entete.Code, entete.CodeFou))
        return *manquante;
    totaux = CalculeTotaux(lignes, entete.Escompte);
    if (!lectureSeule.isEmpty())
        return EnregistrementFacture::LectureSeule;

    const bool nouvelle = !existe;
    bool transfereeAilleurs = false;
    const EnregistrementFacture resultat = EnregistreSous(entete.Code, [this, &transfereeAilleurs] {
        try {
            tables::LockedTransaction transaction(base_);
            if (!transaction.started())
                return EnregistrementFacture::Echec;
            // The transaction holds the write lock: the code cannot be taken
            // between this look and the write.
            if (!existe && !codePropose_.isEmpty() && entete.Code == codePropose_) {
                const QString libre = CodeLibreDepuisPropose();
                if (libre.isEmpty())
                    return EnregistrementFacture::Echec;
                entete.Code = codePropose_ = libre;
            }
            auto f = EnteteStockee(entete.Code);
            if (!existe && !f->NoMatch()) {
                AfficheMessage(QStringLiteral("!#Ce code correspond à une facture existante !@"
                                              "Veuillez en choisir un autre."),
                               QStringLiteral("Validation"));
                return EnregistrementFacture::CodeExistant;
            }
            if (existe && !f->NoMatch() && f->Fields(QStringLiteral("TransCompta")).Value().toBool()) {
                // Transferred by another workstation since it was loaded: the
                // accounting keeps the amounts it was sent, and so does the invoice.
                transfereeAilleurs = true;
                return EnregistrementFacture::LectureSeule;
            }
            const BalanceShare avant = balanceShareOf(*f);
            const double ancienNetAPayer = f->NoMatch() ? 0 : f->Fields(QStringLiteral("NetAPayer")).Value().toDouble();
            if (!EcritEntete() || !ValideScroll())
                return EnregistrementFacture::Echec;
            auto stored = EnteteStockee(entete.Code);
            carryBalance(base_, avant, balanceShareOf(*stored));
            // Terms that give no date leave nothing written rather than an
            // invoice whose due dates are those of another amount.
            if (generateDueDatesInTransaction(base_, QStringLiteral("F"), *stored, ancienNetAPayer)
                == DueDatesOutcome::Refused)
                return EnregistrementFacture::Echec;
            if (transaction.commit() != 0)
                return EnregistrementFacture::Echec;
            return EnregistrementFacture::Enregistre;
        } catch (const SaveRefused&) {
            return EnregistrementFacture::Echec;
        } catch (const runtime::RuntimeError& e) {
            GereErreur(titre_ + QStringLiteral(" (GF)"), e);
            return EnregistrementFacture::Echec;
        }
    });
    // Said once the write lock is let go: other workstations never wait on a message.
    if (transfereeAilleurs) {
        lectureSeule = kTransferredReason;
        AfficheMessage(QStringLiteral("i#") + lectureSeule, QStringLiteral("Information"));
    }
    // Stored, it is changed as a loaded one is: held against other
    // workstations until the window lets it go.
    if (nouvelle && resultat == EnregistrementFacture::Enregistre)
        ReserveEnregistree();
    return resultat;
}

bool FactureFournisseur::EcritEntete()
{
    auto f = EnteteStockee(entete.Code);
    if (f->NoMatch()) {
        f->AddNew();
        setField(*f, "Code", entete.Code);
        setField(*f, "Avoir", entete.Avoir);
    } else {
        f->Edit();
    }
    setField(*f, "Date", entete.Date.isValid() ? QVariant(QDateTime(entete.Date, QTime(0, 0))) : QVariant());
    setField(*f, "Reference", entete.Reference.left(20).toUpper());
    setField(*f, "CodeFou", entete.CodeFou);
    setField(*f, "Info", entete.Info.left(40));
    setField(*f, "InfoSuite", entete.InfoSuite.left(40));
    EcritMontants(*f, entete, totaux);
    setField(*f, "ModeReg", entete.ModeReg.trimmed());
    setField(*f, "TVAEnc", entete.TvaEnc);
    setField(*f, "note", entete.note);
    if (ecritChampsSupplementaires)
        ecritChampsSupplementaires(*f);
    return EnregistreModif(f.get()) == 0;
}

// Each stored line first gives its quantity back to its order line, then
// the lines written add theirs: saving twice never counts a quantity twice.
bool FactureFournisseur::ValideScroll()
{
    QSet<QString> commandes;
    {
        auto avant = base_.OpenRecordset(
            QStringLiteral("SELECT CodeCde, CdeOldID, Qte FROM FactureFourLigne WHERE Code = %1").arg(sqlText(entete.Code)),
            dao::dbOpenSnapshot);
        for (; !avant->Eof(); avant->MoveNext()) {
            const QString commande = avant->Fields(0).Value().toString();
            if (commande.isEmpty())
                continue;
            commandes.insert(commande);
            if (!ReporteQuantiteFacturee(base_, commande, avant->Fields(1).Value().toInt(),
                                         -avant->Fields(2).Value().toDouble()))
                return false;
        }
    }
    const int derniere = LignesAEcrire(lignes);
    auto rs = base_.OpenTable(QStringLiteral("FactureFourLigne"), QStringLiteral("CodeNumLig"));
    for (int i = 0; i < derniere; ++i) {
        LigneFactureFour& l = lignes[i];
        if (l.ID == 0)
            l.ID = ++idMax_;
        EditeLigne(*rs, entete.Code, i + 1);
        setField(*rs, "TypeLig", l.TypeLig);
        setField(*rs, "CodeElem", l.CodeElem);
        setField(*rs, "Libelle", l.Libelle.left(100));
        setField(*rs, "Compte", l.Compte);
        setField(*rs, "Unite", l.Unite);
        setField(*rs, "Qte", l.Qte);
        setField(*rs, "PA", l.PA);
        setField(*rs, "CodeTva", l.CodeTva);
        setField(*rs, "ID", l.ID);
        setField(*rs, "CodeCde", l.CodeCde);
        setField(*rs, "CdeOldID", l.CodeCde.isEmpty() ? 0 : l.CdeOldID);
        if (EnregistreModif(rs.get()) != 0)
            return false;
        if (!l.CodeCde.isEmpty()) {
            commandes.insert(l.CodeCde);
            if (!ReporteQuantiteFacturee(base_, l.CodeCde, l.CdeOldID, l.Qte))
                return false;
        }
    }
    base_.Execute(QStringLiteral("DELETE FROM FactureFourLigne WHERE Code = %1 AND NumLig > %2")
                      .arg(sqlText(entete.Code))
                      .arg(derniere));
    // Orders that lost a line of this invoice are recomputed too, not only those still met.
    for (const QString& commande : commandes)
        if (!MajEtatFacturation(base_, commande))
            return false;
    return true;
}

bool FactureFournisseur::FromPied(const PiedFactureFour& pied, LaterRefusal* refusal)
{
    QString dit;
    QString titre = QStringLiteral("Validation");
    // The footer's transaction may hold the write lock around this one: its
    // caller then says the refusal once the lock is let go.
    const auto refuse = [&] {
        if (refusal)
            *refusal = {dit, titre};
        else if (!dit.isEmpty())
            AfficheMessage(dit, titre);
        return false;
    };
    if (!lectureSeule.isEmpty()) {
        dit = QStringLiteral("i#") + lectureSeule;
        titre = QStringLiteral("Information");
        return refuse();
    }
    if (!existe) {
        dit = QStringLiteral("!#Cette facture n'est pas enregistrée :@son pied ne peut pas être validé.");
        return refuse();
    }
    // A write refused was said by the write itself; what it leaves undone is
    // said here, and kept in the journal, never dropped.
    const auto nonEcrit = [&](const QString& cause, int erreur) {
        dit = QStringLiteral("!#Le pied de la facture ") + entete.Code.trimmed()
            + QStringLiteral(" n'a pas été enregistré :@") + cause
            + QStringLiteral(".@@Validez de nouveau ; si le refus persiste, quittez le pied@et rouvrez la facture.");
        errors::journalError(titre_ + QStringLiteral(" (FP)"),
                             runtime::RuntimeError(erreur, QStringLiteral("Pied de la facture fournisseur ")
                                                               + entete.Code.trimmed() + QStringLiteral(" : ") + cause));
        return false;
    };
    const bool valide = [&] {
        try {
            tables::LockedTransaction transaction(base_);
            if (!transaction.started())
                return nonEcrit(QStringLiteral("l'attente d'un autre poste a été interrompue"), transaction.error());
            auto f = EnteteStockee(entete.Code);
            if (f->NoMatch()) {
                dit = QStringLiteral("!#Cette facture a été supprimée@par un autre poste.");
                titre = QStringLiteral("Réseau");
                return false;
            }
            if (f->Fields(QStringLiteral("TransCompta")).Value().toBool()) {
                // Transferred by another workstation since it was loaded: the
                // accounting keeps the amounts it was sent, and so does the invoice.
                lectureSeule = kTransferredReason;
                dit = QStringLiteral("i#") + lectureSeule;
                titre = QStringLiteral("Information");
                return false;
            }
            entete.Escompte = pied.Escompte;
            entete.ModeReg = pied.ModeReg.trimmed();
            entete.TvaEnc = pied.TvaEnc;
            totaux = pied.totaux ? *pied.totaux : CalculeTotaux(lignes, entete.Escompte);
            if (pied.EcheanceCreeDansFinanc)
                entete.EcheanceCreeDansFinanc = *pied.EcheanceCreeDansFinanc;
            // The balance moves from what it counted of the stored row, so a
            // footer validated twice never counts its difference twice.
            const BalanceShare avant = balanceShareOf(*f);
            f->Edit();
            EcritMontants(*f, entete, totaux);
            setField(*f, "ModeReg", entete.ModeReg);
            setField(*f, "EcheanceCreeDansFinanc", entete.EcheanceCreeDansFinanc);
            setField(*f, "TVAEnc", entete.TvaEnc);
            if (EnregistreModif(f.get()) != 0)
                return nonEcrit(QStringLiteral("la facture n'a pu être mise à jour"), 0);
            carryBalance(base_, avant, balanceShareOf(*EnteteStockee(entete.Code)));
            if (transaction.commit() != 0)
                return nonEcrit(QStringLiteral("la fin de son enregistrement a été refusée"), transaction.error());
            return true;
        } catch (const SaveRefused&) {
            return nonEcrit(QStringLiteral("le solde du fournisseur n'a pu être mis à jour"), 0);
        } catch (const runtime::RuntimeError& e) {
            // Said and journaled by the handler.
            GereErreur(titre_ + QStringLiteral(" (FP)"), e);
            return false;
        }
    }();
    if (valide)
        return true;
    // Said once the write lock is let go: other workstations never wait on a message.
    return refuse();
}

} // namespace purchasing
