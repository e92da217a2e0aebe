/*
 * Asks for a corrected fax number in a small modal window. RenvNumFax fills the field, blocks in
 * openModal and then reads validated_, which Bouton_Click sets just before closing; Enter on the
 * field takes the same path as the "Valider" button.
 */
#include "fax/window/frmModifFax.h"
#include "fax/window/FaxWindowParts.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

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
    faxwindow::addQuitValidate(layout, this, Bouton, QStringLiteral("&Valider;F2"), [this](int index) { Bouton_Click(index); });
}

bool frmModifFax::RenvNumFax(QString& number)
{
    SAISIE->SetText(number);
    // Reset on each call, so a window closed by any way other than "Valider" returns false and
    // leaves the caller's number untouched. When validated, the number comes back without
    // surrounding spaces.
    validated_ = false;
    faxwindow::openModal(this, SAISIE);
    if (validated_)
        number = SAISIE->Text().trimmed();
    return validated_;
}

void frmModifFax::Bouton_Click(int index)
{
    // A missing number keeps the window open. Quitting, index 0, skips this check.
    if (index == 1 && faxwindow::numberMissing(SAISIE, windowTitle()))
        return;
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
    faxwindow::formKey(this, event);
}
