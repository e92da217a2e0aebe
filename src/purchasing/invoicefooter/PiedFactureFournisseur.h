#pragma once

#include "documents/engine/LigneEcheance.h"
#include "platform/dao/Forward.h"
#include "purchasing/invoices/FactureFournisseur.h"

#include <QString>

#include <functional>

namespace tables {
class LockedTransaction;
}

namespace purchasing {

// The figures of a supplier invoice's footer; the discount as a rate and
// as an amount, the net being the amount with tax less the discount.
struct ChiffresPied {
    double HT = 0;
    double TVA = 0;
    double TTC = 0;
    double Taux = 0;
    double Escompte = 0;
    double Net = 0;
};

// The amounts with tax accepted: within one unit of the computed VAT, never
// below the amount before tax.
struct PlageTTC {
    double bas = 0;
    double haut = 0;
};
PlageTTC plageMontantTTC(double ht, double tvaCalculee, int decimales);
// The refusal of an amount with tax outside the range.
QString refusMontantTTC(double tvaCalculee, const PlageTTC& plage, int decimales);

// Each change keeps the other figures in step; amounts to `decimales`.
// The amount with tax: false, nothing changed, outside its range.
bool changeMontantTTC(ChiffresPied& c, double ttc, double tvaCalculee, int decimales);
void changeTauxEscompte(ChiffresPied& c, double taux, int decimales);
void changeMontantEscompte(ChiffresPied& c, double montant, int decimales);
void changeNet(ChiffresPied& c, double net, int decimales);

// The refusal of a schedule whose total is not the net.
QString refusEcheancier(double net, bool euro, int decimales);

// Why a footer's validation kept nothing. Each is said to the user and
// written to the company's error journal: a footer that stays up after
// Valider always says why.
enum class FooterRefusal {
    None,
    InvoiceClosed,          // no invoice window left to hand the footer to
    LockNotTaken,        // the transaction did not start: the wait was given up
    DueDatesRefused,      // the due dates were not written
    InvoiceRefused,         // the invoice refused the footer
    CommitFailed, // the commit did not go through
};

// What the user reads of a refusal of the footer of invoice `code`: what
// happened and what to do.
QString footerRefusalMessage(FooterRefusal refusal, const QString& code);
// Writes the refusal into the company's error journal; `detail` adds what
// is known of it, `erreur` the engine's number when one gave it.
void journalFooterRefusal(FooterRefusal refusal, const QString& code, const QString& detail = QString(), int erreur = 0);

// The footer of one supplier invoice or credit note without its window:
// the figures, the payment terms, the schedule of an invoice and the
// validation that writes the schedule and hands the footer back.
class PiedFactureFournisseur {
public:
    PiedFactureFournisseur(dao::Database& base, const EnteteFactureFour& entete, const TotauxFactureFour& totaux,
                           const QString& lectureSeule);

    bool avoir() const { return entete_.Avoir; }
    bool lectureSeule() const { return !lectureSeule_.isEmpty(); }
    const QString& raisonLectureSeule() const { return lectureSeule_; }
    // Discount and schedule may change: an invoice that may be changed.
    bool modifiable() const { return !lectureSeule() && !avoir(); }
    // "FF" for an invoice, "AF" for a credit note.
    QString typeDoc() const;
    const EnteteFactureFour& entete() const { return entete_; }
    double tvaCalculee() const { return tvaCalculee_; }
    int decimales() const { return decimales_; }
    // The later of the document date and today.
    QDate echeanceParDefaut() const;

    // The stored schedule of an invoice, as the grid shows it.
    void litEcheances();
    // The net spread over the due dates by their shares.
    void repartit();
    // New payment terms: the schedule computed again from their lines.
    // False, with the reason in `erreur`, when a line's date cannot be.
    bool changeModeReg(const QString& code, QString* erreur = nullptr);

    // Every change of the net spreads it again.
    bool setMontantTTC(double ttc);
    void setTauxEscompte(double taux);
    void setMontantEscompte(double montant);
    void setNet(double net);

    double totalEcheances() const;
    bool echeancierEgalNet() const;

    enum class Validation { Validee, LectureSeule, EcheancierFaux, Echec };
    // Checks the schedule (when `echeancierActif`), writes it for an invoice
    // and hands the footer to `fromPied`, in one transaction: nothing is
    // kept unless all of it is. A credit note keeps the due date the save
    // gave it. An `Echec` leaves its reason in refusal(), journaled.
    Validation valide(bool echeancierActif, const std::function<bool(const PiedFactureFour&)>& fromPied);
    FooterRefusal refusal() const { return refusal_; }

    // The commit of the validation (0 when written): tests make it fail.
    using CommitValidation = std::function<int(tables::LockedTransaction&)>;
    static CommitValidation& commitValidation();

    ChiffresPied chiffres;
    QString modeReg;
    bool tvaEnc = false;
    bool echeanceCreeDansFinanc = false;
    DueDates echeances;

private:
    dao::Database& base_;
    EnteteFactureFour entete_;
    QString lectureSeule_;
    double tvaCalculee_ = 0;
    int decimales_ = 2;
    FooterRefusal refusal_ = FooterRefusal::None;

    Validation refuse(FooterRefusal refusal, int erreur = 0);
};

} // namespace purchasing
