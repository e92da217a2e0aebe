#pragma once

#include "core/errors/HandleErrors.h"
#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QHBoxLayout;

// A window of the library's updates: a window of its own, gone once closed,
// that closes when a step fails; "Quitter" and its two actions stand at the
// right of its bottom bar.
class UpdateWindowFrame : public QWidget {
public:
    virtual void Bouton_Click(int index) = 0;

    std::array<ctl::StdBout*, 3> Bouton{};  // "Quitter", then the two actions

protected:
    // `lieu`: what the report of a failed step begins with.
    UpdateWindowFrame(QWidget* parent, const QString& nom, const QString& titre, const QString& lieu);

    // Runs one step, its errors reported under `lieu` and `tag`; a failed
    // step closes the window. False when it failed.
    template <class Body>
    bool guard(const char* tag, Body&& body)
    {
        if (handleErrors([&] { return lieu_ + QLatin1String(tag); }, std::forward<Body>(body)))
            return true;
        if (!closing_)
            close();
        return false;
    }
    // The buttons at the end of `bar`, right of a stretch, in the tab order
    // of the first action, the second, then "Quitter".
    void ajouteBoutons(QHBoxLayout* bar, const std::array<const char*, 3>& legendes);

    // F4 searches from the field that has the focus; the other keys go to
    // the buttons, Esc included.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    virtual void rechercheF4() {}
    // Lets the window go once: whatever fails while `libere` frees what it
    // holds, the window still goes.
    void unload();
    virtual void libere() {}

    bool closing_ = false;

private:
    QString lieu_;
};
