/*
 * Runs the modal dialog in which a workstation picks, creates or deletes its identifier. The first
 * showing fills the list from the stored keys, and the entry panel opens by itself when there are
 * none. A typed identifier is checked when its field is left or Enter is pressed, and then sits
 * only in the list until it is validated. Button actions and the field check run inside
 * handleErrors, and a failed run closes the dialog as rejected. Once m_closed is set the outcome
 * is settled, so later clicks, field exits and close events change nothing.
 */
#include "security/stationforms/frmUtilisateurs.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "security/stations/Stations.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The position of a caption is the index that Bouton_Click receives, so the order here must match
// its switch.
const char* const kUserButtonCaptions[] = {"&Créer;F9", "&Suppr.;F10", "&Valider;F2"};

} // namespace

frmUtilisateurs::frmUtilisateurs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUtilisateurs"));
    setWindowTitle(QStringLiteral("Identification Ordinateur"));
    LstUtil = new QListWidget(this);
    LstUtil->setObjectName(QStringLiteral("LstUtil"));
    LstUtil->setMinimumSize(260, 160);
    connect(LstUtil, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(2); });

    FraSaisie = new QFrame(this);
    FraSaisie->setObjectName(QStringLiteral("FraSaisie"));
    auto* label = new QLabel(QStringLiteral("Identifiant Ordinateur"), FraSaisie);
    label->setObjectName(QStringLiteral("LblIdent"));
    TxtIdent = new ctl::StdSais(FraSaisie);
    TxtIdent->setObjectName(QStringLiteral("TxtIdent"));
    TxtIdent->setEntryFormat(QStringLiteral("A20 Car=m"));
    TxtIdent->installEventFilter(this);
    connect(TxtIdent, &ctl::StdSais::lostFocus, this, [this] { fieldLeft(); });
    auto* panel = new QHBoxLayout(FraSaisie);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(label);
    panel->addWidget(TxtIdent, 1);
    FraSaisie->hide();

    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Bouton << ctl::boutonIndexe(QString::fromUtf8(kUserButtonCaptions[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton.back()->setAutoDefault(false);
        buttons->addWidget(Bouton.back());
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LstUtil);
    layout->addWidget(FraSaisie);
    layout->addLayout(buttons);
}

bool frmUtilisateurs::InitUtil(QWidget* parent)
{
    frmUtilisateurs form(parent);
    CentreFeuille(&form);
    return form.exec() == Accepted;
}

QStringList frmUtilisateurs::listed() const
{
    QStringList l;
    for (int i = 0; i < LstUtil->count(); ++i)
        l << LstUtil->item(i)->text();
    return l;
}

void frmUtilisateurs::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the window is shown again. A second filling would clear the
    // list and lose identifiers typed but not yet registered.
    if (m_activated)
        return;
    m_activated = true;
    if (!handleErrors(objectName() + QStringLiteral(" (FA)"), [this] { activate(); }))
        giveUp();
}

void frmUtilisateurs::activate()
{
    LstUtil->clear();
    LstUtil->addItems(security::knownStations());
    if (LstUtil->count() == 0) {
        openPanel();
        return;
    }
    LstUtil->setCurrentRow(0);
    LstUtil->setFocus();
}

void frmUtilisateurs::openPanel()
{
    TxtIdent->SetText(QString());
    FraSaisie->show();
    TxtIdent->setFocus();
}

void frmUtilisateurs::hidePanel()
{
    // Hidden first, so the field's leaving sees no panel and checks nothing.
    FraSaisie->hide();
    LstUtil->setFocus();
}

bool frmUtilisateurs::fieldLeft()
{
    // A message box shown by the check takes the focus away and can make the field report its
    // leaving again; m_checking stops that second round. True here means there is nothing to
    // object to, so the caller may hide the panel.
    if (m_checking || m_closed || !FraSaisie->isVisible())
        return true;
    m_checking = true;
    bool accepted = false;
    const bool ran = handleErrors(objectName() + QStringLiteral(" (SFL)"), [&] {
        const QString identifier = TxtIdent->Text().trimmed();
        const QString refusal = security::newStationRefusal(listed(), identifier);
        if (!refusal.isEmpty()) {
            AfficheMessage(refusal, windowTitle());
            TxtIdent->GardeFocus();
            TxtIdent->setFocus();
            return;
        }
        // Only the list gains the identifier; chooseStation() registers it later. Selecting the
        // new row, row 3 after three existing ones, makes it the one that validate() takes.
        LstUtil->addItem(identifier);
        LstUtil->setCurrentRow(LstUtil->count() - 1);
        TxtIdent->SetText(QString());
        accepted = true;
    });
    m_checking = false;
    if (!ran)
        giveUp();
    return accepted;
}

bool frmUtilisateurs::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != TxtIdent || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    // Enter on the numeric pad carries KeypadModifier, so that modifier alone is let through.
    if (k->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (fieldLeft())
            hidePanel();
        // Consumed even after a refusal: further up, keyPressEvent() would turn Enter into F2 and
        // validate the list.
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        hidePanel();
        return true;
    }
    return false;
}

void frmUtilisateurs::Bouton_Click(int index)
{
    if (m_closed)
        return;
    const bool ran = handleErrors(objectName() + QStringLiteral(" (BC)"), [&] {
        switch (index) {
        case 0: openPanel(); break;
        case 1: removeSelected(); break;
        case 2: validate(); break;
        default: break;
        }
    });
    if (!ran)
        giveUp();
}

void frmUtilisateurs::validate()
{
    // listed() keeps the row order, so the current row points at the same identifier in both.
    // Without a selection the row is -1, which chooseStation() refuses.
    if (!security::chooseStation(listed(), LstUtil->currentRow())) {
        LstUtil->setFocus();
        return;
    }
    m_closed = true;
    LibereFeuille(this);
    done(Accepted);
}

void frmUtilisateurs::removeSelected()
{
    const int row = LstUtil->currentRow();
    if (row < 0) {
        LstUtil->setFocus();
        return;
    }
    if (!security::removeStation(LstUtil->item(row)->text())) {
        LstUtil->setFocus();
        return;
    }
    // takeItem() hands the item over to the caller, who has to delete it.
    delete LstUtil->takeItem(row);
    if (LstUtil->count() == 0) {
        openPanel();
        return;
    }
    // Keeps the selection in place: deleting row 2 of three leaves two rows and selects row 1,
    // while deleting row 0 selects the new row 0.
    LstUtil->setCurrentRow(qMin(row, LstUtil->count() - 1));
    LstUtil->setFocus();
}

void frmUtilisateurs::giveUp()
{
    if (m_closed)
        return;
    m_closed = true;
    LibereFeuille(this);
    done(Rejected);
}

void frmUtilisateurs::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    if (key == ctl::VkEscape) {
        // Escape first drops an open panel, and gives up the whole dialog only from the list or
        // when no panel is shown.
        if (FraSaisie->isVisible() && !LstUtil->hasFocus())
            hidePanel();
        else
            giveUp();
        e->accept();
        return;
    }
    if (key == ctl::VkReturn)
        key = ctl::VkF2; // Enter in the list validates
    GereToucheFeuille(this, key, 0);
    e->accept();
}

void frmUtilisateurs::closeEvent(QCloseEvent* e)
{
    giveUp();
    e->accept();
}
