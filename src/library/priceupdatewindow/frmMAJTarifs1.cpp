/*
 * Walks the articles of a price change one at a time, showing current values beside editable new
 * ones, and writes either the article shown or the whole remainder. MAJ_Tarifs_Manuelle must run
 * first: it stores the change and creates parcours_, which the later steps read. affiche copies
 * the walk's article into the fields, and fieldLeft sends a typed value back through
 * ChangeValeurSaisie before redrawing. The walk, not the widgets, therefore holds the values that
 * validateArticle writes. Closing the window drops the walk, so the event handlers test parcours_
 * before they act.
 */
#include "library/priceupdatewindow/frmMAJTarifs1.h"

#include "company/settings/DecimalSettings.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Beep.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Tarifs des articles");

// Labels carry accents and are decoded as UTF-8 in build; the formats pass through
// TraduitDecimalesFormat before a field takes them.
struct Champ {
    const char* label;
    const char* format;
};

// Fields 2 to 9; the new ones (12 to 19) take the same.
const Champ kChamps[] = {
    {"Prix Achat Public:", "8.P;>0;B"}, {"Remise sur P.A.:", "2.2;>0;B"}, {"Prix Achat Net:", "8.P;>0;B"},
    {"Frais généraux:", "3.4;>0;B"},    {"Prix de revient:", "8.P;>0;B"}, {"Bénéfice:", "3.4;B"},
    {"Coef. mult.:", "3.4;B"},          {"Prix de vente:", "8.P;>0;B"},
};

const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);

// The order must match kChamps: part i goes to fields 2 + i and 12 + i. For i = 5, Ben fills
// fields 7 and 17, labelled "Bénéfice:". i must stay within 0 to 7, as no bound is checked.
double part(const ValeursTarif& v, int i)
{
    const double parts[] = {v.PAPublic, v.Remise, v.PaNet, v.Fg, v.Pr, v.Ben, v.coef, v.Pv};
    return parts[i];
}

} // namespace

frmMAJTarifs1::frmMAJTarifs1(QWidget* parent)
    : UpdateWindowFrame(parent, QStringLiteral("frmMAJTarifs1"), kTitre, kTitre)
{
    build();
}

frmMAJTarifs1::~frmMAJTarifs1() = default;

void frmMAJTarifs1::setListe(lists::frmZUVListe* liste)
{
    // Held by a QPointer, which turns null if the list window is destroyed first; closeEvent
    // relies on that test.
    liste_ = liste;
}

void frmMAJTarifs1::closeEvent(QCloseEvent* e)
{
    // A second close event skips the cleanup, so the list is redrawn and the form released once.
    if (!closing_) {
        closing_ = true;
        // Errors here do not keep the window.
        try {
            if (liste_)
                liste_->MajListe();
        } catch (...) {
        }
        // From here on, a late focus or button event finds no walk and returns at once.
        parcours_.reset();
        LibereFeuille(this);
    }
    QWidget::closeEvent(e);
}

void frmMAJTarifs1::build()
{
    auto* haut = new QGridLayout;
    haut->addWidget(new QLabel(QStringLiteral("Référence:"), this), 0, 0);
    Saisie[0] = new ctl::StdSais(this);
    Saisie[0]->setFormat(QStringLiteral("A20"));
    haut->addWidget(Saisie[0], 0, 1);
    haut->addWidget(new QLabel(QStringLiteral("Libellé:"), this), 1, 0);
    Libelle = new QLineEdit(this);
    Libelle->setReadOnly(true);
    haut->addWidget(Libelle, 1, 1, 1, 2);
    haut->addWidget(new QLabel(QStringLiteral("Fournisseur:"), this), 2, 0);
    Saisie[1] = new ctl::StdSais(this);
    Saisie[1]->setFormat(QStringLiteral("8;R;S"));
    haut->addWidget(Saisie[1], 2, 1);
    Txt = new QLabel(this);
    haut->addWidget(Txt, 2, 2);
    for (int i : {0, 1})
        Saisie[size_t(i)]->setEnabled(false);

    auto* panneaux = new QHBoxLayout;
    for (int p = 0; p < 2; ++p) {
        auto* box = new QGroupBox(p == 0 ? QStringLiteral("Valeurs actuelles") : QStringLiteral("Nouvelles valeurs"),
                                  this);
        auto* grille = new QGridLayout(box);
        for (int i = 0; i < 8; ++i) {
            // The left panel (p = 0) takes fields 2 to 9 and the right one 12 to 19: i = 3 in the
            // right panel gives 2 + 3 + 10 = 15. Entries 10 and 11 of Saisie and Texte stay null,
            // so a loop over the whole array must skip them.
            const int champ = 2 + i + 10 * p;
            Texte[size_t(champ)] = new QLabel(QString::fromUtf8(kChamps[i].label), box);
            auto* s = new ctl::StdSais(box);
            s->setObjectName(QStringLiteral("Saisie%1").arg(champ));
            s->setTypeChamp(entry::TypeNumber);
            s->setFormat(TraduitDecimalesFormat(QString::fromLatin1(kChamps[i].format)));
            Saisie[size_t(champ)] = s;
            grille->addWidget(Texte[size_t(champ)], i, 0);
            grille->addWidget(s, i, 1);
            // Current values are for display; leaving the loop here also keeps them from being
            // connected to fieldLeft.
            if (p == 0) {
                s->setEnabled(false);
                continue;
            }
            // champ and s are captured by value because both end with this turn of the loop. The
            // text noted on entry is what fieldLeft compares with and restores.
            connect(s, &ctl::StdSais::gotFocus, this, [this, champ, s] {
                dernier_ = champ;
                entree_ = s->Text();
            });
            connect(s, &ctl::StdSais::lostFocus, this, [this, champ] { fieldLeft(champ); });
        }
        panneaux->addWidget(box);
    }

    auto* bas = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        PrecSuiv[size_t(i)] = new ctl::StdBout(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), this);
        // Without focus of their own, the arrows leave the cursor in the field when clicked, so
        // the click itself raises no exit from it.
        PrecSuiv[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
        bas->addWidget(PrecSuiv[size_t(i)]);
    }
    ajouteBoutons(bas, {"&Quitter; Ech", "&Valider;F2", "&Automatique; F3"});
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addLayout(panneaux, 1);
    tout->addLayout(bas);
}

// Creates the walk and looks for its first article before showing anything, so an empty scope
// gives a message and no window. Without a database or an article the window closes and the result
// is false; an error caught by guard also returns false.
bool frmMAJTarifs1::MAJ_Tarifs_Manuelle(const PorteeTarifs& portee, const QString& modif, const QString& codeFour,
                                        double valeur, bool pourcentage, bool pvFixe)
{
    // One letter is kept, in upper case: "r2" gives 'R', and an empty text falls back to 'P'.
    change_.code = modif.isEmpty() ? QLatin1Char('P') : modif.at(0).toUpper();
    change_.valeur = valeur;
    change_.pourcentage = pourcentage;
    change_.pvFixe = pvFixe;
    fournisseur_ = codeFour.trimmed();
    portee_ = portee;
    auto base = companyDatabase();
    if (!base) {
        close();
        return false;
    }
    bool trouve = false;
    if (!guard(" (1) (MTM)", [&] {
            parcours_ = std::make_unique<PriceUpdateWalk>(*base, change_, fournisseur_, portee_);
            trouve = parcours_->premier();
        }))
        return false;
    if (!trouve) {
        AfficheMessage(QStringLiteral("i#Aucun élément n'est concerné@par cette mise à jour."), kTitre);
        close();
        return false;
    }
    affiche();
    QWidget::show();
    activateWindow();
    Saisie[size_t(dernier_)]->setFocus();
    return true;
}

// The label's colour is set by hand because the label itself stays enabled: navy for an open
// field, grey for a closed one.
void frmMAJTarifs1::setEnabledField(int champ, bool on)
{
    Saisie[size_t(champ)]->setEnabled(on);
    QPalette pal = Texte[size_t(champ)]->palette();
    pal.setColor(QPalette::WindowText, on ? kNavy : kGrey);
    Texte[size_t(champ)]->setPalette(pal);
}

// Needs a walk holding an article. It refills all the fields, so text typed but not yet accepted
// by fieldLeft is replaced.
void frmMAJTarifs1::affiche()
{
    const PriceUpdateWalk& p = *parcours_;
    // Disabling the field that has the focus makes Qt take the focus away, which would run
    // fieldLeft on half-filled fields; the flag makes it return.
    sets_ = true;
    Saisie[0]->SetText(p.code);
    Libelle->setText(p.libelle);
    Saisie[1]->SetText(p.codeFour);
    Txt->setText(p.nomFour);
    for (int i = 0; i < 8; ++i) {
        Saisie[size_t(2 + i)]->setValeur(part(p.saisie.actuel, i));
        Saisie[size_t(12 + i)]->setValeur(part(p.saisie.nouveau, i));
    }
    // Public price and discount open together, net price is open for each article shown, and the
    // fields from overheads to selling price close when nonEcrit is set.
    setEnabledField(12, p.publicModifiable);
    setEnabledField(13, p.publicModifiable);
    setEnabledField(14, true);
    for (int champ = 15; champ <= 19; ++champ)
        setEnabledField(champ, !p.nonEcrit);
    // The field may have kept the focus while its text changed, with no new gotFocus. Without this
    // refresh, the next exit would take the new article's value for something typed.
    entree_ = Saisie[size_t(dernier_)]->Text();
    sets_ = false;
}

bool frmMAJTarifs1::leavingToQuit() const
{
    // When the focus goes to "Quitter", fieldLeft checks nothing, so a wrong entry cannot hold the
    // user in the window.
    return QApplication::focusWidget() == Bouton[0];
}

// Takes a typed value in three steps: the field's own format check, a comparison with the text on
// entry, then the price rule. A failure of the first or a refusal by the last puts the old text
// back.
void frmMAJTarifs1::fieldLeft(int champ)
{
    ctl::StdSais* s = Saisie[size_t(champ)];
    // A field left without having been entered (a refusal taking the focus
    // back) was not typed into.
    if (sets_ || !parcours_ || champ != dernier_ || !isActiveWindow() || leavingToQuit())
        return;
    // Copied because gotFocus rewrites entree_ when the focus comes back during a message or a
    // refusal.
    const QString avant = entree_;
    QString erreur;
    s->GetMessageErreur(erreur);
    if (!erreur.isEmpty()) {
        s->SetText(avant);
        AfficheErreurSaisie(s, erreur);
        return;
    }
    // Passing through a field without changing its text must not send its displayed value back
    // into the walk.
    if (s->Text() == avant)
        return;
    bool accepte = false;
    if (!guard(" (1) (AM)", [&] { accepte = ChangeValeurSaisie(parcours_->saisie, champ, s->valeur()); }))
        return;
    if (!accepte) {
        s->SetText(avant);
        s->GardeFocus();
        s->setFocus();
        return;
    }
    // The whole article is redrawn, not just this field, since one new value can move the others.
    affiche();
}

void frmMAJTarifs1::PRECSUIV_CLICK(int index)
{
    if (!parcours_)
        return;
    // The focus returns to the last new-value field before the walk moves, which also serves a
    // call made by PageUp or PageDown.
    Saisie[size_t(dernier_)]->setFocus();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool found = false;
    const bool lu = guard(" (1) (DZL)", [&] { found = index == 0 ? parcours_->precedent() : parcours_->suivant(); });
    // Reached after an error too, because guard reports it by returning false; the wait cursor is
    // thus removed on both paths.
    QApplication::restoreOverrideCursor();
    if (!lu)
        return;
    if (!found)
        win::Beep();
    affiche();
}

void frmMAJTarifs1::Bouton_Click(int index)
{
    if (!isActiveWindow() || !parcours_)
        return;
    // The two actions belong to "Valider" and "Automatique"; "Quitter" has none in this list.
    ctl::pressButton(this, index, {[this] { validateArticle(); }, [this] { updateAllFollowing(); }});
}

void frmMAJTarifs1::validateArticle()
{
    bool suivant = false;
    // DAO error 3021 means there is no current record. It is swallowed inside the guard, so ecrit
    // stays true and the walk goes on to the next article; other errors are rethrown to the guard.
    const bool ecrit = guard(" (1) (DZE)", [&] {
        try {
            parcours_->valide();
        } catch (const runtime::RuntimeError& e) {
            // The article went meanwhile: nothing to write, nothing to say.
            if (e.number() != 3021)
                throw;
        }
    });
    // The walk advances only after a successful write. If the write fails, the same article stays
    // on screen with its values.
    if (!ecrit || !guard(" (1) (DZL)", [&] { suivant = parcours_->suivant(); }))
        return;
    if (!suivant) {
        AfficheMessage(QStringLiteral("i#Mise à jour des tarifs terminée."), kTitre);
        close();
        return;
    }
    affiche();
    // The next article may have this field closed, for example field 12 when publicModifiable is
    // false, so the focus is given only to an open one.
    if (Saisie[size_t(dernier_)]->isEnabled())
        Saisie[size_t(dernier_)]->setFocus();
}

void frmMAJTarifs1::updateAllFollowing()
{
    // Answer 1 is "Oui"; any other result returns to the field with nothing written.
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la mise à jour@de tous les articles suivants ?"), kTitre,
                       QStringLiteral("+&Oui;-&Non"), 759)
        != 1) {
        Saisie[size_t(dernier_)]->setFocus();
        return;
    }
    // The run is the change form's: its errors carry its caption.
    const QString titre = QStringLiteral("Mise à jour des tarifs des articles");
    handleErrors(titre + QStringLiteral(" (MAJA)"), [&] {
        // The run gets the stored change and the code of the article shown as its starting point;
        // the values held in parcours_->saisie are not among its arguments.
        if (auto base = companyDatabase())
            MAJAutomatique(*base, change_, fournisseur_, portee_, parcours_->code, titre);
    });
    // The window closes whether the run ended normally or handleErrors dealt with an error.
    close();
}

void frmMAJTarifs1::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageUp: PRECSUIV_CLICK(0); break;
    case Qt::Key_PageDown: PRECSUIV_CLICK(1); break;
    default: {
        // The buttons take their keys through their focus, so the field
        // being typed in is checked and taken before "Valider" writes.
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, 0);
        break;
    }
    }
    // Each key is accepted here, so none goes on to the parent widget.
    e->accept();
}
