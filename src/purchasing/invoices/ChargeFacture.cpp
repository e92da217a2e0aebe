/*
 * Loads a supplier invoice into memory, or sets up a blank one, and computes the totals used when
 * it is saved. Loading lets go of the former reservation, reads the header, decides whether the
 * invoice may be changed, reserves it if so, and reads the lines last. The code held in `reserve_`
 * links these steps: it is filled only when this object obtained the reservation, and loading,
 * starting a blank invoice and destruction all give it back.
 */
#include "purchasing/invoices/FactureFournisseur.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "documents/engine/EcheancesDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "security/rights/Works.h"

#include <QDateTime>

namespace purchasing {

namespace {

QVariant invoiceField(dao::Recordset& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).Value();
}

// A null field gives an invalid QDate; otherwise the time of day is dropped.
QDate invoiceDate(const QVariant& v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

// The rights option of supplier invoices, under which they are reserved.
constexpr int kTacheFactureFour = 73;

} // namespace

FactureFournisseur::FactureFournisseur(dao::Database& base)
    : DocumentAchat(base, QStringLiteral("FactureFour"), QStringLiteral("Facture"), QStringLiteral("Facture Fournisseur"))
{
}

FactureFournisseur::~FactureFournisseur()
{
    LibereReservation();
}

void FactureFournisseur::LibereReservation()
{
    // Empty means nothing is held here, so repeated calls do nothing.
    if (reserve_.isEmpty())
        return;
    // Releases the code that was reserved, not `entete.Code`, which may have changed since.
    security::SupprimeTravail(kTacheFactureFour, reserve_);
    reserve_.clear();
}

// False when the user does not want to view an invoice held elsewhere.
bool FactureFournisseur::Reserve()
{
    // An empty answer means the reservation was obtained; otherwise it is the text shown to the
    // user.
    const QString detenteur = security::ReserveDocument(kTacheFactureFour, entete.Code);
    if (detenteur.isEmpty()) {
        reserve_ = entete.Code;
        return true;
    }
    if (AfficheMessage(QStringLiteral("i#") + detenteur, QStringLiteral("Réseau"), QStringLiteral("+&Visualiser;-&Annuler"))
        != 1)
        return false;
    // `reserve_` stays empty here, so closing this view does not release the other holder's
    // reservation.
    lectureSeule = QStringLiteral("Cette facture ne peut pas être modifiée (réseau)");
    return true;
}

void FactureFournisseur::ReserveEnregistree()
{
    if (reserve_ == entete.Code)
        return;
    LibereReservation();
    if (security::ReserveDocument(kTacheFactureFour, entete.Code).isEmpty())
        reserve_ = entete.Code;
}

// Mode 2 loads and mode 3 saves, where having nothing to save counts as success; other modes
// return false.
bool FactureFournisseur::GereFacture(int mode, const QString& code)
{
    if (mode == 2)
        return ChargeFacture(code);
    if (mode == 3) {
        const EnregistrementFacture r = Enregistre();
        return r == EnregistrementFacture::Enregistre || r == EnregistrementFacture::RienAFaire;
    }
    return false;
}

// False leaves a blank invoice in place: under the requested code when none is stored, without a
// requested code when the user declines to view a reserved one.
bool FactureFournisseur::ChargeFacture(const QString& code)
{
    LibereReservation();
    const QString cle = code.trimmed().toUpper();
    auto f = base_.OpenTable(QStringLiteral("FactureFour"), QStringLiteral("Code"), QStringLiteral("="), {cle});
    if (cle.isEmpty() || f->NoMatch()) {
        NouvelleFacture(cle);
        return false;
    }
    entete = {};
    entete.Code = invoiceField(*f, "Code").toString();
    entete.Avoir = invoiceField(*f, "Avoir").toBool();
    entete.Reference = invoiceField(*f, "Reference").toString();
    entete.Date = invoiceDate(invoiceField(*f, "Date"));
    entete.CodeFou = invoiceField(*f, "CodeFou").toString();
    entete.Info = invoiceField(*f, "Info").toString();
    entete.InfoSuite = invoiceField(*f, "InfoSuite").toString();
    entete.CalculEuro = invoiceField(*f, "CalculEuro").toBool();
    entete.Escompte = invoiceField(*f, "Escompte").toDouble();
    entete.ModeReg = invoiceField(*f, "ModeReg").toString();
    entete.EcheanceCreeDansFinanc = invoiceField(*f, "EcheanceCreeDansFinanc").toBool();
    entete.TvaEnc = invoiceField(*f, "TVAEnc").toBool();
    entete.note = invoiceField(*f, "note").toString();
    // The stored totals are taken as they are; they are not computed again from the lines.
    totaux = {invoiceField(*f, "TotalHT").toDouble(), invoiceField(*f, "TotalTVA").toDouble(),
              invoiceField(*f, "TotalTTC").toDouble(), invoiceField(*f, "TotalNet").toDouble()};
    transferee = invoiceField(*f, "TransCompta").toBool();
    existe = true;
    modifie = false;
    ouvragesARecalculer = false;
    lectureSeule.clear();
    // A transferred invoice, or one the check refuses, is never reserved: `Reserve` runs only once
    // the check has passed.
    if (transferee)
        lectureSeule = kTransferredReason;
    else if (VerifieFactureModifiable(base_, QStringLiteral("F"), *f, lectureSeule) && !Reserve()) {
        NouvelleFacture(QString());
        return false;
    }
    // Needs `entete.Code`, which is the key the lines are sought by.
    ChargeLignes();
    return true;
}

void FactureFournisseur::NouvelleFacture(const QString& code)
{
    LibereReservation();
    entete = {};
    CodeNouveau(entete.Code, code);
    entete.Date = QDate::currentDate();
    entete.CalculEuro = companyParameters().DossierEuro;
    entete.TvaEnc = companyParameters().TvaEnc;
    lignes.clear();
    totaux = {};
    // Line IDs start again, so the first line saved without an ID gets 1.
    idMax_ = 0;
    existe = false;
    modifie = false;
    transferee = false;
    ouvragesARecalculer = false;
    lectureSeule.clear();
}

QString FactureFournisseur::ProposeCode()
{
    return ProposeCodeLibre(entete.Code);
}

// True only while the unsaved invoice still bears the proposed code; `Enregistre` may replace such
// a code with a free one.
bool FactureFournisseur::CodeEncorePropose(const QString& code) const
{
    return !existe && !codePropose_.isEmpty() && entete.Code == codePropose_
           && code.trimmed().toUpper() == codePropose_;
}

void FactureFournisseur::ChargeLignes()
{
    lignes.clear();
    idMax_ = 0;
    // The seek gives only the code, so it lands on the first line at or after it. For an invoice
    // without lines that may be another invoice's line, hence the test on Code in the loop.
    auto rs = base_.OpenTable(QStringLiteral("FactureFourLigne"), QStringLiteral("CodeNumLig"), QStringLiteral(">="),
                              {entete.Code});
    for (; !rs->NoMatch() && !rs->Eof() && invoiceField(*rs, "Code").toString() == entete.Code; rs->MoveNext()) {
        LigneFactureFour l;
        l.CodeElem = invoiceField(*rs, "CodeElem").toString();
        l.Libelle = invoiceField(*rs, "Libelle").toString();
        l.Unite = invoiceField(*rs, "Unite").toString();
        l.Qte = invoiceField(*rs, "Qte").toDouble();
        l.Compte = invoiceField(*rs, "Compte").toString();
        l.PA = invoiceField(*rs, "PA").toDouble();
        l.CodeTva = invoiceField(*rs, "CodeTva").toInt();
        l.TypeLig = invoiceField(*rs, "TypeLig").toString();
        l.ID = invoiceField(*rs, "ID").toInt();
        l.CdeOldID = invoiceField(*rs, "CdeOldID").toInt();
        l.CodeCde = invoiceField(*rs, "CodeCde").toString();
        CalculeMontantsLigne(l);
        // Keeps the highest ID: with 1, 4 and 2 loaded, the next new line gets 5.
        idMax_ = std::max(idMax_, l.ID);
        lignes.append(l);
    }
}

// Each line is rounded before it is added: at two decimals, two lines of 10.004 give 20.00, not
// 20.01. No lines give zero totals.
TotauxFactureFour CalculeTotaux(const QVector<LigneFactureFour>& lignes, double escompte)
{
    const int t = NombreDecimales("T");
    TotauxFactureFour r;
    for (const LigneFactureFour& l : lignes) {
        r.TotalHT += Arrondit(l.MontantHT, t);
        r.TotalTTC += Arrondit(l.MontantTTC, t);
    }
    r.TotalHT = Arrondit(r.TotalHT, t);
    r.TotalTTC = Arrondit(r.TotalTTC, t);
    // The VAT is the difference of the rounded totals, so the three figures agree to the last
    // decimal.
    r.TotalTVA = Arrondit(r.TotalTTC - r.TotalHT, t);
    // `escompte` is a percentage: 2 on 120.00 gives a net of 117.60.
    r.TotalNet = Arrondit(r.TotalTTC * (1 - escompte / 100), t);
    return r;
}

QVariant FactureFournisseur::ValeurImpression(int valeur) const
{
    // The discount as an amount: 120.00 with tax and 117.60 net give 2.40.
    if (valeur == 1)
        return Arrondit(totaux.TotalTTC - totaux.TotalNet, NombreDecimales("T"));
    if (valeur >= 2 && valeur <= 4)
        return 0.0;
    // Any other number gives an invalid QVariant, distinct from the zero returned for 2 to 4.
    return QVariant();
}

} // namespace purchasing
