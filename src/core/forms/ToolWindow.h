#pragma once

#include "core/errors/HandleErrors.h"

#include <QString>
#include <QWidget>

#include <utility>

// The window side that the edition windows and the batches over documents
// share: one error boundary per handler, F4 handed to the focused field's
// search, the other keys to the form's key handling, and what the window
// holds let go of once as it closes.
namespace forms {

class ToolWindow : public QWidget {
    Q_OBJECT
public:
    // Which keys go where; a window keeps the ones its form always had.
    struct Keys {
        Qt::KeyboardModifiers searchModifiers = Qt::NoModifier; // those F4 may carry
        bool onlyWhenActive = false; // the form's keys only while the window is active
    };

    ToolWindow(const QString& name, const QString& title, QWidget* parent);

    // `form` shown over `parent` (the focus on `focus`) once its loading went
    // through; else it closes and there is none.
    template <class Form>
    static Form* openedOver(QWidget* parent, Form* form, bool loaded, QWidget* focus = nullptr)
    {
        return form->openOver(parent, loaded, focus) ? form : nullptr;
    }
    bool openOver(QWidget* parent, bool loaded, QWidget* focus);

protected:
    // Runs a handler's body; an error goes to GereErreur under the error
    // caption and `tag`, and closes the window.
    template <class Body>
    void guard(const char* tag, Body&& body)
    {
        if (!handleErrors([this, tag] { return errorCaption() + QLatin1String(tag); }, std::forward<Body>(body))
            && !closing_)
            close();
    }

    // The window's loading under one error boundary: `body` says whether
    // the window may open, and only then is it loaded. An error goes to
    // GereErreur under the error caption and `tag`, as guard reports it, or
    // under `caption` whatever the window's title; the window does not open.
    template <class Body>
    bool load(const char* tag, Body&& body)
    {
        return loadUnder([this, tag] { return errorCaption() + QLatin1String(tag); }, std::forward<Body>(body));
    }
    template <class Body>
    bool load(const QString& caption, Body&& body)
    {
        return loadUnder(caption, std::forward<Body>(body));
    }

    // By default the title the window has when the error comes.
    void setErrorCaption(const QString& caption) { errorCaption_ = caption; }
    void setKeys(Keys keys) { keys_ = keys; }
    bool closing() const { return closing_; }
    bool loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    // F4 (`shift` with Shift) while `focus` has the focus.
    virtual void searchFocused(QWidget* focus, bool shift);
    // What the window lets go of as it closes; what throws is passed over.
    virtual void release() {}

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString errorCaption() const { return errorCaption_.isEmpty() ? windowTitle() : errorCaption_; }

    template <class Caption, class Body>
    bool loadUnder(Caption&& caption, Body&& body)
    {
        bool opened = false;
        handleErrors(std::forward<Caption>(caption), [&] { opened = body(); });
        if (opened)
            loaded_ = true;
        return opened;
    }

    QString errorCaption_;
    Keys keys_;
    bool loaded_ = false;
    bool closing_ = false;
};

} // namespace forms
