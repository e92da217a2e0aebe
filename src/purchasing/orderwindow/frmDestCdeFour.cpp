/*
 * Edits how the quantity of one order line is split between follow-ups, in a drawn grid with a
 * single entry field that travels from cell to cell. FromCdeFour sets the order code first, then
 * ActiveScroll loads a line's split and opens the window. Moves by key or click go through
 * deplace, which has valideCellule store the current cell in repartition_ before the cursor leaves
 * it. ligne_, col_ and texteEntree_ describe the cell being edited, and placeCellule brings the
 * field in line with them. Leaving hides the window through cache and does not destroy it.
 */
#include "purchasing/orderwindow/frmDestCdeFour.h"

#include "company/settings/DecimalSettings.h"
#include "core/errors/GereErreur.h"
#include "core/forms/EntryState.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Beep.h"
#include "purchasing/destinations/LineSplit.h"
#include "purchasing/orderwindow/GrilleDessinee.h"
#include "purchasing/orderwindow/frmCdeFour.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Counts row 0, which the cursor cannot enter: entry runs over rows 1 to 99.
constexpr int kLignesMax = 100;
// Column 1, the label, is never edited, so moves jump between column 0 and this one.
constexpr int kQuantite = 2;

} // namespace

// A trapped error closes the window (hides it: it is kept for the order).
template <class Body>
void frmDestCdeFour::guard(const char* tag, Body&& body)
{
    // Catches every type, because Qt does not support exceptions that leave an event handler or a
    // slot.
    try {
        std::forward<Body>(body)();
    } catch (...) {
        GereErreur(QStringLiteral("Suivi de commande") + QLatin1String(tag));
        cache();
    }
}

frmDestCdeFour::frmDestCdeFour(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDestCdeFour"));
    setWindowTitle(QStringLiteral("Suivis"));
    auto* layout = new QVBoxLayout(this);
    auto* quantite = new QHBoxLayout;
    quantite->addWidget(new QLabel(QStringLiteral("Quantité :"), this));
    TxtQte = new QLabel(this);
    TxtQte->setObjectName(QStringLiteral("TxtQte"));
    quantite->addWidget(TxtQte);
    quantite->addStretch();
    layout->addLayout(quantite);
    Grille = new GrilleDessinee({{QStringLiteral("Suivi"), 20},
                                 {QStringLiteral("Libellé"), 60},
                                 {QStringLiteral("Quantité"), 20, true}},
                                this);
    Grille->setMinimumSize(fontMetrics().averageCharWidth() * 70, fontMetrics().height() * 14);
    BarreScroll = new QScrollBar(Qt::Vertical, this);
    BarreScroll->setObjectName(QStringLiteral("BarreScroll"));
    Grille->setScrollBar(BarreScroll);
    // The grid takes its texts from repartition_ through this callback, so no second copy has to
    // be kept in step.
    Grille->texte = [this](int ligne, int col) { return texteCellule(ligne, col); };
    Grille->clic = [this](int ligne, int col) {
        guard(" (GMD)", [&] {
            // Rows past the stored parts are accepted, up to row 99; only the first row, the label
            // column and what lies beyond are refused.
            if (ligne < 1 || ligne >= kLignesMax || col == 1)
                win::Beep();
            else
                deplace(ligne, col);
        });
    };
    Cellule = new ctl::StdSais(Grille);
    Cellule->setObjectName(QStringLiteral("Cellule"));
    // Lets touche see the keys before the field handles them itself.
    Cellule->installEventFilter(this);
    Cellule->hide();
    connect(Cellule, &ctl::StdSais::searchRequested, this, [this] {
        // The list is offered only on the follow-up column, the one column where FromZUVListe
        // accepts an answer.
        if (col_ == 0)
            lists::OuvreListe(this, QStringLiteral("SUIVI"), this, QStringLiteral("Recherche"));
    });
    auto* grille = new QHBoxLayout;
    grille->setSpacing(0);
    grille->addWidget(Grille, 1);
    grille->addWidget(BarreScroll);
    layout->addLayout(grille, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Suppr.;F10"};
    // Captions are indexed by button number, not by position: the loop places kSupprimer first but
    // reads captions[2] for it.
    for (int i : {kSupprimer, kValider, kQuitter}) {
        Bouton[i] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this,
                                      [this](int n) { guard(" (BC)", [&] { Bouton_Click(n); }); });
        // Without focus on the buttons, a click leaves the focus in the cell being edited.
        Bouton[i]->setFocusPolicy(Qt::NoFocus);
        boutons->addWidget(Bouton[i]);
    }
    layout->addLayout(boutons);
    hide();
}

frmDestCdeFour::~frmDestCdeFour() = default;

void frmDestCdeFour::FromCdeFour(frmCdeFour* FCdeFour, const QString& CodeCde)
{
    commande_ = FCdeFour;
    code_ = CodeCde;
    // Drops the split of the previous order; until ActiveScroll loads a line, the cells read as
    // empty and validation has nothing to store.
    repartition_.reset();
}

void frmDestCdeFour::ActiveScroll(frmCdeFour* F, qint32 ID, const QString& CodeElem, double Quantite)
{
    guard(" (AS)", [&] {
        commande_ = F;
        auto base = companyDatabase();
        // With no company database the window keeps the title and split it had.
        if (!base)
            return;
        QString titre = QStringLiteral("Suivis de la commande [") + code_ + QLatin1Char(']');
        if (!CodeElem.isEmpty())
            titre += QStringLiteral(" - Référence [") + CodeElem + QLatin1Char(']');
        setWindowTitle(titre);
        // A new order's destinations stay its own until its save.
        repartition_ =
            std::make_unique<purchasing::RepartitionLigne>(*base, F->commande().codeDestinations(), ID, Quantite);
        repartition_->Charge();
        TxtQte->setText(FormateNombre(Quantite, NombreDecimales("Q")));
        // Entry starts on the follow-up code of the first row under the stock row.
        ligne_ = 1;
        col_ = 0;
        Grille->setPremiereLigne(0);
        Grille->setNombreLignes(int(repartition_->parts().size()));
        OuvreFeuille(F, this, Cellule);
        placeCellule();
        Cellule->setFocus();
    });
}

QString frmDestCdeFour::texteCellule(int ligne, int col) const
{
    // Rows past the last part are drawn blank rather than being an error, since the cursor may
    // stand there.
    if (!repartition_ || ligne >= repartition_->parts().size())
        return QString();
    const purchasing::PartRepartition& p = repartition_->parts()[ligne];
    switch (col) {
    case 0: return p.codeSuivi;
    case 1: return p.libelle;
    default: return FormateNombre(p.quantite, NombreDecimales("Q"));
    }
}

void frmDestCdeFour::placeCellule()
{
    const QRect r = Grille->cellule(ligne_, col_);
    // An empty rectangle means there is nowhere to put the field, so it is hidden instead of being
    // left over another cell.
    if (!repartition_ || r.isEmpty()) {
        Cellule->hide();
        return;
    }
    if (col_ == 0) {
        Cellule->setEntryFormat(QStringLiteral("A8 Car=M RCH"));
        Cellule->SetText(texteCellule(ligne_, 0));
    } else {
        // With two quantity decimals the format becomes "N6.2 AFF=0: Plg=0->".
        Cellule->setEntryFormat(QStringLiteral("N6.%1 AFF=0: Plg=0->").arg(NombreDecimales("Q")));
        const double q = ligne_ < repartition_->parts().size() ? repartition_->parts()[ligne_].quantite : 0;
        // Zero is offered as an empty field, and the decimal point becomes a comma: 2.5 is shown
        // as "2,5".
        Cellule->SetText(q == 0 ? QString() : QString::number(q).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    // Read back from the field, not from the part, so that valideCellule compares the entry with
    // the text as the field itself holds it.
    texteEntree_ = Cellule->Text();
    Cellule->setGeometry(r);
    Cellule->show();
    Cellule->raise();
    AfficheEtat(col_ == 0 ? QStringLiteral("F4 : Liste des suivis") : QString());
    Grille->update();
}

// True means the caller may leave the cell: there is no split, nothing changed, or the change was
// stored. Call it while ligne_ and col_ still name the edited cell, as they decide where the text
// goes.
bool frmDestCdeFour::valideCellule()
{
    if (!repartition_)
        return true;
    Cellule->validateEntry();
    const forms::EntryState entry = forms::entryState(Cellule, texteEntree_);
    if (entry != forms::EntryState::Changed)
        return entry == forms::EntryState::Same;
    const QString texte = Cellule->Text();
    if (col_ == 0) {
        // A refused follow-up puts the former text back and keeps the cursor, so the split and the
        // field agree again.
        if (!repartition_->ChangeSuivi(ligne_, texte)) {
            Cellule->SetText(texteEntree_);
            Cellule->setFocus();
            return false;
        }
    } else if (ligne_ < repartition_->parts().size()) {
        // Only a row that already has a part takes a quantity; the follow-up has to be entered
        // first.
        repartition_->ChangeQuantite(ligne_, ConvertitNombre(texte));
    }
    Grille->setNombreLignes(int(repartition_->parts().size()));
    // Becomes the new reference, so validating again without typing finds no change.
    texteEntree_ = texte;
    Grille->update();
    return true;
}

bool frmDestCdeFour::deplace(int ligne, int col)
{
    // Validation comes before the cursor changes; on refusal ligne_ and col_ stay as they were.
    if (!valideCellule())
        return false;
    ligne_ = ligne;
    col_ = col;
    // Scrolls first, because placeCellule needs the rectangle of the target cell.
    Grille->montreLigne(ligne_);
    placeCellule();
    Cellule->setFocus();
    return true;
}

void frmDestCdeFour::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton != 0 || TypeListe.compare(QLatin1String("SUIVI"), Qt::CaseInsensitive) != 0 || col_ != 0)
        return;
    guard(" (DD)", [&] {
        const QVariant id = FListe->GetID();
        if (id.isNull())
            return;
        Cellule->SetText(id.toString());
        // SetText changes only the field; valideCellule stores the choice as if it had been typed,
        // then placeCellule reloads the field from the part.
        if (valideCellule())
            placeCellule();
        Cellule->setFocus();
    });
}

void frmDestCdeFour::Bouton_Click(int Index)
{
    switch (Index) {
    case kQuitter:
        cache();
        break;
    case kValider: {
        // The last cell typed has not been through deplace yet, so it is stored here before the
        // whole split is checked. A refusal at either step leaves the window open.
        if (!repartition_ || !valideCellule())
            return;
        if (!repartition_->Valide())
            return;
        // The order is marked modified only if the split really changed. commande_ is a QPointer,
        // null once the order window is destroyed.
        if (repartition_->modifie() && commande_)
            commande_->FlagModif(true);
        cache();
        break;
    }
    case kSupprimer:
        if (!repartition_)
            return;
        // The text being typed is not validated, and a row past the last part has nothing to
        // remove. ligne_ stays put, so placeCellule reloads the field with whatever that row now
        // holds.
        if (ligne_ < repartition_->parts().size())
            repartition_->SupprimePart(ligne_);
        Grille->setNombreLignes(int(repartition_->parts().size()));
        placeCellule();
        break;
    default:
        break;
    }
}

void frmDestCdeFour::cache()
{
    // Makes a second call harmless: LibereFeuille runs once for each time the window was shown.
    if (!isVisible())
        return;
    LibereFeuille(this);
    hide();
    Cellule->hide();
    AfficheEtat(QString());
}

bool frmDestCdeFour::touche(QKeyEvent* e)
{
    // Going forward from row 3, the cursor passes from follow-up (3,0) to quantity (3,2), then to
    // (4,0). At row 99 the quantity is the end and only a beep follows.
    switch (sortieCellule(e, Cellule)) {
    case SortieCellule::Suivante:
        if (col_ == 0)
            deplace(ligne_, kQuantite);
        else if (e->key() == Qt::Key_Right)
            return true; // the right arrow stops at the row's last cell
        else if (ligne_ + 1 < kLignesMax)
            deplace(ligne_ + 1, 0);
        else
            win::Beep();
        return true;
    case SortieCellule::Precedente:
        // Going back stays within the row: from the follow-up it beeps instead of climbing to the
        // row above.
        if (col_ == kQuantite)
            deplace(ligne_, 0);
        else
            win::Beep();
        return true;
    case SortieCellule::Aucune:
        break;
    }
    switch (e->key()) {
    case Qt::Key_Up:
        if (ligne_ > 1)
            deplace(ligne_ - 1, col_);
        else
            win::Beep();
        return true;
    case Qt::Key_Down:
        if (ligne_ + 1 < kLignesMax)
            deplace(ligne_ + 1, col_);
        else
            win::Beep();
        return true;
    default:
        return false;
    }
}

bool frmDestCdeFour::eventFilter(QObject* watched, QEvent* e)
{
    if (QKeyEvent* k = toucheCellule(watched, e, Cellule)) {
        // Stays false if touche throws, so the key then goes on to the base class.
        bool traite = false;
        guard(" (CKD)", [&] { traite = touche(k); });
        if (traite)
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmDestCdeFour::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && col_ == 0) {
        guard(" (KD)", [&] { lists::OuvreListe(this, QStringLiteral("SUIVI"), this, QStringLiteral("Recherche")); });
        return;
    }
    // GereToucheFeuille may act on the key; the base class gets it only if vk is still non-zero
    // afterwards.
    int vk = ctl::virtualKey(e);
    GereToucheFeuille(this, vk, 0);
    if (vk != 0)
        QWidget::keyPressEvent(e);
}

void frmDestCdeFour::closeEvent(QCloseEvent* e)
{
    // Refusing the close keeps the widget alive for the next line.
    e->ignore();
    cache();
}
