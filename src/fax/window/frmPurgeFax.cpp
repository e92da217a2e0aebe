#include "fax/window/frmPurgeFax.h"
#include "fax/window/OptionCaption.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/FormTable.h"
#include "core/forms/Touches.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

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
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("N2.0 Plg=0->"));
    Saisie->SetText(QStringLiteral("15"));
    Jours = new QLabel(QStringLiteral("jours"), this);
    grid->addWidget(Suppr[0], 0, 0, 1, 3);
    grid->addWidget(Suppr[1], 1, 0);
    grid->addWidget(Saisie, 1, 1);
    grid->addWidget(Jours, 1, 2);
    layout->addLayout(grid);
    for (QRadioButton* option : Suppr)
        connect(option, &QRadioButton::toggled, this, [this] { showOption(); });
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider; F2 "), 1, this, click);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    layout->addLayout(buttons);
    Suppr[0]->setChecked(true);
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

bool frmPurgeFax::GetStylePurge(QString& kind, int& days)
{
    validated_ = false;
    adjustSize();
    CentreFeuille(this);
    OuvreFeuille(forms::mainWindow(), this, Suppr[0], kModeModal);
    if (!validated_)
        return false;
    const bool older = Suppr[1]->isChecked();
    kind = older ? QStringLiteral("DUREE") : QStringLiteral("ANNUL");
    days = older ? int(Saisie->valeur()) : 0;
    return true;
}

void frmPurgeFax::Bouton_Click(int index)
{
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
    int key = ctl::virtualKey(event);
    event->accept();
    GereToucheFeuille(this, key, ctl::shiftState(event->modifiers()));
}
