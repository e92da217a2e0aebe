/*
 * Gives the update windows their common life: the button bar, the key handling and a single
 * release on closing. Whichever way the window closes, closeEvent calls unload once, with closing_
 * as the guard, and Qt then deletes the window because of WA_DeleteOnClose.
 */
#include "library/updatewindow/UpdateWindowFrame.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

UpdateWindowFrame::UpdateWindowFrame(QWidget* parent, const QString& nom, const QString& titre, const QString& lieu)
    : QWidget(parent, Qt::Window), lieu_(lieu)
{
    setObjectName(nom);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titre);
}

void UpdateWindowFrame::ajouteBoutons(QHBoxLayout* bar, const std::array<const char*, 3>& legendes)
{
    bar->addStretch();
    for (int i : {1, 2, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(legendes[size_t(i)]), i, this,
                                              [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
}

void UpdateWindowFrame::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        rechercheF4();
    } else if (isActiveWindow()) {
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, 0);
    }
    // Esc included: "Quitter" closes.
    e->accept();
}

void UpdateWindowFrame::closeEvent(QCloseEvent* e)
{
    if (!closing_)
        unload();
    QWidget::closeEvent(e);
}

void UpdateWindowFrame::unload()
{
    // Raised before libere runs: a step that fails inside it through guard would otherwise call
    // close() again in the middle of the release.
    closing_ = true;
    try {
        libere();
    } catch (...) {
    }
    LibereFeuille(this);
}
