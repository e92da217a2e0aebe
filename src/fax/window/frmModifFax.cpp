#include "fax/window/frmModifFax.h"

#include "core/forms/Feuilles.h"
#include "core/forms/FormTable.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmModifFax::frmModifFax(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmModifFax"));
    setWindowTitle(QStringLiteral("Modification"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    SAISIE = new ctl::StdSais(this);
    SAISIE->setObjectName(QStringLiteral("SAISIE"));
    SAISIE->setEntryFormat(QStringLiteral("A30 Car=M"));
    SAISIE->installEventFilter(this);
    row->addWidget(new QLabel(QStringLiteral("Numéro de télécopie:"), this));
    row->addWidget(SAISIE);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    layout->addLayout(buttons);
}

bool frmModifFax::RenvNumFax(QString& number)
{
    SAISIE->SetText(number);
    validated_ = false;
    adjustSize();
    CentreFeuille(this);
    OuvreFeuille(forms::mainWindow(), this, SAISIE, kModeModal);
    if (validated_)
        number = SAISIE->Text().trimmed();
    return validated_;
}

void frmModifFax::Bouton_Click(int index)
{
    if (index == 1 && SAISIE->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez renseigner le numéro de fax!"), windowTitle());
        SAISIE->setFocus();
        return;
    }
    validated_ = index == 1;
    close();
}

// Entrée on the number validates, where the field would move on.
bool frmModifFax::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SAISIE && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Bouton_Click(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmModifFax::keyPressEvent(QKeyEvent* event)
{
    int key = ctl::virtualKey(event);
    event->accept();
    GereToucheFeuille(this, key, ctl::shiftState(event->modifiers()));
}
