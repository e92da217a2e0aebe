#pragma once

#include "core/errors/HandleErrors.h"
#include "platform/ctl/Forward.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <map>
#include <utility>

class QBoxLayout;

namespace forms {

// A window its caller creates once and hides between uses: one error
// boundary per handler, a bar of buttons sharing one click handler, the
// window's keys wherever the focus is, and the close box pressing one of its
// buttons.
class ReusedWindow : public QWidget {
    Q_OBJECT
public:
    virtual void Bouton_Click(int Index) = 0;

    std::map<int, ctl::StdBout*> Bouton;

protected:
    // The close box presses button `closeButton`.
    ReusedWindow(const QString& name, const QString& title, int closeButton, QWidget* parent);

    template <class Body>
    void guard(const char* tag, Body&& body)
    {
        handleErrors([this, tag] { return windowTitle() + QLatin1String(tag); }, std::forward<Body>(body));
    }

    // Buttons 0, 1, ... captioned `captions`, at the right of a bar added
    // under `layout`.
    void addButtons(QBoxLayout* layout, std::initializer_list<const char*> captions);
    // The window's keys; true when used.
    virtual bool touche(int key) = 0;
    // Hidden until its caller shows it again.
    void masque();

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int closeButton_;
};

} // namespace forms
