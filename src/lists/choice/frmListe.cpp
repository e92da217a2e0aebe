/*
 * Runs a small list dialog and hands back the line picked, counted from 1, or 0 for none. The
 * caller adds the lines, calls InitListe if deletion or a default line is wanted, then GetChoix,
 * which blocks until unload() ends the dialog. Bouton_Click leaves the choice in chosenIndex_ and
 * chosenText_, which outlive the hiding so that GetChoix can read them. Deletions and default
 * changes go to the owner while the list is still open. unload() drops the owner and the default
 * row, so InitListe is needed again before another showing that uses them.
 */
#include "lists/choice/frmListe.h"

#include "core/forms/Tooltips.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace lists {

namespace {

// In twips, 1440 to the inch: at 96 dpi these give 196 by 213 pixels.
constexpr int kMinWidthTwips = 2940;
constexpr int kMinHeightTwips = 3195;
constexpr int kVkF10 = 121;

} // namespace

frmListe::frmListe(QWidget* parent) : KeyRouting(parent)
{
    setObjectName(QStringLiteral("frmListe"));
    setWindowTitle(QStringLiteral("Liste"));
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->installEventFilter(this);
    Coche = new ctl::StdCoche(QStringLiteral("Défaut"), this);
    Coche->setObjectName(QStringLiteral("Coche"));
    Coche->hide();
    const char* captions[] = {"&Quitter;Ech", "&Valider;F2", "&Suppr;F10"};
    for (int i = 0; i < 3; ++i) {
        Bouton << ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        // Keeps Enter from pressing whichever button has the focus; handleKey turns it into F2
        // instead.
        Bouton[i]->setAutoDefault(false);
    }
    Bouton[2]->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bouton[0]);
    buttons->addWidget(Bouton[1]);
    buttons->addStretch();
    buttons->addWidget(Bouton[2]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Liste);
    layout->addWidget(Coche);
    layout->addLayout(buttons);
    setMinimumSize(win::twipsToPixels(kMinWidthTwips), win::twipsToPixels(kMinHeightTwips));
    resize(minimumSize());
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(1); });
    connect(Liste, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    connect(Coche, &QCheckBox::toggled, this, [this](bool on) { cocheChanged(on); });
    forms::ownTooltipsWhileActive(this);
}

frmListe::~frmListe() = default;

// Without OptionCocheDefaut the function stops early, and the box's text, key and default row stay
// as they were. A negative IndexDefaut counts as row 0.
void frmListe::InitListe(ChoiceListOwner* FParent, const QString& Titre, bool OptionSuppression,
                         bool OptionCocheDefaut, const QString& TitreCoche, std::optional<int> IndexDefaut)
{
    owner_ = FParent;
    titre_ = Titre;
    if (!Titre.isEmpty())
        setWindowTitle(Titre);
    Bouton[2]->setVisible(OptionSuppression);
    if (!OptionCocheDefaut)
        return;
    if (!TitreCoche.isEmpty()) {
        Coche->setText(TitreCoche);
        // The letter after "&" becomes the Alt shortcut tested in handleKey. With "Par &défaut"
        // the "&" is at 4, so the "d" at 5 is stored as "D", 68, which is also Qt's key code for
        // that letter.
        const qsizetype amp = TitreCoche.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < TitreCoche.size())
            cocheKey_ = TitreCoche.at(amp + 1).toUpper().unicode();
    }
    if (IndexDefaut)
        indexDefaut_ = qMax(0, *IndexDefaut);
    Coche->show();
}

void frmListe::AddListe(const QVariant& ligne)
{
    Liste->addItem(ligne.toString());
}

void frmListe::SetListIndex(int index)
{
    if (index >= 0 && index < Liste->count())
        Liste->setCurrentRow(index);
}

int frmListe::GetChoix(const QString& Titre, QString& LibelleChoix)
{
    // Cleared first, so that leaving by Quitter, Esc or the close box reads as no choice and not
    // as the previous one.
    chosenIndex_ = -1;
    chosenText_.clear();
    LibelleChoix.clear();
    if (Liste->count() == 0)
        return 0;
    setWindowTitle(Titre);
    QStringList lines;
    for (int i = 0; i < Liste->count(); ++i)
        lines << Liste->item(i)->text();
    if (const std::optional<int> answer = modal::Seam<ChoiceListRequest>::ask({Titre, lines})) {
        // The answer counts from 1 and the row from 0: 2 selects row 1, and the function returns 2
        // again. An answer outside the lines leaves -1 and so returns 0.
        if (*answer >= 1 && *answer <= lines.size()) {
            chosenIndex_ = *answer - 1;
            chosenText_ = lines.at(chosenIndex_);
        }
    } else {
        exec();
    }
    LibelleChoix = chosenText_;
    // The position is that of the list at closing time. If row 0 of three is deleted and the new
    // first line is then chosen, the result is 1.
    return chosenIndex_ >= 0 ? chosenIndex_ + 1 : 0;
}

int frmListe::GetChoix(const QString& Titre, QString& LibelleChoix, int& position)
{
    position = GetChoix(Titre, LibelleChoix);
    return position;
}

// Tells whether the user can be acting on this window; clicks and ticks arriving while it is
// hidden or behind another modal window are ignored.
bool frmListe::active() const
{
    return isVisible() && (QApplication::activeModalWidget() == this || isActiveWindow());
}

void frmListe::Bouton_Click(int Index)
{
    if (!active())
        return;
    switch (Index) {
    case 0:
        unload();
        break;
    case 1:
        // With no current row this stores -1 and an empty text, the same result as Quitter. It
        // must come before unload(), which ends the modal loop.
        chosenIndex_ = Liste->currentRow();
        chosenText_ = chosenIndex_ >= 0 ? Liste->currentItem()->text() : QString();
        unload();
        break;
    case 2:
        deleteSelected();
        break;
    default:
        break;
    }
}

void frmListe::deleteSelected()
{
    const int line = Liste->currentRow();
    if (line < 0)
        return;
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression ?"), QStringLiteral("Suppression"),
                       QStringLiteral("&Oui;+-&Non"))
        != 1) {
        Liste->setFocus();
        return;
    }
    if (!owner_)
        return;
    // The owner is told before the line goes, so the index still matches its own data: deleting
    // the third line sends 2.
    owner_->FromListe(9, line);
    delete Liste->takeItem(line);
    // An emptied list closes by itself with nothing chosen.
    if (Liste->count() == 0)
        unload();
}

// Runs on each toggle of the box, including those made by code. inCoche_ marks the latter, since
// setChecked emits toggled at once and would otherwise come back here.
void frmListe::cocheChanged(bool ticked)
{
    if (inCoche_ || !active() || !owner_)
        return;
    inCoche_ = true;
    if (ticked) {
        indexDefaut_ = qMax(0, Liste->currentRow());
        owner_->FromListe(1, indexDefaut_);
    } else {
        // A default is moved, never removed.
        Coche->setChecked(true);
    }
    inCoche_ = false;
}

// Shows the box ticked only on the default row. With row 2 as default, moving to row 0 unticks it
// without telling the owner, and moving back ticks it again.
void frmListe::selectionChanged()
{
    if (!Coche->isVisible())
        return;
    // Saved and restored rather than set to false, so that a call made while cocheChanged is
    // running does not lift its guard.
    const bool saved = inCoche_;
    inCoche_ = true;
    Coche->setChecked(Liste->currentRow() == indexDefaut_);
    inCoche_ = saved;
}

void frmListe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (Liste->currentRow() < 0 && Liste->count() > 0)
        Liste->setCurrentRow(0);
    // Needed even when a row was set beforehand: until the dialog shows, the box is not visible
    // and selectionChanged() returns without touching it.
    selectionChanged();
    Liste->setFocus();
}

// The form sees the keys before the list (key preview).
bool frmListe::handleKey(QKeyEvent* e, QObject*)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (cocheKey_ != 0 && Coche->isVisible() && mods == Qt::AltModifier && e->key() == cocheKey_) {
        // The box's handling on its current state.
        if (!Coche->isChecked()) {
            inCoche_ = true;
            Coche->setChecked(true);
            inCoche_ = false;
        } else {
            cocheChanged(true);
        }
        return true;
    }
    int vk = ctl::virtualKey(e);
    int shift = int(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Ctrl+Del stands for F10, the key of Suppr. The shift state is cleared so that it counts as a
    // plain F10.
    if (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        vk = kVkF10;
        shift = 0;
    } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        vk = ctl::VkF2;
    }
    if (vk != 0) {
        GereToucheFeuille(this, vk, shift);
        // A code brought back to 0 means the key was used; otherwise it goes on to the list.
        if (vk == 0)
            return true;
    }
    // Esc never reaches the dialog's own handling, which would close it.
    return e->key() == Qt::Key_Escape;
}

void frmListe::closeEvent(QCloseEvent* e)
{
    e->accept();
    unload();
}

// The common end of all ways out. A window shown without being modal is just hidden, as there is
// no loop to end.
void frmListe::unload()
{
    owner_ = nullptr;
    indexDefaut_ = 0;
    hide();
    if (isModal())
        done(chosenIndex_ >= 0 ? Accepted : Rejected);
}

} // namespace lists
