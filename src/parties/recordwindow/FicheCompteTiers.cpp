/*
 * Drives the fields shared by record forms that have an address and an accounting account. Their
 * descriptions come from two tables, a fixed one for the first seven fields and the derived form's
 * own for the rest, and champ() hides the seam. creeChamps has to run first, since the grid, the
 * captions and the completions use the fields it creates. Afterwards, leaving a field, searching
 * from it and receiving a list's answer each branch on the field index or the list type.
 */
#include "parties/recordwindow/FicheCompteTiers.h"

#include "company/services/AccountingLink.h"
#include "core/format/Arrondit.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "core/records/VerifieExistence.h"
#include "core/settings/DocumentSettings.h"
#include "dialogs/addressfields/Completions.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// These indexes are positions in kCoordonnees below: moving a row there means renumbering here.
constexpr int kCode = 0, kCivilite = 1, kNom = 2, kAdresse = 3, kSuiteAdresse = 4, kCP = 5, kVille = 6;

const ChampFiche kCoordonnees[] = {
    {"Code :", "8;M;S"},
    {"Civilité:", "15;m"},
    {"Nom:", "30;m"},
    {"Adresse:", "50;m"},
    {"", "50"},
    {"CP/Ville:", "15;m;S"},
    {"", "25;m"},
};

} // namespace

FicheCompteTiers::FicheCompteTiers(DefinitionFicheTiers definition, int champs, int champModeReg,
                                   qint16 retourModeReg, QWidget* parent)
    : FicheTiers(std::move(definition), champs, parent), champs_(champs), champModeReg_(champModeReg),
      retourModeReg_(retourModeReg)
{
    static_assert(std::size(kCoordonnees) == kChampsCoordonnees);
}

void FicheCompteTiers::creeChamps(const ChampFiche* suite)
{
    // The pointer is kept, not the rows: the derived form's table has to live as long as the form.
    suite_ = suite;
    for (int i = 0; i < champs_; ++i)
        creeChamp(i, QString::fromUtf8(champ(i).format), champ(i).type);
}

const ChampFiche& FicheCompteTiers::champ(int index) const
{
    // With seven address fields, index 7 reads suite_[0].
    return index < kChampsCoordonnees ? kCoordonnees[index] : suite_[index - kChampsCoordonnees];
}

QGridLayout* FicheCompteTiers::grilleCoordonnees(QGroupBox* cadre)
{
    auto libelle = [this](int index) { return libelleChamp(index); };
    const auto row = forms::addFieldRow;
    auto* g = new QGridLayout(cadre);
    row(g, 0, libelle(kCode), {Saisie[kCode]});
    row(g, 1, libelle(kCivilite), {Saisie[kCivilite]});
    g->addWidget(libelle(kNom), 2, 0);
    g->addWidget(Saisie[kNom], 2, 1);
    g->addWidget(libelle(kAdresse), 3, 0);
    g->addWidget(Saisie[kAdresse], 3, 1);
    g->addWidget(Saisie[kSuiteAdresse], 4, 1);
    row(g, 5, libelle(kCP), {Saisie[kCP], Saisie[kVille]});
    return g;
}

void FicheCompteTiers::placeCadres(QWidget* coordonnees, QWidget* financier)
{
    auto* frames = new QHBoxLayout;
    frames->addWidget(coordonnees, 1);
    frames->addWidget(financier, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    ajouteBoutons(layout);
}

void FicheCompteTiers::prepareCoordonnees()
{
    // The null tests let this run again without completing the same fields twice. Without a title
    // completion the field keeps its plain format, and recherche opens no title list.
    if (!civilites_ && (civilites_ = address::completeTitle(Saisie[kCivilite])))
        Saisie[kCivilite]->setFormat(QString::fromUtf8(champ(kCivilite).format) + QStringLiteral(";R;S"));
    if (!adresse_)
        adresse_ = address::completeAddress(Saisie[kCP], Saisie[kVille]);
    // Starts again from the declared format, so repeated calls do not pile up the suffix.
    if (VerifieLogicielCompta())
        Saisie[tiers_.champCompte]->setFormat(QString::fromUtf8(champ(tiers_.champCompte).format)
                                              + QStringLiteral(";R"));
}

bool FicheCompteTiers::recalculeMontant(int champ, const QString& question, const QString& titre,
                                        const QString& attente, const std::function<double()>& calcul)
{
    // Answer 1 is the first button, Recalculer.
    if (AfficheMessage(question, titre, QStringLiteral("&Recalculer;+-&Annuler")) != 1)
        return false;
    AfficheAttente(attente);
    double montant = 0;
    try {
        montant = calcul();
    } catch (...) {
        // The wait message has to go before the error travels on, or it would stay over the form.
        MasqueAttente();
        throw;
    }
    {
        // Under this flag fieldChanged ignores the new value, which is why modifie_ is set by hand
        // below.
        const QScopedValueRollback<bool> loading(chargement_, true);
        Saisie[champ]->setValeur(Arrondit(montant, documentSettings().DecPTot));
    }
    MasqueAttente();
    modifie_ = true;
    return true;
}

bool FicheCompteTiers::quitteChamp(int index)
{
    if (index == kCode) {
        const QString code = Saisie[kCode]->Text().trimmed();
        // The trimmed text goes back into the field first, so that the field and the proposed
        // account rest on the same code.
        Saisie[kCode]->SetText(code);
        proposeAccount(code);
        return true;
    }
    if (index == tiers_.champCompte)
        return quitteCompte();
    if (index == champModeReg_)
        return verifieModeReglement(champModeReg_, libelleModeReg_, kExistenceMessage);
    return true;
}

QString FicheCompteTiers::fieldStatusText(int index) const
{
    if (index == kCivilite)
        return QStringLiteral("F4 : Liste des civilités");
    if (index == tiers_.champCompte)
        return VerifieLogicielCompta() ? QStringLiteral("F4 : Plan comptable") : QString();
    return FicheTiers::fieldStatusText(index);
}

void FicheCompteTiers::recherche(int index, bool shift)
{
    if (index == kCivilite) {
        if (civilites_)
            lists::OuvreListe(this, QStringLiteral("CIVIL"), this, QStringLiteral("Recherche"));
    } else if (index == champModeReg_) {
        // With Shift the payment mode in the field is opened; without it the list is offered.
        if (shift)
            verifieModeReglement(champModeReg_, libelleModeReg_, kExistenceOpen);
        else
            lists::OuvreListe(this, QStringLiteral("MODREG"), this, QStringLiteral("Recherche"));
    } else if (index == tiers_.champCompte) {
        if (VerifieLogicielCompta())
            ChoisitCompteCompta(this, Saisie[index], Saisie[index]->Format());
    }
}

void FicheCompteTiers::ownListAnswered(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    // Button 0 is the one that chooses; other buttons leave the fields as they are.
    if (indexBouton != 0 || !F)
        return;
    const QString type = TypeListe.toUpper();
    if (type == QLatin1String("CIVIL")) {
        // The titles have no key: the chosen one is its text.
        const QVariant id = F->engine().valueOf(QStringLiteral("Libelle"));
        if (!id.isNull())
            Saisie[kCivilite]->SetText(id.toString());
    } else if (type == QLatin1String("MODREG")) {
        // Passes the chosen identifier as a value: verifieModeReglement puts it in the field
        // before checking it, and ignores a null one.
        verifieModeReglement(champModeReg_, libelleModeReg_, retourModeReg_, F->GetID());
    } else if (type == QLatin1String("LIENCP") || type == QLatin1String("COMPTA_CPT")) {
        const QVariant id = F->GetID();
        if (!id.isNull())
            Saisie[tiers_.champCompte]->SetText(id.toString());
    }
}
