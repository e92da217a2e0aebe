/*
 * Shows, checks and saves a customer record on top of FicheCompteTiers, which supplies the common
 * behaviour. A row is read into a FicheClient, spread over the numbered Saisie fields, and
 * gathered again on saving. The ceiling, turnover and balance are also held as MontantDevise
 * members, so the euro choice can change what is displayed without reading the row again; fields
 * and members must therefore be kept in step. Field numbers and column positions differ:
 * Saisie[20] is the information line, while column 20 is the turnover.
 */
#include "parties/customerwindow/frmClient.h"

#include "parties/customers/FicheClient.h"
#include "parties/customers/MontantsClient.h"
#include "parties/records/CompteTiers.h"
#include "parties/records/Rib.h"

#include "company/services/PaymentsReader.h"
#include "company/settings/Monnaie.h"
#include "core/settings/DocumentSettings.h"
#include "core/format/Numbers.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "core/records/RecordForms.h"
#include "core/records/VerifieExistence.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

// Evaluated as an argument of the base constructor, before frmClient's own members exist, so it
// must not depend on them.
DefinitionFicheTiers definition()
{
    DefinitionFicheTiers d;
    d.titre = QStringLiteral("Fiche Client");
    d.titreMessages = QStringLiteral("Client");
    d.table = QStringLiteral("Client");
    d.typeListe = QStringLiteral("CLIENT");
    d.element = QStringLiteral("client");
    d.titreImpression = QStringLiteral("Clients");
    d.edition = QStringLiteral("LISTCLI");
    d.supplement = QStringLiteral("Supplément Client");
    d.note = QStringLiteral("Client");
    d.droitSaisie = 39;
    d.droitSuppression = 40;
    d.droitImpression = 41;
    d.aideChamps = 601;
    d.aideSuppression = 602;
    d.aideImpression = 603;
    d.champNom = frmClient::kNom;
    d.dernierChamp = frmClient::kInfoSuite;
    d.champCompte = frmClient::kCompte;
    d.etiquetteChargement = QStringLiteral("Client");
    return d;
}

// The fields past the address ones.
const ChampFiche kChamps[17] = {
    {"Pays:", "20;m"},
    {"Interlocuteur:", "30;m"},
    {"Téléphone:", "20;m"},
    {"Télécopie:", "20;m"},
    {"Compte Comptable:", "4;F", entry::TypeAccount},
    {"Mode de règlement :", "4;R;M;S"},
    {"Calculs en Euro:", "&Oui;&Non;#F", entry::TypeChoice},
    {"Plafond Encours:", "11.T;G;B;>0", entry::TypeNumber},
    {"Domiciliation:", "30;m;S"},
    {"R.I.B:", "5"},
    {"", "5"},
    {"", "11"},
    {"", "2"},
    {"Information:", "30;m"},
    {"Information (suite):", "30;m"},
    {"&C.A. réalisé:", "11.T;B;R", entry::TypeNumber},
    {"Reste dû &T.T.C.:", "11.T;B;R", entry::TypeNumber},
};

// The entry field of each text column, in the order they are written.
constexpr int kTextes[13] = {0, 1, 2, 8, 3, 4, 5, 6, 7, 9, 10, 11, 12};

// With Alt, these keys lead to the turnover and the balance in toucheFiche; they match the letters
// marked in the two labels.
constexpr int kVkC = 67;
constexpr int kVkT = 84;
constexpr int kAlt = 4;

} // namespace

frmClient::frmClient(QWidget* parent) : FicheCompteTiers(definition(), 24, kModeReg, kExistenceMessage, parent)
{
    setObjectName(QStringLiteral("frmClient"));
    build();
}

void frmClient::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, QStringLiteral("CLIENT"), new frmClient, mode, QStringLiteral("frmClient"));
}

void frmClient::build()
{
    // Comes first, since the layout below places the fields and their labels by index.
    creeChamps(kChamps);
    auto label = [this](int index) { return libelleChamp(index); };
    const auto row = forms::addFieldRow;
    // Makes the label to the right of a field and files it under the field's own index, which is
    // how the currency and the payment mode name are written later. Just the payment mode and the
    // three amounts have one.
    auto side = [this](int index) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(index));
        Label[size_t(index)] = l;
        return l;
    };

    auto* coord = new QGroupBox(QStringLiteral("Coordonnées"), this);
    QGridLayout* g1 = grilleCoordonnees(coord);
    row(g1, 6, label(7), {Saisie[7]});
    g1->addWidget(label(8), 7, 0);
    g1->addWidget(Saisie[8], 7, 1);
    row(g1, 8, label(9), {Saisie[9]});
    row(g1, 9, label(10), {Saisie[10]});
    g1->setRowStretch(10, 1);

    auto* financ = new QGroupBox(QStringLiteral("Financier"), this);
    auto* g2 = new QGridLayout(financ);
    row(g2, 0, label(kCompte), {Saisie[kCompte]});
    row(g2, 1, label(kModeReg), {Saisie[kModeReg], libelleModeReg_ = side(kModeReg)});
    row(g2, 2, label(kEuro), {Saisie[kEuro]});
    row(g2, 3, label(kPlafond), {Saisie[kPlafond], side(kPlafond)});
    g2->addWidget(label(15), 4, 0);
    g2->addWidget(Saisie[15], 4, 1);
    row(g2, 5, label(kBanque), {Saisie[kBanque], Saisie[kGuichet], Saisie[kCompteBanque], Saisie[kCle]});
    row(g2, 6, label(kCA), {Saisie[kCA], side(kCA)});
    row(g2, 7, label(kSolde), {Saisie[kSolde], side(kSolde)});
    g2->addWidget(label(20), 8, 0);
    g2->addWidget(Saisie[20], 8, 1);
    g2->addWidget(label(kInfoSuite), 9, 0);
    g2->addWidget(Saisie[kInfoSuite], 9, 1);
    g2->setRowStretch(10, 1);

    // Entry order: the address frame, then the financial one, amounts last
    // but for the information lines that end the record.
    const int ordre[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 20, 21};
    // Links neighbours in pairs: after field 19, the bank key, Tab goes to 22 and 23, the amounts,
    // then to 20 and 21, the information lines.
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(Saisie[ordre[i - 1]], Saisie[ordre[i]]);

    placeCadres(coord, financ);
}

bool frmClient::chargeTables()
{
    prepareCoordonnees();
    return true;
}

// Text other than "O", an empty field included, counts as francs.
bool frmClient::enEuro() const
{
    return Saisie[kEuro]->Text() == QLatin1String("O");
}

// Display -----------------------------------------------------------------

void frmClient::videFiche()
{
    plafond_ = ca_ = solde_ = MontantDevise();
    // With the reference values at zero, a new record whose turnover and balance stay at zero does
    // not write those two columns.
    caCharge_ = soldeCharge_ = 0;
    compteVerifie_ = false;
    Label[kModeReg]->clear();
    // Past the franc period a new customer can only be in euros.
    const bool finFranc = EstPeriodeEuro();
    Saisie[kEuro]->SetText(documentSettings().DossierEuro || finFranc ? QStringLiteral("O") : QStringLiteral("N"));
    Saisie[kEuro]->setEnabled(!finFranc);
    // Follows the SetText above, because the currency labels are chosen from the euro field.
    AfficheMonnaieClient();
    SignaleDepassement();
}

// The account is built from the prefix 411 and the code; it is a new text, so the earlier
// verification no longer holds.
void frmClient::proposeCode(const QString& code)
{
    Saisie[kCompte]->SetText(CompteTiers(QStringLiteral("411"), code));
    compteVerifie_ = false;
}

void frmClient::afficheFiche(dao::Recordset* rs)
{
    const FicheClient f = LitFicheClient(rs);
    compteVerifie_ = false;
    // Starts at 1, leaving the code out. kTextes translates column order to field order:
    // textes[3], Interloc, goes to field 8, and textes[4], Adr, to field 3.
    for (size_t i = 1; i < 13; ++i)
        Saisie[kTextes[i]]->SetText(f.textes[i]);
    verifieModeReglement(kModeReg, Label[kModeReg], kExistenceQuiet);
    Saisie[kEuro]->SetText(f.calculEuro ? QStringLiteral("O") : QStringLiteral("N"));
    // A franc customer can still be converted once the franc period is over.
    Saisie[kEuro]->setEnabled(!(EstPeriodeEuro() && f.calculEuro));
    for (int i = 0; i < 5; ++i)
        Saisie[15 + i]->SetText(f.banque[size_t(i)]);
    Saisie[20]->SetText(f.info);
    Saisie[kInfoSuite]->SetText(f.suiteInfo);
    const DocumentSettings& s = documentSettings();
    // The row's amounts are in the customer's currency, so its euro flag says which side each
    // figure belongs to.
    plafond_ = MontantDevise::depuis(f.plafond, f.calculEuro, s.TauxEuro, s.DecPTot);
    ca_ = MontantDevise::depuis(f.ca, f.calculEuro, s.TauxEuro, s.DecPTot);
    solde_ = MontantDevise::depuis(f.solde, f.calculEuro, s.TauxEuro, s.DecPTot);
    afficheMontants();
    // Read back from the fields rather than taken from the row: ecritFiche compares field values,
    // and a rounding made by the display would otherwise pass for a change.
    caCharge_ = Saisie[kCA]->valeur();
    soldeCharge_ = Saisie[kSolde]->valeur();
    AfficheMonnaieClient();
    note_ = f.note;
}

void frmClient::afficheMontants()
{
    // Marks the changes as loading rather than typing; the former value returns when the scope
    // ends, even on an early exit.
    const QScopedValueRollback<bool> loading(chargement_, true);
    const bool euro = enEuro();
    Saisie[kPlafond]->setValeur(plafond_.dans(euro));
    Saisie[kCA]->setValeur(ca_.dans(euro));
    Saisie[kSolde]->setValeur(solde_.dans(euro));
    SignaleDepassement();
}

void frmClient::AfficheMonnaieClient()
{
    const QString devise = enEuro() ? QStringLiteral("Eur") : QStringLiteral("FrF");
    for (int i : {kPlafond, kCA, kSolde})
        Label[size_t(i)]->setText(devise);
}

// Bold means the balance is strictly above the ceiling: with a ceiling of 1000, 1000 stays plain
// and 1000.01 is bold. A ceiling of zero is not treated as "no limit", so a positive balance is
// bold there too.
void frmClient::SignaleDepassement()
{
    QFont font = Saisie[kSolde]->font();
    font.setBold(Saisie[kSolde]->valeur() > Saisie[kPlafond]->valeur());
    Saisie[kSolde]->setFont(font);
}

// Save --------------------------------------------------------------------

void frmClient::normaliseRib()
{
    // Relies on the bank, branch, account and key being four consecutive fields from kBanque. The
    // work is done on trimmed copies, and a field is rewritten only when its text differs.
    std::array<QString, 4> rib;
    for (size_t i = 0; i < 4; ++i)
        rib[i] = Saisie[kBanque + int(i)]->Text().trimmed();
    NormaliseChampsRib(rib[0], rib[1], rib[2], rib[3]);
    for (size_t i = 0; i < 4; ++i)
        if (Saisie[kBanque + int(i)]->Text() != rib[i])
            Saisie[kBanque + int(i)]->SetText(rib[i]);
}

// Joins the parts in the order the key is computed on; with the widths given in kChamps, a full
// one has 5 + 5 + 11 + 2 = 23 characters.
static QString ribText(const QVector<ctl::StdSais*>& s)
{
    return s[frmClient::kBanque]->Text() + s[frmClient::kGuichet]->Text() + s[frmClient::kCompteBanque]->Text()
           + s[frmClient::kCle]->Text();
}

bool frmClient::verifieFiche()
{
    // When the key field is disabled the bank details cannot be corrected here, so they do not
    // block the record.
    if (!Saisie[kCle]->isEnabled())
        return true;
    normaliseRib();
    // An empty key is accepted; a wrong one puts the focus on the key and returns false.
    if (!Saisie[kCle]->Text().isEmpty() && !VerifieCleRib(ribText(Saisie), true)) {
        DonneFocus(Saisie[kCle]);
        return false;
    }
    return true;
}

void frmClient::ecritFiche(dao::Recordset* rs)
{
    FicheClient f;
    f.textes[0] = Saisie[kCode]->Text().trimmed();
    for (size_t i = 1; i < 13; ++i)
        f.textes[i] = Saisie[kTextes[i]]->Text();
    f.calculEuro = enEuro();
    f.plafond = ConvertitNombre(Saisie[kPlafond]->Text());
    for (int i = 0; i < 5; ++i)
        f.banque[size_t(i)] = Saisie[15 + i]->Text();
    f.ca = Saisie[kCA]->valeur();
    f.solde = Saisie[kSolde]->valeur();
    f.info = Saisie[20]->Text();
    f.suiteInfo = Saisie[kInfoSuite]->Text();
    // The note has no entry field among those written here, so the value loaded with the row is
    // carried over; leaving it out would blank the column.
    f.note = note_;
    // Compared with the values at loading: if 1500 was loaded and still stands, the column is not
    // written, and an amount updated meanwhile by another workstation survives.
    const bool ecritCA = f.ca != caCharge_;
    const bool ecritSolde = f.solde != soldeCharge_;
    EcritFicheClient(rs, f, ecritCA, ecritSolde);
    // The written values become the new reference, so a second save without changes leaves both
    // columns alone.
    caCharge_ = f.ca;
    soldeCharge_ = f.solde;
}

// Fields ------------------------------------------------------------------

bool frmClient::quitteChamp(int index)
{
    // True lets the focus leave the field. The three amounts are captured here, so that a later
    // currency change converts what was typed.
    switch (index) {
    case kEuro:
        return changeMonnaie();
    case kCle:
        return verifieCleSaisie();
    case kPlafond:
    case kCA:
    case kSolde:
        conserveMontant(index);
        return true;
    default:
        return FicheCompteTiers::quitteChamp(index);
    }
}

bool frmClient::verifieCleSaisie()
{
    // Normalised first, so the check sees the same text as verifieFiche will.
    normaliseRib();
    // "00" is left for the save to refuse; an empty key is not checked.
    const QString cle = Saisie[kCle]->Text();
    if (cle.isEmpty() || cle == QLatin1String("00") || VerifieCleRib(ribText(Saisie), true))
        return true;
    refuse(kCle);
    return false;
}

// The field already holds the new choice, so !euro is the currency being left. With a ceiling of
// 100 euros and "N" typed, the amount in euros is not zero and the question is asked; once
// confirmed, at 6.55957 the ceiling shows about 655.96 francs. With three zero amounts there is
// nothing to convert and no question.
bool frmClient::changeMonnaie()
{
    const bool euro = enEuro();
    if (plafond_.dans(!euro) != 0 || ca_.dans(!euro) != 0 || solde_.dans(!euro) != 0) {
        const QString texte = QStringLiteral("?#Le changement de monnaie de facturation@implique la conversion du "
                                             "Plafond Encours,@du CA réalisé et du montant Reste dû en ")
                              + (euro ? QStringLiteral("Euro.") : QStringLiteral("Franc."))
                              + QStringLiteral("@@Confirmez-vous ce changement ?");
        // An answer other than 1 puts back the text the field had on entry, and still lets the
        // focus move on.
        if (AfficheMessage(texte, QStringLiteral("Monnaie"), QStringLiteral("&Oui;+-&Non")) != 1) {
            const QScopedValueRollback<bool> loading(chargement_, true);
            Saisie[kEuro]->SetText(texteFocus_);
            return true;
        }
    }
    AfficheMonnaieClient();
    // Displays the stored amounts in the other currency instead of converting the fields, so going
    // back and forth does not pile up rounding.
    afficheMontants();
    return true;
}

void frmClient::conserveMontant(int index)
{
    const DocumentSettings& s = documentSettings();
    // Interprets the typed figure in the currency now shown and replaces the stored amount of that
    // field.
    const MontantDevise m = MontantDevise::depuis(Saisie[index]->valeur(), enEuro(), s.TauxEuro, s.DecPTot);
    (index == kPlafond ? plafond_ : index == kCA ? ca_ : solde_) = m;
    // The turnover takes no part in the comparison between balance and ceiling.
    if (index != kCA)
        SignaleDepassement();
}

QString frmClient::fieldStatusText(int index) const
{
    switch (index) {
    case kModeReg: return QStringLiteral("F4 : Liste des modes de règlement - Shift F4 : Fiche");
    case kCA:
    case kSolde: return QStringLiteral("F4 : Recalculer");
    default: return FicheCompteTiers::fieldStatusText(index);
    }
}

// On the two computed amounts the search key starts a recalculation, as their status text
// announces; other fields keep the common search.
void frmClient::recherche(int index, bool shift)
{
    if (index == kCA || index == kSolde)
        RecalculeMontants(index);
    else
        FicheCompteTiers::recherche(index, shift);
}

bool frmClient::toucheFiche(int key, int shift)
{
    // Alt must be the sole modifier: Alt with Shift is left to the caller.
    if (shift != kAlt || (key != kVkC && key != kVkT))
        return false;
    ctl::StdSais* champ = Saisie[key == kVkC ? kCA : kSolde];
    if (champ->isEnabled())
        DonneFocus(champ);
    // The key counts as handled even when the field is disabled and the focus stays put.
    return true;
}

// Recalculation -------------------------------------------------------------

void frmClient::RecalculeMontants(int Index)
{
    guard(" (RS)", [&] {
        if (!loaded_)
            return;
        const bool solde = Index == kSolde;
        // Payments matter for the balance alone. Without the link the calculation remains
        // possible, and the question then warns that it rests on the invoices only.
        const bool avecReglements = solde && ObjetReglements() != nullptr;
        QString texte = QStringLiteral("?#Confirmez-vous le recalcul du C.A. de ce client ?");
        QString titre = QStringLiteral("Recalculer le C.A.");
        if (solde) {
            titre = QStringLiteral("Recalculer le reste dû");
            texte = avecReglements
                        ? QStringLiteral("?#Confirmez-vous le recalcul du reste dû de ce client ?")
                        : QStringLiteral(
                              "?#Le lien avec le logiciel ZUVKYB Financier n'a pas été défini ou n'est@pas "
                              "correctement établi (se référer au Menu Initialisation/Options/@Paramétrage "
                              "Financier).@@Aucun règlement ne pouvant être lu pour ce client, le calcul du@reste dû "
                              "s'effectuera uniquement sur la base des factures établies.@@Confirmez-vous le "
                              "recalcul du reste dû de ce client ?");
        }
        const DocumentSettings& s = documentSettings();
        // The code, currency, rate and decimals are fixed before the calculation, and the result
        // is interpreted below in that same currency.
        const ContexteMontants c{Saisie[kCode]->Text().trimmed(), enEuro(), s.TauxEuro, s.DecPTot};
        const bool fait = recalculeMontant(Index, texte, titre, QStringLiteral("Recalcul en cours ..."), [&] {
            double montant = 0;
            const auto db = companyDatabase();
            // Without a database or the Facture table the invoices count as zero. For a balance,
            // 1200 invoiced and 500 paid give 1200 - 500 = 700.
            if (db && db->TableDefs().Contains(QStringLiteral("Facture")))
                montant = ChiffreAffairesClient(*db, c);
            if (solde)
                montant -= ReglementsClient(c, QFileInfo(QCoreApplication::applicationFilePath()).baseName());
            return montant;
        });
        // Not done, for instance when the question is declined: the stored amounts stay as they
        // were.
        if (!fait)
            return;
        SignaleDepassement();
        // Both stored amounts are taken again from their fields, so a later currency change shows
        // the new figure. The loaded references are not moved here, which lets ecritFiche see a
        // recalculated amount as changed.
        ca_ = MontantDevise::depuis(Saisie[kCA]->valeur(), c.clientEuro, s.TauxEuro, s.DecPTot);
        solde_ = MontantDevise::depuis(Saisie[kSolde]->valeur(), c.clientEuro, s.TauxEuro, s.DecPTot);
    });
}
