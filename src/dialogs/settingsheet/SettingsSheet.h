#pragma once

#include "core/errors/HandleErrors.h"
#include "platform/ctl/Forward.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QHBoxLayout;

// The window side that the company's settings sheets share: the right of
// their exclusive work checked and the work registered as they load, one
// error boundary per handler that unloads the window, a field's leave
// checked only while the user stays on the window, the form's keys pressing
// its buttons, and the work ended as the window closes.
namespace forms {

class SettingsSheet : public QWidget {
    Q_OBJECT
public:
    SettingsSheet(const QString& name, const QString& title, int work, QWidget* parent);

protected:
    // Runs a handler's body; an error goes to GereErreur under the error
    // caption and `tag`, and unloads the window.
    template <class Body>
    void guard(const char* tag, Body&& body)
    {
        if (!handleErrors([this, tag] { return errorCaption() + QLatin1String(tag); }, std::forward<Body>(body)))
            unload();
    }

    // By default the title the window has when the error comes.
    void setErrorCaption(const QString& caption) { errorCaption_ = caption; }
    // Arrows left to the fields and the hourglass gone as the window comes
    // back to the front.
    void setResetOnActivation(bool reset) { resetOnActivation_ = reset; }

    // "&Valider;F2" then "&Quitter;Ech" at the end of `bar`, the form's
    // buttons 1 and 0; a click calls click(index).
    void addValidateQuit(QHBoxLayout* bar, ctl::StdBout*& validate, ctl::StdBout*& quit,
                         const std::function<void(int)>& click);

    // Checks the right of the work and registers it; false when refused.
    bool registerWork();
    // Centred on the screen, with the main window's icon.
    void centreWithIcon();
    // A load that failed unloads the window; gives `loaded`.
    bool loadEnded(bool loaded);
    void unload();
    bool closing() const { return closing_; }

    // Whether the leave of a field is checked: not while the window closes
    // or is left, nor on the way to `quit`.
    bool leaveChecked(const QWidget* quit) const;
    // An entry its format refuses is shown on `field`; false then.
    static bool entryAccepted(ctl::StdSais* field);

    // Enter that left the last field presses "&Valider;F2".
    void validateOnEnter();

    // A key the window handles before the form's keys; true when handled.
    virtual bool ownKey(QKeyEvent* e, int key);
    // What the window lets go of as it closes, before its work ends; what
    // throws is passed over.
    virtual void release() {}

    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // The escape character that a key other than Esc types: the form's keys
    // give it no meaning.
    static bool escapeCharacterOnly(const QKeyEvent* e, int key);

private:
    QString errorCaption() const { return errorCaption_.isEmpty() ? windowTitle() : errorCaption_; }

    QString errorCaption_;
    int work_;
    bool workRegistered_ = false;
    bool closing_ = false;
    bool resetOnActivation_ = false;
};

} // namespace forms
