/*
 * Shows and sets the stock figures of the list's current article, or of all the marked ones in
 * global mode. `FromZUVListe` receives the list's events and `ouvre` picks the mode from the
 * number of marked rows. For one article, each changed field goes through `CalculeInventaire` and
 * the seven fields are shown again from `valeurs_`, which `saveRecord` writes. In global mode the
 * fields are independent and start blank; a blank leaves the stored value alone, and `zeros_`
 * remembers which zeros were really typed, because the fields display 0 as blank.
 */
#include "purchasing/inventorywindow/frmInventaire.h"

#include "company/services/CompanyServices.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/FicheListe.h"
#include "core/tables/Tables.h"
#include "dialogs/progress/frmProgression.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/DisplaySuspended.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

using purchasing::ChampInventaire;

const QString kGlobal = QStringLiteral("Mise à jour globale");
// These positions index `Saisie`, `kLibelles`, `kFormats`, `zeros_` and the tables in `affiche`
// and `enregistreGlobal`. `fieldLeft` also casts them to `ChampInventaire`, so both enumerations
// have to keep the same order.
enum { Appro, Conso, Stock, Pamp, Valeur, Seuil, Normale };

// The window's own record is the article, used here for its title; the figures come from the stock
// row through `LitInventaire`.
const lists::RecordFormDefinition kDefinition{.titre = QStringLiteral("Inventaire"),
    .etiquetteChargement = QStringLiteral("Inventaire"), .table = QStringLiteral("ElementArt"),
    .typeListe = QStringLiteral("INVENT"), .droitSaisie = 87, .positionMemorisee = false,
    .curseurAttente = false, .etiquetteListe = " (DZ)", .etiquettePrecSuiv = " (DZ)"};

const char* const kLibelles[7] = {"Quantité approvisionnée:", "Quantité consommée:", "Quantité en stock:",
                                  "Prix Moyen Pondéré:", "Valeur du stock:", "Seuil de sécurité:",
                                  "Stock de roulement:"};
// Stock is the only format without `>0`: consumed may exceed supplied, and `affiche` shows that
// negative stock as it is.
const char* const kFormats[7] = {"8.Q;>0;B", "8.Q;>0;B", "8.Q;B", "8.P;>0;B", "8.P;>0;B", "8.Q;>0;B", "8.Q;>0;B"};

} // namespace

frmInventaire::frmInventaire(QWidget* parent) : FieldCheckingForm(kDefinition, 7, parent)
{
    setObjectName(QStringLiteral("frmInventaire"));
    setWindowTitle(QStringLiteral("Inventaire"));
    build();
}

frmInventaire::~frmInventaire()
{
    detruit();
}

void frmInventaire::build()
{
    Panel = new QLabel(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setFrameShape(QFrame::Panel);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        ctl::StdSais* champ =
            creeChamp(i, QStringLiteral("Saisie%1").arg(i), entry::TypeNumber, QString::fromLatin1(kFormats[i]));
        // Lets `eventFilter` see a key before the field handles it, while the text is still the
        // one from before the key.
        champ->installEventFilter(this);
        QLabel* caption = forms::fieldCaption(this, QString::fromUtf8(kLibelles[i]), i, champ);
        // Kept so that `ouvre` can enable or disable the caption along with its field.
        if (i == Valeur)
            libelleValeur_ = caption;
        forms::addFieldRow(grid, i, caption, {champ});
    }
    grid->setColumnStretch(1, 1);
    auto* bar = new QHBoxLayout;
    ajouteBarreFiche(bar);
    Note->hide();
    bar->addStretch();
    const char* const buttons[] = {"&Quitter;Ech", "&Valider;F2"};
    // Creating button 1 first puts Valider to the left of Quitter, while the indexes stay 0 for
    // Quitter and 1 for Valider.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(buttons[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel);
    layout->addLayout(grid);
    layout->addLayout(bar);
    valideParEntree(Saisie[Valeur]);
    // Qt takes the tab order pair by pair: six pairs chain the seven fields, then Valider and
    // Quitter follow.
    for (int i = 0; i < 6; ++i)
        setTabOrder(Saisie[i], Saisie[i + 1]);
    setTabOrder(Saisie[Normale], Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
}

void frmInventaire::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, QStringLiteral("INVENT"), new frmInventaire, mode, QStringLiteral("frmInventaire"));
}

QString frmInventaire::fieldStatusText(int) const
{
    return global_ ? QStringLiteral("Pour forcer la ré-initialisation d'une valeur, saisir 0") : QString();
}

// The list -----------------------------------------------------------------

void frmInventaire::FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    if (!followsOwnList(this, F, TypeListe, QStringLiteral("INVENT")))
        return;
    // The list's current article is loaded into the open window. `enregistrement_` is up while a
    // save refreshes the list, so an event raised by that refresh does not reload the fields in
    // the middle of the save. Global mode ignores the current row, as it works on the marked ones.
    if (indexBouton == -1) {
        if (loaded_ && isVisible() && !global_ && !enregistrement_)
            guard(" (DZ)", [&] { TraiteFiche(Affiche, currentCode(F)); });
    } else if (indexBouton == 1) {
        ouvre(F);
    } else if (indexBouton == 2) {
        handleErrors(QStringLiteral("Inventaire (FL)"),
                     [&] { ImprimeListeFiche(F, QStringLiteral("Inventaire"), F, QStringLiteral("INVENT"), 0); });
    }
}

void frmInventaire::ouvre(lists::frmZUVListe* F)
{
    if (!F || !charge())
        return;
    guard(" (DZ)", [&] {
        // A single marked article opens like an unmarked one, with its figures; global mode needs
        // at least two.
        global_ = F->NbrSelect() > 1;
        modeModif_ = true;
        copie_ = false;
        // A zero forced during an earlier opening must not carry over to this selection.
        zeros_.fill(false);
        for (ctl::StdBout* b : PrecSuiv)
            b->setVisible(!global_);
        // A value can't be set for a whole selection: the average it implies depends on each
        // article's stock, and `enregistreGlobal` has no place for it.
        Saisie[Valeur]->setEnabled(!global_);
        libelleValeur_->setEnabled(!global_);
        if (global_) {
            setWindowTitle(QStringLiteral("Inventaire [Sélection]"));
            Panel->setText(kGlobal);
            // `chargement_` is raised whenever the code itself fills the fields, here and in the
            // other methods, and goes back to its former state when the block ends.
            const QScopedValueRollback<bool> loading(chargement_, true);
            for (ctl::StdSais* champ : std::as_const(Saisie))
                champ->SetText(QString());
            modifie_ = false;
            DonneFocus(Saisie[Appro]);
        } else {
            setWindowTitle(QStringLiteral("Inventaire [") + currentCode(F) + QLatin1Char(']'));
            TraiteFiche(Affiche, currentCode(F));
        }
        BasculeFiche(this, F, false);
        OuvreFeuille(F, this);
    });
}

// One article ---------------------------------------------------------------

void frmInventaire::TraiteFiche(Operation, const QString& code)
{
    // Cleared before the new article is shown, so its figures count as untouched until a field is
    // changed.
    modifie_ = false;
    article_ = code;
    ActivePrecSuiv(this, liste_ != nullptr);
    // The article's record only supplies the title. An article missing from this table still goes
    // through the stock lookup below.
    const bool trouve = !code.isEmpty() && ChercheCle(table_.get(), QStringLiteral("="), {code});
    setWindowTitle(trouve ? QStringLiteral("Inventaire [") + LitValeurChamp(table_.get(), QStringLiteral("Libelle")).toString()
                                + QLatin1Char(']')
                          : QStringLiteral("Inventaire"));
    Panel->setText(QStringLiteral("Etat du stock au ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    // Without a database or a stock row the figures are all 0; saving after a change then creates
    // the row.
    const auto lu = companyDatabase() ? purchasing::LitInventaire(*companyDatabase(), code) : std::nullopt;
    valeurs_ = lu.value_or(purchasing::ValeursInventaire{});
    // Without a row every field shows blank, as zeros do.
    affiche();
    // The focus is set only when no field is active, so going from article to article leaves the
    // cursor in its field.
    if (champActif_ < 0)
        DonneFocus(Saisie[Appro]);
}

void frmInventaire::affiche()
{
    const QScopedValueRollback<bool> loading(chargement_, true);
    // Negative quantities and averages are raised to 0 for display only; `valeurs_` keeps the
    // stored figures. With 5 supplied and -2 consumed, the consumed field gets 0 and the stock
    // field 7.
    const double valeurs[7] = {qMax(0.0, valeurs_.appro), qMax(0.0, valeurs_.conso), valeurs_.stock(),
                               qMax(0.0, valeurs_.pamp), valeurs_.valeur(), qMax(0.0, valeurs_.seuil),
                               qMax(0.0, valeurs_.normale)};
    for (int i = 0; i < 7; ++i)
        Saisie[size_t(i)]->setValeur(valeurs[i]);
}

void frmInventaire::fieldLeft(int index)
{
    if (!sortieAControler(Bouton[0]))
        return;
    ctl::StdSais* champ = Saisie[size_t(index)];
    if (!saisieAcceptee(champ))
        return;
    // No calculation here: with several articles there is no common row from which the other
    // fields could follow.
    if (global_) {
        // Left blank by the blank-when-zero display: the 0 typed shows again.
        if (zeros_[size_t(index)] && champ->valeur() == 0) {
            const QScopedValueRollback<bool> loading(chargement_, true);
            champ->SetText(QStringLiteral("0"));
        }
        texteFocus_ = champ->Text();
        return;
    }
    // A field merely passed through must not be read back: its text may be a clamped figure, and a
    // stored -2 shown as 0 would become 0 in `valeurs_`.
    if (champ->Text() == texteFocus_)
        return;
    modifie_ = true;
    texteFocus_ = champ->Text();
    guard(" (DZ)", [&] {
        // Only a value typed for a stock of 0 or less is refused. `valeurs_` is then unchanged, so
        // just this field is put back to 0 and given the focus again, without a full `affiche`.
        if (!purchasing::CalculeInventaire(valeurs_, ChampInventaire(index), champ->valeur())) {
            AfficheMessage(QStringLiteral("i#La valeur du stock ne peut être définie si@la quantité en stock n'est "
                                          "pas valorisée."),
                           QStringLiteral("Information"));
            {
                const QScopedValueRollback<bool> loading(chargement_, true);
                champ->setValeur(0);
            }
            texteFocus_ = champ->Text();
            champ->GardeFocus();
            DonneFocus(champ);
            return;
        }
        // Every field is shown again, since one entry can move several: a new stock changes a
        // quantity and the value.
        affiche();
    });
}

bool frmInventaire::saveRecord(bool depuisValider)
{
    // A save can come while the cursor is still in a field. Its pending text is taken in first, or
    // the figure being typed would be missing from what is written.
    if (champActif_ >= 0 && Saisie[size_t(champActif_)]->hasFocus()
        && Saisie[size_t(champActif_)]->Text() != texteFocus_) {
        fieldLeft(champActif_);
    }
    if (global_)
        return enregistreGlobal();
    // Nothing is written for an untouched article, so looking at one without a stock row doesn't
    // create it.
    if (!modifie_) {
        afterSave(depuisValider);
        return true;
    }
    // Refused here with a message, whereas a global update silently leaves the pair alone for such
    // an article.
    if (valeurs_.normale < valeurs_.seuil) {
        AfficheMessage(QStringLiteral("!#Le stock de roulement ne peut être@inférieur au seuil de sécurité !"),
                       QStringLiteral("Stock de roulement"));
        DonneFocus(Saisie[Normale]);
        return false;
    }
    if (!purchasing::EnregistreInventaire(*companyDatabase(), article_, valeurs_))
        return false;
    modifie_ = false;
    if (liste_) {
        // The refresh can send events back to `FromZUVListe`, which ignores the current row while
        // this flag is up.
        const QScopedValueRollback<bool> busy(enregistrement_, true);
        liste_->RegénèreRcs();
    }
    afterSave(depuisValider);
    return true;
}

bool frmInventaire::enregistreGlobal()
{
    purchasing::MajInventaire maj;
    // One target per field, in field order; the null one is the stock value, which a global update
    // can't set.
    std::optional<double>* valeurs[7] = {&maj.appro, &maj.conso, &maj.stock, &maj.pamp, nullptr, &maj.seuil,
                                         &maj.normale};
    // A field counts when it has text or when a 0 was typed that now shows as blank. An untouched
    // blank stays out of `maj`, so that value is kept in every article.
    for (int i = 0; i < 7; ++i)
        if (valeurs[i] && (zeros_[size_t(i)] || !Saisie[size_t(i)]->Text().trimmed().isEmpty()))
            *valeurs[i] = Saisie[size_t(i)]->valeur();
    if (maj.vide()) {
        AfficheMessage(QStringLiteral("i#Vous devez définir au moins une valeur à modifier@avant de lancer la mise à "
                                      "jour.@@Note : Pour ré-initialiser une valeur, saisissez 0."),
                       kGlobal);
        return false;
    }
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la mise à jour@des éléments sélectionnés ?"), kGlobal,
                       QStringLiteral("&Oui;+-&Non"))
        != 1)
        return false;
    lists::frmZUVListe* liste = liste_;
    if (!liste)
        return false;
    int misAJour = 0;
    {
        // The codes are collected before the first write, which fixes the total of the progress
        // window. The enclosing block ends before `MajListe`, so the suspension and the progress
        // window are gone when the list is refreshed.
        const QStringList codes = chosenCodes(liste);
        const lists::DisplaySuspended suspended(liste);
        frmProgression progression;
        bool suite = progression.SetProgress(QStringLiteral("Mise à jour"), qint32(codes.size()), 0);
        for (int n = 0; suite && n < codes.size(); ++n) {
            // Articles are written one by one, with no transaction around the loop: after a
            // failure or an interruption the earlier ones stay updated, and the closing message
            // counts them. Articles without a stock row, or left unchanged, are passed over
            // without being counted.
            const auto r = purchasing::AppliqueMajInventaire(*companyDatabase(), codes[n], maj);
            if (r == purchasing::ResultatMaj::MisAJour)
                ++misAJour;
            else if (r == purchasing::ResultatMaj::Echec)
                break;
            suite = progression.DoProgress(n + 1);
        }
        progression.FinProgress();
    }
    if (misAJour > 0) {
        const QScopedValueRollback<bool> busy(enregistrement_, true);
        liste->MajListe();
    }
    AfficheMessage(purchasing::MessageMajInventaire(misAJour), kGlobal);
    modifie_ = false;
    unload();
    return true;
}

void frmInventaire::Bouton_Click(int Index)
{
    quitteOuValide(Index, " (DZ)");
}

// Forcing a zero -------------------------------------------------------------

// The fields show 0 as blank, which in global mode leaves a value alone: a 0
// typed into a blank field is shown, and forced.
void frmInventaire::montreZero(int index, bool zero)
{
    // Only notes the fact: `fieldLeft` makes the 0 visible again and `enregistreGlobal` reads the
    // flag.
    zeros_[size_t(index)] = zero;
}

bool frmInventaire::eventFilter(QObject* watched, QEvent* e)
{
    if (global_ && e->type() == QEvent::KeyPress) {
        for (int i = 0; i < 7; ++i) {
            ctl::StdSais* champ = Saisie[size_t(i)];
            if (watched != champ)
                continue;
            const auto* k = static_cast<QKeyEvent*>(e);
            // The 0 must be the first character typed: in a blank field, or over the text the
            // field had on entry. In "10" the field already holds "1" when 0 arrives, so no flag
            // is set. If digits follow a flagged 0, the amount finally typed is still the one
            // used. Tab and the arrows give no printable text and leave the flag alone.
            const bool blanc = champ->Text().trimmed().isEmpty() || champ->Text() == texteFocus_;
            if (k->key() == Qt::Key_0 && blanc)
                montreZero(i, true);
            else if (!k->text().isEmpty() && k->text().at(0).isPrint() && k->key() != Qt::Key_0)
                montreZero(i, false);
            break;
        }
    }
    return RecordFormFrame::eventFilter(watched, e);
}
