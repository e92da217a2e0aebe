/*
 * Turns keys into presses of a form's buttons. handleRecordFormKey sorts the keys;
 * GereToucheFeuille matches a key's words with the button labels, and GereTouchePrecSuiv picks a
 * button by its index. Both give the button the focus first and act only if it got it, so the
 * field being left can hold on to it. Events run in between, hence the guarded pointers and the
 * shared flag that drops keys arriving while it is set.
 */
#include "core/forms/FormKeys.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/ModalSeam.h"
#include "core/forms/WindowMessages.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

bool& routing()
{
    // One flag for all forms: while it is set, a key for another form is dropped too.
    static bool flag = false;
    return flag;
}

// The destructor clears the flag even when an exception leaves the block. It does not nest, which
// the routing() tests at the handlers' start allow for.
struct RoutingFlag {
    RoutingFlag() { routing() = true; }
    ~RoutingFlag() { routing() = false; }
};

void letEventsRun()
{
    QCoreApplication::processEvents();
}

bool usable(const QWidget* w, const QWidget* form)
{
    // Asks whether the button would show if the form did, so a form not shown itself does not rule
    // it out.
    return w->isEnabled() && w->isVisibleTo(const_cast<QWidget*>(form));
}

// Buttons of a control array: same object name, told apart by "Index".
QWidget* arrayButton(QWidget* form, const QString& name, int index)
{
    for (ctl::StdBout* b : form->findChildren<ctl::StdBout*>())
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0 && b->property("Index").toInt() == index)
            return b;
    return nullptr;
}

bool inButtonArray(const QWidget* button)
{
    // Some forms number their array's buttons in the name ("Bouton1"):
    // still the array the keys press.
    const QString name = button->objectName();
    if (!name.startsWith(QLatin1String("Bouton"), Qt::CaseInsensitive))
        return false;
    // Starts after the six letters of "Bouton": "Bouton" and "Bouton12" pass, "BoutonOK" does not.
    for (qsizetype i = 6; i < name.size(); ++i)
        if (!name.at(i).isDigit())
            return false;
    return true;
}

} // namespace

namespace forms {

QString keyWord(int keyCode)
{
    if (keyCode == ctl::VkEscape)
        return QStringLiteral("ECHAP ESCAPE");
    // F2 is 113, and 113 - 111 gives "F2"; 123 gives "F12".
    if (keyCode >= ctl::VkF2 && keyCode <= ctl::VkF12)
        return QStringLiteral("F%1").arg(keyCode - 111);
    if (keyCode == ctl::VkReturn)
        return QStringLiteral("ENTREE ENTRÉE");
    if (keyCode == 107)
        return QStringLiteral("+");
    if (keyCode == 109)
        return QStringLiteral("-");
    return QString();
}

int helpContext(const QWidget* form)
{
    return form ? form->property("HelpContext").toInt() : 0;
}

} // namespace forms

void GereToucheFeuille(QWidget* form, int& keyCode, int shift)
{
    if (!form || shift != 0 || routing())
        return;
    handleErrors([&] { return form->windowTitle() + QStringLiteral(" (FKD)"); }, [&] {
        if (keyCode == 112) {
            // Zero tells the caller that the key is used up.
            keyCode = 0;
            modal::openHelp(forms::helpContext(form));
            return;
        }
        const QString word = forms::keyWord(keyCode);
        if (word.isEmpty())
            return;
        if (keyCode == 121)
            keyCode = 0; // F10 would open the window's menu
        QPointer<QWidget> alive(form);
        for (ctl::StdBout* b : form->findChildren<ctl::StdBout*>()) {
            if (!inButtonArray(b))
                continue;
            // The label has to be part of the key's words: "ECHAP" and "ESC" both answer Escape.
            const QString label = b->keyLabel().trimmed().toUpper();
            if (label.isEmpty() || !word.contains(label) || !usable(b, form))
                continue;
            QPointer<QWidget> button(b);
            {
                RoutingFlag flag;
                letEventsRun();
            }
            if (alive && button)
                button->setFocus(Qt::OtherFocusReason);
            letEventsRun();
            // The field left may refuse to let the focus go: then no click.
            if (alive && button && alive->window()->focusWidget() == button) {
                EnvoieMessageFenetre(button);
                letEventsRun();
            }
            // Events have run, so the rest of the list may point to deleted buttons: the loop must
            // end here.
            break;
        }
    });
}

void GereTouchePrecSuiv(QWidget* form, int keyCode, int shift)
{
    if (!form || shift != 0 || routing())
        return;
    // Page Up (33) gives button 0, Page Down (34) button 1, another key -1 and no action.
    const int index = keyCode == 33 ? 0 : keyCode == 34 ? 1 : -1;
    if (index < 0)
        return;
    handleErrors([&] { return form->windowTitle() + QStringLiteral(" (FKDPS)"); }, [&] {
        QPointer<QWidget> alive(form);
        QPointer<QWidget> button = arrayButton(form, QStringLiteral("PrecSuiv"), index);
        if (!button || !usable(button, form))
            return;
        {
            RoutingFlag flag;
            letEventsRun();
            button->setFocus(Qt::OtherFocusReason);
            letEventsRun();
        }
        // Called by name, so the form must expose PRECSUIV_CLICK to Qt with one int.
        if (alive && button && alive->window()->focusWidget() == button)
            QMetaObject::invokeMethod(alive, "PRECSUIV_CLICK", Q_ARG(int, index));
    });
}

void handleRecordFormKey(QWidget* form, int& keyCode, int shift, const std::function<void()>& openNote)
{
    // F12 goes to the note here and so does not reach a button labelled F12.
    if (keyCode == 123 && shift == 0)
        openNote();
    else if ((keyCode == 33 || keyCode == 34) && shift == 0)
        GereTouchePrecSuiv(form, keyCode, shift);
    else
        GereToucheFeuille(form, keyCode, shift);
}
