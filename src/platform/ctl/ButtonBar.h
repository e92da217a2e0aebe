#pragma once

#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include <array>
#include <functional>
#include <initializer_list>

namespace ctl {

// Adds a form's buttons "Bouton" to bar in the order they stand on screen;
// Bouton[i] (an array, or a vector of that size) gets captions[i] and index i.
template <typename Buttons, std::size_t M, typename Click>
void ajouteBoutons(QBoxLayout* bar, Buttons& Bouton, const char* const (&captions)[M],
                   std::initializer_list<int> order, QWidget* form, Click click)
{
    for (int i : order) {
        Bouton[i] = boutonIndexe(QString::fromUtf8(captions[i]), i, form, click);
        bar->addWidget(Bouton[i]);
    }
}

// The bar at the foot of a form: a stretch, then its buttons.
template <std::size_t N, std::size_t M, typename Click>
QHBoxLayout* barreBoutons(std::array<StdBout*, N>& Bouton, const char* const (&captions)[M],
                          std::initializer_list<int> order, QWidget* form, Click click)
{
    static_assert(M <= N, "one caption per button");
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    ajouteBoutons(bar, Bouton, captions, order, form, click);
    return bar;
}

// The keys of a form whose "&Valider;F2" is button 1 and whose
// "&Quitter;Ech" is button 0: each presses its button and goes no further;
// Entrée as F2 where the form says so. False for any other key, which the
// form handles itself.
template <typename Click>
bool valideOuQuitte(QKeyEvent* e, Click click, bool enterValidates = false)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!enterValidates)
            return false;
        [[fallthrough]];
    case Qt::Key_F2:
        click(1);
        return true;
    case Qt::Key_Escape:
        click(0);
        return true;
    default:
        return false;
    }
}

// Button `index` pressed on the bar of a form whose button 0 closes it and
// whose buttons 1, 2, ... run `actions` in turn; an index with no action
// does nothing.
void pressButton(QWidget* form, int index, std::initializer_list<std::function<void()>> actions);

} // namespace ctl
