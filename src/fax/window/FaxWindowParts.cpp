/*
 * Builds and runs what the small fax windows share: the foot buttons, the days field, the check of
 * the fax number, the modal opening and the passing on of keys. The widgets are created as
 * children of the form, which therefore deletes them.
 */
#include "fax/window/FaxWindowParts.h"

#include "core/forms/FormOpening.h"
#include "core/forms/OpenerWindow.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace faxwindow {

void addQuitValidate(QBoxLayout* layout, QWidget* form, std::array<ctl::StdBout*, 2>& Bouton, const QString& valider,
                     const std::function<void(int)>& click)
{
    auto* buttons = new QHBoxLayout;
    // The index in the array is also the one given to click, while the order of the addWidget
    // calls alone decides the place on screen: button 1 stands left of button 0.
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, form, click);
    Bouton[1] = ctl::boutonIndexe(valider, 1, form, click);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    layout->addLayout(buttons);
}

// Both widgets come back outside any layout; the calling window places them itself.
DaysField addDaysField(QWidget* form, const QString& name)
{
    DaysField days;
    days.field = new ctl::StdSais(form);
    days.field->setObjectName(name);
    days.field->setEntryFormat(QStringLiteral("N2.0 Plg=0->"));
    days.field->SetText(QStringLiteral("15"));
    days.caption = new QLabel(QStringLiteral("jours"), form);
    return days;
}

// True means missing, so the caller stops there. A number made only of spaces counts as empty.
bool numberMissing(ctl::StdSais* number, const QString& title)
{
    if (!number->Text().trimmed().isEmpty())
        return false;
    AfficheMessage(QStringLiteral("!#Vous devez renseigner le numéro de fax!"), title);
    number->setFocus();
    return true;
}

void openModal(QWidget* form, QWidget* focus)
{
    // The size is settled before centring, so that the position is worked out for the window as it
    // will be shown.
    form->adjustSize();
    CentreFeuille(form);
    // Owned by the window it was asked from (the body that prints, the fax
    // manager), which stays in front of the main window.
    OuvreFeuille(forms::openerWindow(), form, focus, kModeModal);
}

void formKey(QWidget* form, QKeyEvent* event)
{
    int key = ctl::virtualKey(event);
    event->accept();
    GereToucheFeuille(form, key, ctl::shiftState(event->modifiers()));
}

} // namespace faxwindow
