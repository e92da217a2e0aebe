#include "dialogs/settingsheet/SettingsSheet.h"

#include "company/services/CompanyServices.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

namespace forms {

namespace {
constexpr int kEscapeChar = 27;
constexpr int kEnter = 13;
} // namespace

SettingsSheet::SettingsSheet(const QString& name, const QString& title, int work, QWidget* parent)
    : QWidget(parent, Qt::Window), work_(work)
{
    setObjectName(name);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
}

void SettingsSheet::addValidateQuit(QHBoxLayout* bar, ctl::StdBout*& validate, ctl::StdBout*& quit,
                                    const std::function<void(int)>& click)
{
    validate = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    quit = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, this, click);
    bar->addWidget(validate);
    bar->addWidget(quit);
}

bool SettingsSheet::registerWork()
{
    workRegistered_ = VerifieDroitAcces(work_, QStringLiteral("{"));
    return workRegistered_;
}

void SettingsSheet::centreWithIcon()
{
    CentreFeuille(this);
    if (mainWindow())
        setWindowIcon(mainWindow()->windowIcon());
}

bool SettingsSheet::loadEnded(bool loaded)
{
    if (!loaded) {
        closing_ = true;
        close();
    }
    return loaded;
}

void SettingsSheet::unload()
{
    if (closing_)
        return;
    closing_ = true;
    close();
}

bool SettingsSheet::leaveChecked(const QWidget* quit) const
{
    return !closing_ && isActiveWindow() && QApplication::focusWidget() != quit;
}

bool SettingsSheet::entryAccepted(ctl::StdSais* field)
{
    if (!ErreurSaisie())
        return true;
    AfficheErreurSaisie(field);
    return false;
}

void SettingsSheet::validateOnEnter()
{
    if (KeyLostFocus() != kEnter)
        return;
    int key = ctl::VkF2;
    GereToucheFeuille(this, key, 0);
}

bool SettingsSheet::escapeCharacterOnly(const QKeyEvent* e, int key)
{
    return e->text() == QString(QChar(kEscapeChar)) && key != ctl::VkEscape;
}

bool SettingsSheet::ownKey(QKeyEvent*, int)
{
    return false;
}

void SettingsSheet::keyPressEvent(QKeyEvent* e)
{
    guard(" (FKD)", [&] {
        int key = ctl::virtualKey(e);
        if (ownKey(e, key))
            return;
        GereToucheFeuille(this, key, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
    });
}

void SettingsSheet::changeEvent(QEvent* e)
{
    if (resetOnActivation_ && e->type() == QEvent::ActivationChange && isActiveWindow()) {
        GestFleches(-1);
        QApplication::restoreOverrideCursor();
    }
    QWidget::changeEvent(e);
}

void SettingsSheet::closeEvent(QCloseEvent* e)
{
    try {
        release();
    } catch (...) {
    }
    if (workRegistered_) {
        workRegistered_ = false;
        TravailExclusifEnCours(work_);
    }
    LibereFeuille(this);
    e->accept();
}

} // namespace forms
