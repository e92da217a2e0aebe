/*
 * Lists the saved criteria sets of one edition type and lets the user pick one, mark one as the
 * default or delete one. The caller sets the edition type, shows the dialog, then reads BtValide()
 * and NomEdition(). The first show fills the list from the company database; marking a default
 * then rewrites the affected lines in place, while a deletion reads the table again. The default
 * set carries a text mark before its name and its one-based line is kept in defaultLine_, so names
 * are read back by cutting the mark off.
 */
#include "lists/criteria/frmParaMasque.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "lists/views/SavedCriteria.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/win/Beep.h"
#include "printing/engine/PrintEngine.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace lists {

namespace {
// Either mark comes off by dropping one character and trimming: "> Nord" and "   Nord" both give
// "Nord". selectedName() and makeDefault() rely on this, so a new mark must keep to it.
const QString kDefaultMark = QStringLiteral("> ");
const QString kPlainMark = QStringLiteral("   ");
} // namespace

frmParaMasque::frmParaMasque(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParaMasque"));
    setWindowTitle(QStringLiteral("Restaurations des critères"));
    lstParam_ = new QListWidget(this);
    lstParam_->setObjectName(QStringLiteral("lstParam"));
    chkDefaut_ = new QCheckBox(QStringLiteral("&Paramétrage par défaut"), this);
    chkDefaut_->setObjectName(QStringLiteral("chkDefaut"));
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const QStringList captions = {QStringLiteral("&Quitter;Ech"), QStringLiteral("&Valider;F2"),
                                  QStringLiteral("&Suppr.;F10")};
    // The third button has index 3, not 2, which is why button(3) answers buttons_[2].
    const int indexes[3] = {0, 1, 3};
    for (int k = 0; k < 3; ++k) {
        buttons_[k] = ctl::boutonIndexe(captions[k], indexes[k], this, [this](int i) { Bouton_Click(i); });
        // In a QDialog an auto-default button can be pressed by Enter; without it the key is left
        // to keyPressEvent().
        buttons_[k]->setAutoDefault(false);
        bar->addWidget(buttons_[k]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lstParam_, 1);
    outer->addWidget(chkDefaut_);
    outer->addLayout(bar);
    lstParam_->installEventFilter(this);
    connect(lstParam_, &QListWidget::currentRowChanged, this, [this] { lineSelected(); });
    connect(lstParam_, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(1); });
    // clicked comes from the user's action and not from setChecked(), so lineSelected() can update
    // the box without marking a new default.
    connect(chkDefaut_, &QCheckBox::clicked, this, [this] {
        handleErrors([this] { return windowTitle() + QStringLiteral(" (default)"); }, [this] { makeDefault(); });
    });
}

void frmParaMasque::load()
{
    // The list is filled once for the life of the dialog, so the edition type has to be set before
    // the first show.
    if (loaded_)
        return;
    loaded_ = true;
    ensureSavedCriteriaTable(companyDatabase().get());
    CentreFeuille(this);
    fill();
}

void frmParaMasque::fill()
{
    lstParam_->clear();
    // One-based line of the default set; 0 means that the list has none.
    defaultLine_ = 0;
    const QList<SavedCriteriaSet> sets = savedCriteriaSets(companyDatabase().get(), type_);
    for (int i = 0; i < sets.size(); ++i) {
        auto* item = new QListWidgetItem((sets[i].defaut ? kDefaultMark : kPlainMark) + sets[i].nom, lstParam_);
        item->setData(Qt::UserRole, i + 1);
        if (sets[i].defaut)
            defaultLine_ = i + 1;
    }
    if (defaultLine_ > 0)
        lstParam_->setCurrentRow(defaultLine_ - 1);
    // With no default set no row is made current here, so the box is brought up to date
    // explicitly.
    lineSelected();
}

QString frmParaMasque::selectedName() const
{
    // A list widget can have a current item that is not selected; that counts as no choice and
    // gives an empty name.
    const QListWidgetItem* item = lstParam_->currentItem();
    return item && item->isSelected() ? item->text().mid(1).trimmed() : QString();
}

void frmParaMasque::lineSelected()
{
    const QSignalBlocker quiet(chkDefaut_);
    chkDefaut_->setChecked(lstParam_->currentRow() >= 0 && lstParam_->currentRow() + 1 == defaultLine_);
}

// The box's own state is not consulted: a click always marks the selection.
void frmParaMasque::makeDefault()
{
    const int row = lstParam_->currentRow();
    if (row < 0)
        return;
    // The old mark goes first. When the current line is already the default it passes from ">
    // Nord" to "   Nord" and back, instead of losing its mark at the end.
    if (defaultLine_ > 0)
        if (QListWidgetItem* old = lstParam_->item(defaultLine_ - 1))
            old->setText(kPlainMark + old->text().mid(kDefaultMark.size()));
    setDefaultCriteriaSet(companyDatabase().get(), type_, lstParam_->item(row)->text().mid(1).trimmed());
    QListWidgetItem* item = lstParam_->item(row);
    item->setText(kDefaultMark + item->text().trimmed());
    defaultLine_ = row + 1;
    // Ticks the box again if the click had just unticked it on the default line.
    lineSelected();
}

void frmParaMasque::deleteSelected()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        win::Beep();
        return;
    }
    // Only answer 1 deletes; whatever else the message returns leaves the set in place.
    if (AfficheMessage(QStringLiteral("?#Voulez-vous supprimer '") + name + QStringLiteral("' ?"),
                       QStringLiteral("Suppression"), QStringLiteral("&Oui;-+&Non"))
        != 1)
        return;
    deleteCriteriaSet(companyDatabase().get(), type_, name);
    fill();
    // fill() selects only a default line, so when there is none the first remaining set is taken.
    if (lstParam_->currentRow() < 0 && lstParam_->count() > 0)
        lstParam_->setCurrentRow(0);
}

void frmParaMasque::Bouton_Click(int index)
{
    handleErrors([this] { return windowTitle() + QStringLiteral(" (BC)"); }, [&] {
        if (index == 0) {
            valide_ = false;
            // Set before reject(), so that a close event coming from it is not taken for the user
            // closing the window, which would stop the print. showEvent() clears it for the next
            // opening.
            closingByProgram_ = true;
            reject();
        } else if (index == 1) {
            const QString name = selectedName();
            // Without a selection the dialog stays open, and nom_ and valide_ keep their values.
            if (name.isEmpty()) {
                AfficheMessage(QStringLiteral("i#Vous devez sélectionner dans la liste, la sauvegarde des critères "
                                              "d'édition à restaurer."),
                               QStringLiteral("Validation"));
                lstParam_->setFocus();
                return;
            }
            nom_ = name;
            valide_ = true;
            closingByProgram_ = true;
            accept();
        }
    });
}

bool frmParaMasque::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lstParam_ && e->type() == QEvent::FocusIn)
        AfficheEtat(QStringLiteral("La touche 'Entrée' valide le paramétrage, la touche 'Suppr' le supprime"));
    // The event is only observed: the list still receives its focus change.
    return QDialog::eventFilter(watched, e);
}

// The user closing the window gives up the whole print, not only the choice.
void frmParaMasque::closeEvent(QCloseEvent* e)
{
    if (!closingByProgram_)
        printing::ArreteImpression();
    closingByProgram_ = false;
    QDialog::closeEvent(e);
}

void frmParaMasque::showEvent(QShowEvent* e)
{
    closingByProgram_ = false;
    load();
    QDialog::showEvent(e);
}

void frmParaMasque::keyPressEvent(QKeyEvent* e)
{
    // Validating and quitting keys go through Bouton_Click(), so they set the same result fields
    // as the buttons.
    if (ctl::valideOuQuitte(e, [this](int n) { Bouton_Click(n); }, true))
        return;
    switch (e->key()) {
    case Qt::Key_Delete:
        handleErrors([this] { return windowTitle() + QStringLiteral(" (FKD)"); }, [this] { deleteSelected(); });
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

} // namespace lists
