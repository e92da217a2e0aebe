/*
 * Shows an article's stock state in seven fields and lets two of them be edited. FromElements
 * stores the code and fills the fields, and must come before AffichStock, which puts that code in
 * the title and opens the window. Leaving the window by the button, a key or the close box goes
 * through Bouton_Click, which checks the entry, tells the host article that it changed and hides
 * the window. The row itself is written by ValideStock alone, and change_, missing_ and the two
 * values last shown decide whether there is anything to write.
 */
#include "library/subforms/frmElemStock.h"

#include "company/settings/DecimalSettings.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Numbers.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "library/purchase/HoteArticle.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The labels, the formats and the Saisie fields share one index, so a field moved in one must move
// in the others, in prix() and in the two constants below.
const char* const kLibelles[7] = {"Quantité approvisionnée:", "Quantité consommée:", "Quantité en stock:",
                                  "Prix Moyen Pondéré:", "Valeur du stock:", "Seuil de sécurité:",
                                  "Stock de roulement:"};
const char* const kFormatsStock[7] = {"8.Q;>0;B", "8.Q;>0;B", "8.Q;B", "8.P;>0;B", "8.P;>0;B", "8.Q;>0;B", "8.Q;>0;B"};
// Also the border between display and entry: the constructor makes each field below this index
// read-only.
constexpr int kSeuil = 5;
constexpr int kNormale = 6;

// Indexes 3 and 4 are shown with the "P" number of decimals, the others with the "Q" one.
bool prix(int index) { return index == 3 || index == 4; }

} // namespace

frmElemStock::frmElemStock(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmElemStock"));
    setWindowTitle(QStringLiteral("Stock"));
    Panel = new QLabel(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    // Lets eventFilter see clicks on the panel, which a plain label would ignore.
    Panel->installEventFilter(this);
    auto* champs = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kLibelles[i]), this);
        label->setObjectName(QStringLiteral("Texte%1").arg(i));
        auto* champ = new ctl::StdSais(this);
        champ->setObjectName(QStringLiteral("Saisie%1").arg(i));
        champ->setFormat(QString::fromLatin1(kFormatsStock[i]));
        champ->setTypeChamp(1);
        champ->installEventFilter(this);
        Saisie[size_t(i)] = champ;
        if (i < kSeuil) {
            // The state is shown, only the parameters are entered.
            champ->setReadOnly(true);
            champ->setFocusPolicy(Qt::NoFocus);
        } else {
            // The signal also fires when affiche fills the field, so chargement_ keeps a load from
            // passing for an edit.
            connect(champ, &QLineEdit::textChanged, this, [this] {
                if (!chargement_)
                    change_ = true;
            });
            // Remembered so that a click on the panel can give the focus back to the field last
            // used.
            connect(champ, &ctl::StdSais::gotFocus, this, [this, i] { dernierChamp_ = i; });
            connect(champ, &ctl::StdSais::lostFocus, this, [this, i] { champQuitte(i); });
        }
        champs->addWidget(label, i, 0);
        champs->addWidget(champ, i, 1);
    }
    Bouton = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int n) { Bouton_Click(n); });
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Bouton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel);
    layout->addLayout(champs);
    layout->addLayout(boutons);
}

// The title begins the error report, so once AffichStock has run the report also names the
// article.
QString frmElemStock::tag(const char* suffixe) const { return windowTitle() + QString::fromLatin1(suffixe); }

// ElemPa is kept because both the reading and the later writing of the stock row take it.
void frmElemStock::FromElements(const QString& Code, double ElemPa)
{
    code_ = Code;
    debArt_ = ElemPa;
    Panel->setText(QStringLiteral("Etat du stock au ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    change_ = false;
    handleErrors([this] { return tag(" (DZL)"); }, [this] { affiche(); });
}

void frmElemStock::affiche()
{
    chargement_ = true;
    EtatStock e;
    if (auto db = companyDatabase())
        e = LitEtatStock(*db, code_, debArt_);
    // With no row in the table, ValideStock writes one even if nothing was typed.
    missing_ = !e.existe;
    // The values as read, not as rounded for display, become the reference for typed().
    shownSeuil_ = e.seuil;
    shownNormale_ = e.normale;
    const double valeurs[7] = {e.appro, e.conso, e.stock(), e.pamp, e.valeur(), e.seuil, e.normale};
    const int q = NombreDecimales(QStringLiteral("Q"));
    const int p = NombreDecimales(QStringLiteral("P"));
    for (int i = 0; i < 7; ++i)
        Saisie[size_t(i)]->SetText(FormateNombre(valeurs[i], prix(i) ? p : q));
    chargement_ = false;
    // Must follow the loop: the colour is worked out from what fields 2 and 5 now hold.
    couleurStock();
}

// Compares the values as formatted with the quantity decimals, because the field holds only the
// rounded text. With two decimals, a stored 1.234 is shown as 1.23 and still counts as unchanged,
// where comparing the numbers directly would report an edit.
bool frmElemStock::typed() const
{
    const int q = NombreDecimales(QStringLiteral("Q"));
    const auto same = [q](double a, double b) { return FormateNombre(a, q) == FormateNombre(b, q); };
    return !same(Saisie[kSeuil]->valeur(), shownSeuil_) || !same(Saisie[kNormale]->valeur(), shownNormale_);
}

// The stock in red below the safety threshold.
void frmElemStock::couleurStock()
{
    ctl::StdSais* stock = Saisie[2];
    QPalette palette = stock->palette();
    // The comparison is strict: with a threshold of 5, a stock of 5 stays black and a stock of 4
    // turns red. The black must be set again explicitly, since the palette keeps the red of an
    // earlier article.
    const bool sous = ConvertitNombre(stock->Text()) < Saisie[kSeuil]->valeur();
    palette.setColor(QPalette::Text, sous ? QColor(255, 0, 0) : QColor(0, 0, 0));
    stock->setPalette(palette);
}

void frmElemStock::AffichStock(HoteArticle* F)
{
    // May be null: Bouton_Click then hides the window without telling anyone of the change.
    hote_ = F;
    setWindowTitle(QStringLiteral("Stock Article [") + code_ + QStringLiteral("]"));
    CentreFeuille(this);
    QWidget* parent = F && F->fenetre() ? F->fenetre() : QApplication::activeWindow();
    OuvreFeuille(parent, this, Saisie[kSeuil]);
    Saisie[kSeuil]->setFocus();
}

// Returns true when there was nothing to write, so false always means that a needed write did not
// succeed.
bool frmElemStock::ValideStock(const QString& NewCode)
{
    // Under a new code the row has to be written even if both parameters are untouched, hence the
    // forced change_. An empty NewCode keeps the current code.
    if (!NewCode.isEmpty() && NewCode != code_) {
        code_ = NewCode;
        change_ = true;
    }
    if (!change_ && !missing_)
        return true;
    // Stays false if the body throws or there is no database. The flags are then left raised, and
    // the next call tries again.
    bool ecrit = false;
    handleErrors([this] { return tag(" (VS)"); }, [&] {
        EtatStock saisi;
        // The supplied and consumed quantities are passed along as displayed, although the user
        // cannot edit them.
        saisi.appro = ConvertitNombre(Saisie[0]->Text());
        saisi.conso = ConvertitNombre(Saisie[1]->Text());
        saisi.seuil = Saisie[kSeuil]->valeur();
        saisi.normale = Saisie[kNormale]->valeur();
        auto db = companyDatabase();
        ecrit = db && EcritParametresStock(*db, code_, debArt_, saisi);
    });
    if (ecrit) {
        change_ = missing_ = false;
        // What was written becomes the new reference, so typed() answers false until the next
        // edit.
        shownSeuil_ = Saisie[kSeuil]->valeur();
        shownNormale_ = Saisie[kNormale]->valeur();
    }
    return ecrit;
}

// With a threshold of 10, a typed working stock of 8 is refused and the window stays open, while
// 10 is accepted.
void frmElemStock::Bouton_Click(int Index)
{
    if (Index != 0)
        return;
    // A row left as it came (an import may bring one below its threshold)
    // is never refused: only what was typed is checked.
    if (typed() && Saisie[kNormale]->valeur() < Saisie[kSeuil]->valeur()) {
        AfficheMessage(QStringLiteral("!#Le stock de roulement ne peut être@inférieur au seuil de sécurité !"),
                       QStringLiteral("Erreur de saisie"));
        DonneFocus(Saisie[kNormale]);
        return;
    }
    // Leaving the view as it came changes nothing: the article is not
    // asked to be saved for it.
    change_ = change_ && typed();
    // The host is only told of the change here; the write waits for ValideStock. The shown values
    // move only on a load or a write, so an edit left pending by an earlier visit still counts
    // when the window is opened and left again.
    if (change_ && hote_) {
        hote_->ModifUtil();
        hote_->MotifModif(QStringLiteral("Propriétés du stock"));
    }
    LibereFeuille(this);
    hide();
}

// A field that loses the focus while the window is hidden reports nothing, so no message appears
// for a form the user has already left.
void frmElemStock::champQuitte(int index)
{
    if (!isVisible() || ErreurSaisie() == 0)
        return;
    AfficheErreurSaisie(Saisie[size_t(index)]);
}

bool frmElemStock::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Panel && e->type() == QEvent::MouseButtonPress) {
        Saisie[size_t(dernierChamp_)]->setFocus();
        return true;
    }
    // Enter in the last field acts as the button. The key is consumed here and never reaches the
    // field, so the field has to validate its entry first, before Bouton_Click reads its value.
    if (watched == Saisie[kNormale] && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            Saisie[kNormale]->validateEntry();
            Bouton_Click(0);
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape does not abandon the entry: like F2, it goes through the same check and keeps
        // what was typed.
        if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier)) {
            Bouton_Click(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Handles the keys that the filter on the fields did not consume, for instance when the focus is
// on the button.
void frmElemStock::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Bouton_Click(0);
        return;
    }
    int vk = ctl::virtualKey(e);
    if (vk != 0) {
        GereToucheFeuille(this, vk, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)));
        // GereToucheFeuille may set vk to 0, which ends the handling here; a key left non-zero
        // goes on to the base class.
        if (vk == 0)
            return;
    }
    QWidget::keyPressEvent(e);
}

void frmElemStock::closeEvent(QCloseEvent* e)
{
    // The close box validates and keeps the form loaded.
    e->ignore();
    // Since the event is ignored, only Bouton_Click can hide the window, and a refused entry
    // leaves it open.
    Bouton_Click(0);
}

// The colour is not updated while a threshold is being typed; it catches up when the window
// becomes active again.
void frmElemStock::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        couleurStock();
    QWidget::changeEvent(e);
}
