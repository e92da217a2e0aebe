#include "purchasing/invoices/FactureFournisseur.h"

#include "core/errors/GereErreur.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/MajCumulsTiers.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "purchasing/invoices/FacturationCommande.h"

#include <QDateTime>
#include <QSet>

namespace purchasing {

namespace {

const QString kTitreFacture = QStringLiteral("Facture Fournisseur");

void setInvoiceField(dao::Recordset& rs, const char* field, const QVariant& value)
{
    rs.Fields(QString::fromLatin1(field)).SetValue(value);
}

std::unique_ptr<dao::Recordset> storedInvoice(dao::Database& base, const QString& code)
{
    auto f = base.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"), QStringLiteral("="), {code});
    f->SetLockEdits(false);
    return f;
}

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

} // namespace

EnregistrementFacture FactureFournisseur::Enregistre(bool validation)
{
    if (!validation && !modifie)
        return EnregistrementFacture::RienAFaire;
    if (entete.Code.trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Facture' doit être renseignée !"), kTitreFacture);
        return EnregistrementFacture::CodeManquant;
    }
    if (entete.CodeFou.trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Fournisseur' doit être renseignée !"), kTitreFacture);
        return EnregistrementFacture::FournisseurManquant;
    }
    totaux = CalculeTotaux(lignes, entete.Escompte);
    if (!lectureSeule.isEmpty())
        return EnregistrementFacture::LectureSeule;

    AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    const EnregistrementFacture resultat = [this] {
        try {
            tables::LockedTransaction transaction(base_);
            if (!transaction.started())
                return EnregistrementFacture::Echec;
            // The transaction holds the write lock: the code cannot be taken
            // between this look and the write.
            if (!existe && !codePropose_.isEmpty() && entete.Code == codePropose_) {
                auto table = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"));
                const QString libre =
                    ProchainCode(table.get(), QStringLiteral("Code"), 8, QString(), true, &base_).toString();
                if (libre.isEmpty())
                    return EnregistrementFacture::Echec;
                entete.Code = codePropose_ = libre;
            }
            auto f = storedInvoice(base_, entete.Code);
            if (!existe && !f->NoMatch()) {
                AfficheMessage(QStringLiteral("!#Ce code correspond à une facture existante !@"
                                              "Veuillez en choisir un autre."),
                               QStringLiteral("Validation"));
                return EnregistrementFacture::CodeExistant;
            }
            const BalanceShare avant = balanceShareOf(*f);
            const double ancienNetAPayer = f->NoMatch() ? 0 : f->Fields(QStringLiteral("NetAPayer")).Value().toDouble();
            if (!EcritEntete() || !ValideScroll())
                return EnregistrementFacture::Echec;
            auto stored = storedInvoice(base_, entete.Code);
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
            GereErreur(kTitreFacture + QStringLiteral(" (GF)"), e);
            return EnregistrementFacture::Echec;
        }
    }();
    if (resultat == EnregistrementFacture::Enregistre) {
        if (!existe)
            EcritDernierCode(QStringLiteral("FactureFour"), entete.Code);
        codePropose_.clear();
        existe = true;
        modifie = false;
        if (ouvragesARecalculer) {
            ouvragesARecalculer = false;
            RecalculeOuvrage();
        }
    }
    AfficheEtat(QString());
    return resultat;
}

bool FactureFournisseur::EcritEntete()
{
    auto f = storedInvoice(base_, entete.Code);
    if (f->NoMatch()) {
        f->AddNew();
        setInvoiceField(*f, "Code", entete.Code);
        setInvoiceField(*f, "Avoir", entete.Avoir);
    } else {
        f->Edit();
    }
    setInvoiceField(*f, "Date", entete.Date.isValid() ? QVariant(QDateTime(entete.Date, QTime(0, 0))) : QVariant());
    setInvoiceField(*f, "Reference", entete.Reference.left(20).toUpper());
    setInvoiceField(*f, "CodeFou", entete.CodeFou);
    setInvoiceField(*f, "Info", entete.Info.left(40));
    setInvoiceField(*f, "InfoSuite", entete.InfoSuite.left(40));
    setInvoiceField(*f, "CalculEuro", entete.CalculEuro);
    setInvoiceField(*f, "TotalHT", totaux.TotalHT);
    setInvoiceField(*f, "TotalTVA", totaux.TotalTVA);
    setInvoiceField(*f, "TotalTTC", totaux.TotalTTC);
    setInvoiceField(*f, "Escompte", entete.Escompte);
    setInvoiceField(*f, "TotalNet", totaux.TotalNet);
    setInvoiceField(*f, "NetAPayer", totaux.TotalNet);
    setInvoiceField(*f, "ModeReg", entete.ModeReg.trimmed());
    setInvoiceField(*f, "TVAEnc", entete.TvaEnc);
    setInvoiceField(*f, "note", entete.note);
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
    int derniere = int(lignes.size());
    while (derniere > 0 && !lignes[derniere - 1].aGarder())
        --derniere;
    auto rs = base_.OpenTable(QStringLiteral("FactureFourLigne"), QStringLiteral("CodeNumLig"));
    for (int i = 0; i < derniere; ++i) {
        LigneFactureFour& l = lignes[i];
        if (l.ID == 0)
            l.ID = ++idMax_;
        if (ChercheCle(rs.get(), QStringLiteral("="), {entete.Code, i + 1})) {
            rs->Edit();
        } else {
            rs->AddNew();
            setInvoiceField(*rs, "Code", entete.Code);
            setInvoiceField(*rs, "NumLig", i + 1);
        }
        setInvoiceField(*rs, "TypeLig", l.TypeLig);
        setInvoiceField(*rs, "CodeElem", l.CodeElem);
        setInvoiceField(*rs, "Libelle", l.Libelle.left(100));
        setInvoiceField(*rs, "Compte", l.Compte);
        setInvoiceField(*rs, "Unite", l.Unite);
        setInvoiceField(*rs, "Qte", l.Qte);
        setInvoiceField(*rs, "PA", l.PA);
        setInvoiceField(*rs, "CodeTva", l.CodeTva);
        setInvoiceField(*rs, "ID", l.ID);
        setInvoiceField(*rs, "CodeCde", l.CodeCde);
        setInvoiceField(*rs, "CdeOldID", l.CodeCde.isEmpty() ? 0 : l.CdeOldID);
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

bool FactureFournisseur::FromPied(const PiedFactureFour& pied)
{
    if (!lectureSeule.isEmpty() || !existe)
        return false;
    try {
        tables::LockedTransaction transaction(base_);
        if (!transaction.started())
            return false;
        auto f = storedInvoice(base_, entete.Code);
        if (f->NoMatch())
            return false;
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
        setInvoiceField(*f, "CalculEuro", entete.CalculEuro);
        setInvoiceField(*f, "TotalHT", totaux.TotalHT);
        setInvoiceField(*f, "TotalTVA", totaux.TotalTVA);
        setInvoiceField(*f, "TotalTTC", totaux.TotalTTC);
        setInvoiceField(*f, "Escompte", entete.Escompte);
        setInvoiceField(*f, "TotalNet", totaux.TotalNet);
        setInvoiceField(*f, "NetAPayer", totaux.TotalNet);
        setInvoiceField(*f, "ModeReg", entete.ModeReg);
        setInvoiceField(*f, "EcheanceCreeDansFinanc", entete.EcheanceCreeDansFinanc);
        setInvoiceField(*f, "TVAEnc", entete.TvaEnc);
        if (EnregistreModif(f.get()) != 0)
            return false;
        carryBalance(base_, avant, balanceShareOf(*storedInvoice(base_, entete.Code)));
        return transaction.commit() == 0;
    } catch (const SaveRefused&) {
        return false;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(kTitreFacture + QStringLiteral(" (FP)"), e);
        return false;
    }
}

} // namespace purchasing
