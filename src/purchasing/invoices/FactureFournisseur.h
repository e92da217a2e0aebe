#pragma once

#include "platform/dao/Forward.h"
#include "purchasing/invoices/LigneFactureFour.h"
#include "purchasing/purchasedocuments/DocumentAchat.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace purchasing {

struct EnteteFactureFour {
    QString Code;
    bool Avoir = false;
    QString Reference;
    QDate Date;
    QString CodeFou;
    QString Info, InfoSuite;
    bool CalculEuro = false;
    double Escompte = 0;
    QString ModeReg;
    bool EcheanceCreeDansFinanc = false;
    bool TvaEnc = false;
    QString note;
};

struct TotauxFactureFour {
    double TotalHT = 0;
    double TotalTVA = 0;
    double TotalTTC = 0;
    double TotalNet = 0;  // with tax, less the cash discount
};

// What the footer hands back once validated.
struct PiedFactureFour {
    double Escompte = 0;
    QString ModeReg;
    bool TvaEnc = false;
    // The totals as the footer leaves them (the amount with tax adjusted,
    // the net typed); without them, those of the lines.
    std::optional<TotauxFactureFour> totaux;
    std::optional<bool> EcheanceCreeDansFinanc;
};

// A refusal told later, once a transaction around it is over.
struct LaterRefusal {
    QString texte;  // coded as AfficheMessage takes it; empty when already said
    QString titre;
};

// The grid's columns.
enum class ColonneFacture { Reference = 0, Libelle, Compte, Quantite, Unite, Prix, MontantHT, Tva, MontantTTC };

using EnregistrementFacture = EnregistrementAchat;

// Why an invoice sent to the accounting is only shown.
inline const QString kTransferredReason =
    QStringLiteral("Cette facture ne peut plus être modifiée (transférée en comptabilité)");

// The totals of the lines, the net less `escompte` percent.
TotauxFactureFour CalculeTotaux(const QVector<LigneFactureFour>& lignes, double escompte);

// One supplier invoice or credit note without its window: header, lines,
// totals, and a save that keeps the supplier's balance, the due dates, the
// invoiced quantities of supplier orders and the supplier prices in step.
// Messages go through AfficheMessage. An invoice that may be changed is
// reserved in the task file (work 73) while it is loaded, and a new one
// from its first save; the extra fields are the window's.
class FactureFournisseur : public DocumentAchat {
public:
    explicit FactureFournisseur(dao::Database& base);
    ~FactureFournisseur();
    FactureFournisseur(const FactureFournisseur&) = delete;
    FactureFournisseur& operator=(const FactureFournisseur&) = delete;

    // Mode 2 loads `code` (false and a new invoice under it when it does not
    // exist); mode 3 saves (true when written or nothing to write).
    bool GereFacture(int mode, const QString& code = QString());
    // Held by another workstation, the user chooses to view it read-only
    // or not to load it (false, and a new invoice is prepared).
    bool ChargeFacture(const QString& code);
    // Puts the next free code in the header. A new invoice saved under it
    // takes the code free at the save, as another workstation may have
    // saved this one meanwhile; a code typed is kept as typed.
    QString ProposeCode();
    // A new invoice whose code is still the one proposed, as `code` shows
    // it: another workstation may save an invoice under it before this one
    // does, which is not this one's to load.
    bool CodeEncorePropose(const QString& code) const;
    EnregistrementFacture Enregistre(bool validation = false);
    // The footer was validated: its values, the totals and the balance are
    // written at once. False, the user told why, when read-only, not stored,
    // deleted elsewhere, or not written; with `refusal`, the message is handed
    // there for the caller to show once its own transaction is over.
    bool FromPied(const PiedFactureFour& pied, LaterRefusal* refusal = nullptr);

    // A new date; on a stored invoice its due dates move with it when the
    // user agrees (false, the date unchanged, otherwise).
    bool ChangeDate(const QDate& date);
    // The supplier, which must exist, and its payment terms.
    bool ChangeFournisseur(const QString& code);
    // A new invoice without line, before the end of the franc period.
    bool DeviseModifiable() const;

    // Line entry on `lignes` (grown as needed).
    // False, with its message, for an unknown article or one not a supply.
    bool ChargeElement(int ligne, const QString& code);
    // Copies the order line (`codeCommande`, `id`) into `ligne` with what is
    // left to invoice of it, linked to it. False when it does not exist.
    bool CopieLigneCommande(int ligne, const QString& codeCommande, qint32 id);
    // Copies the chosen order lines (order code, line `ID`) after the last
    // line, each with what is left to invoice of it; a line the invoice
    // already holds is not taken twice. The number of lines taken.
    int IntegreLignesCommande(const QVector<QPair<QString, qint32>>& choisies);
    // False when the value is refused (the line keeps its former value).
    bool ValideCellule(int ligne, ColonneFacture colonne, const QVariant& valeur);
    // Offers the supplier's price when it has none for the line's article.
    void ProposeAjoutTarif(int ligne);

    // Adds the line's price as the supplier's tariff of the article.
    bool AjouteTarifFournisseur(const LigneFactureFour& ligne);
    // The line's price becomes the supplier's net price of the article.
    bool MajTarifFournisseur(const LigneFactureFour& ligne);

    // The print values: 1 the discount amount, 2 to 4 nothing (0).
    QVariant ValeurImpression(int valeur) const;

    EnteteFactureFour entete;
    QVector<LigneFactureFour> lignes;
    TotauxFactureFour totaux;
    bool transferee = false;
    // The window's extra fields, written into the header row in the same
    // write as the rest of it.
    std::function<void(dao::Recordset&)> ecritChampsSupplementaires;

private:
    void NouvelleFacture(const QString& code);
    void LibereReservation();
    bool Reserve();
    void ReserveEnregistree();
    void ChargeLignes();
    bool EcritEntete();
    bool ValideScroll();
    void ProposeMajTarif(const LigneFactureFour& ligne);
    void ChangePrix(LigneFactureFour& ligne, double prix);
    LigneFactureFour& ligneAt(int ligne);

    qint32 idMax_ = 0;
    QString reserve_;  // the code this object holds in the task file
};

} // namespace purchasing
