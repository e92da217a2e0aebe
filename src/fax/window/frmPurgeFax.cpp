/*
 * Asks which lines of the sending journal to purge and returns the choice without deleting
 * anything itself. The two radio buttons drive showOption, which enables the days field for the
 * second one; GetStylePurge shows the window and turns the final state into a kind and a number of
 * days once Bouton_Click has accepted it.
 */
#include "fax/window/frmPurgeFax.h"
#include "fax/window/FaxWindowParts.h"
#include "fax/window/OptionCaption.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

frmPurgeFax::frmPurgeFax(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPurgeFax"));
    setWindowTitle(QStringLiteral("Purge du journal des émissions"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Suppr[0] = new QRadioButton(QStringLiteral("Supprimer les emissions annulées"), this);
    Suppr[1] = new QRadioButton(QStringLiteral("Supprimer les fiches antérieures à "), this);
    const faxwindow::DaysField days = faxwindow::addDaysField(this, QStringLiteral("Saisie"));
    Saisie = days.field;
    Jours = days.caption;
    grid->addWidget(Suppr[0], 0, 0, 1, 3);
    grid->addWidget(Suppr[1], 1, 0);
    grid->addWidget(Saisie, 1, 1);
    grid->addWidget(Jours, 1, 2);
    layout->addLayout(grid);
    for (QRadioButton* option : Suppr)
        connect(option, &QRadioButton::toggled, this, [this] { showOption(); });
    faxwindow::addQuitValidate(layout, this, Bouton, QStringLiteral("&Valider; F2 "), [this](int index) { Bouton_Click(index); });
    Suppr[0]->setChecked(true);
    // Called once more by hand, so the captions and the days field match the first option whatever
    // signals were sent.
    showOption();
}

void frmPurgeFax::showOption()
{
    const bool older = Suppr[1]->isChecked();
    Saisie->setEnabled(older);
    drawOptionCaption(Suppr[0], !older);
    drawOptionCaption(Suppr[1], older);
    drawOptionCaption(Jours, older);
}

// Leaves both arguments untouched when the window is not validated. The second option with 30 in
// the field gives "DUREE" and 30; the first gives "ANNUL" and 0, whatever the disabled field still
// holds.
bool frmPurgeFax::GetStylePurge(QString& kind, int& days)
{
    validated_ = false;
    faxwindow::openModal(this, Suppr[0]);
    if (!validated_)
        return false;
    const bool older = Suppr[1]->isChecked();
    kind = older ? QStringLiteral("DUREE") : QStringLiteral("ANNUL");
    days = older ? int(Saisie->valeur()) : 0;
    return true;
}

void frmPurgeFax::Bouton_Click(int index)
{
    // The days are checked only when the second option uses them, and a bad entry keeps the window
    // open.
    if (index == 1 && Suppr[1]->isChecked() && !Saisie->validateEntry()) {
        AfficheErreurSaisie(Saisie);
        return;
    }
    validated_ = index == 1;
    close();
}

void frmPurgeFax::keyPressEvent(QKeyEvent* event)
{
    // Entrée on an option goes on to the next control.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (focusWidget() == Suppr[0] || focusWidget() == Suppr[1])) {
        focusNextChild();
        return;
    }
    faxwindow::formKey(this, event);
}
