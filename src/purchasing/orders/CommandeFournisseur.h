#pragma once

#include "platform/dao/Forward.h"
#include "purchasing/orders/LigneCommande.h"
#include "purchasing/orders/PiedCommande.h"
#include "purchasing/purchasedocuments/DocumentAchat.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace purchasing {

struct EnteteCommande {
    QString Code;
    QString CodeFou;
    QDate DateCmd;
    QString AdrLivr, SuiteAdrLivr, CPLivr, VilleLivr;
    QString Info, InfoSuite;
    QString CodeSuivi;  // job follow-up receiving the whole order; may be empty
    bool CalculEuro = false;
    QString note;
};

// The grid's columns, in the order of the edit buffer.
enum class Colonne { Reference = 0, Libelle, Quantite, Unite, Prix, Remise, Montant, Tva };

enum class Reference { Acceptee, Inconnue, Refusee };

using Enregistrement = EnregistrementAchat;

// One supplier order, priced, saved and entered into stock the same way
// whoever writes it (the order window, the automatic orders): its header,
// its line table in grid order, and the edit buffer of the line being
// entered. Messages are shown through AfficheMessage; the reservation of
// the order in the task file and the extra fields are the window's.
class CommandeFournisseur : public DocumentAchat {
public:
    // `base`: the open company database; the stock services that MajStock
    // calls write inside its transaction through that same database.
    explicit CommandeFournisseur(dao::Database& base);

    // Loads the order; a code not found prepares a new order under it (under
    // the next free code when empty) and gives false. The working quantities
    // of the destinations go back to the committed ones, unless the order is
    // only viewed (`remetDestinations` false): another workstation edits them.
    bool ChargeCommande(const QString& code, bool remetDestinations = true);
    // Puts the next free code in the header. A new order saved under it
    // takes the code free at the save, as another workstation may have
    // saved this one meanwhile; a code typed is kept as typed.
    QString ProposeCode();
    // Quitting without saving: destinations added and never committed go.
    void AbandonneModifications();
    // The code the line destinations are written under until the save
    // commits them: a new order's are its own, apart from any other
    // workstation's new order proposed under the same code.
    QString codeDestinations() const { return existe ? entete.Code : codeTravail_; }
    // Whether the order's currency may still change: a new order without
    // line, before the end of the franc period.
    bool DeviseModifiable() const;

    TotauxCommande CalculePied() const;
    // Stores the current line, then writes the header, the lines and the
    // destinations in one transaction.
    Enregistrement EnregistreCommande(bool validation);
    // Enters the saved order into stock, its earlier entries undone first.
    bool MajStock(const QDate& jour = QDate::currentDate());

    // Line entry. EntreLigne loads the buffer from the line table (empty
    // beyond it) and gives a line without identity the next one; RangeLigne
    // stores it back, and for a new article line may add the supplier's
    // tariff (by the tariff-update mode).
    void EntreLigne(int ligne);
    int ligneCourante() const { return ligneCourante_; }
    LigneCommande& tampon() { return tampon_; }
    // An unknown article is left to the caller's existence check (Inconnue,
    // nothing said); another kind than a supply is refused with its message.
    Reference ValideReference(const QString& reference);
    // False keeps the cursor on the cell.
    bool ValideCellule(Colonne colonne, const QVariant& valeur);
    void RangeLigne();
    // F9 and F10 on the current line: an empty line inserted before it;
    // the line deleted (beyond the table, only the buffer cleared).
    void InsereLigne();
    void SupprimeLigne();

    EnteteCommande entete;
    QVector<LigneCommande> lignes;
    // "00" never, "01" silently, "10" asking, "11" telling; the company's.
    QString modeTarif;
    // Called when a quantity changes on a line split between two or more
    // destinations: the destinations window opens on it.
    std::function<void(qint32 id, const QString& article, double quantite)> ouvreDestinations;
    // Writes the user's extra fields into the header row being saved.
    std::function<void(dao::Recordset& entete)> ecritSupplements;
    TotauxCommande totaux;

private:
    void NouvelleCommande(const QString& code);
    void ChargeLignes(bool remetDestinations);
    bool prendCodeLibre();
    void rattacheDestinations();
    bool EcritEntete();
    bool EcritLignes();
    bool EcritDestinations(const LigneCommande& ligne);
    bool ValideQuantitePrix(Colonne colonne, double valeur);
    void ProposeMajTarif();
    void ProposeAjoutTarif();
    int ReporteQuantite();

    qint32 idMax_ = 0;
    int ligneCourante_ = -1;
    LigneCommande tampon_;
    QString referenceAvant_;
    QString codeTravail_;
};

} // namespace purchasing
