#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

#include <array>
#include <functional>

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QWidget;

// What the small windows of the fax manager build and do alike.
namespace faxwindow {

// "&Quitter" (0) and "&Valider" (1) at the right of a window's foot,
// "&Valider" first; a click calls click(index).
void addQuitValidate(QBoxLayout* layout, QWidget* form, std::array<ctl::StdBout*, 2>& Bouton, const QString& valider,
                     const std::function<void(int)>& click);

// A number of days, 15 at first, and its caption "jours".
struct DaysField {
    ctl::StdSais* field = nullptr;
    QLabel* caption = nullptr;
};
DaysField addDaysField(QWidget* form, const QString& name);

// The fax number is required: when empty, said and given the focus back.
bool numberMissing(ctl::StdSais* number, const QString& title);

// Opens the window modal over the main window, centred, on `focus`.
void openModal(QWidget* form, QWidget* focus);

// A key the window leaves to the form's own key handling.
void formKey(QWidget* form, QKeyEvent* event);

} // namespace faxwindow
