/*
 * Keeps a window ready between uses and leads its buttons, keys and close box to the derived
 * class's handlers. Buttons and close box both go through Bouton_Click, so a close runs the same
 * work as the button it stands for. A handler ends the use by hiding the window, which closeEvent
 * then reads through isVisible.
 */
#include "core/forms/ReusedWindow.h"

#include "core/forms/FormOpening.h"
#include "platform/ctl/StdBout.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>

namespace forms {

ReusedWindow::ReusedWindow(const QString& name, const QString& title, int closeButton, QWidget* parent)
    : QWidget(parent, Qt::Window), closeButton_(closeButton)
{
    setObjectName(name);
    setWindowTitle(title);
}

// Indexes follow the captions from 0 at each call, so a second call would replace the entries
// already in Bouton.
void ReusedWindow::addButtons(QBoxLayout* layout, std::initializer_list<const char*> captions)
{
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    int i = 0;
    for (const char* caption : captions) {
        auto* b = ctl::boutonIndexe(QString::fromUtf8(caption), i, this, [this](int n) { Bouton_Click(n); });
        // A click leaves the focus in the field that had it.
        b->setFocusPolicy(Qt::NoFocus);
        boutons->addWidget(b);
        Bouton[i] = b;
        ++i;
    }
    layout->addLayout(boutons);
}

void ReusedWindow::masque()
{
    hide();
    LibereFeuille(this);
}

void ReusedWindow::keyPressEvent(QKeyEvent* e)
{
    if (touche(e->key())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReusedWindow::closeEvent(QCloseEvent* e)
{
    // The window stays loaded for its next use; a close is refused only
    // while the button's work keeps it up.
    if (isVisible())
        Bouton_Click(closeButton_);
    if (isVisible())
        e->ignore();
    else
        e->accept();
}

} // namespace forms
