/*
 * Swaps a record form with the list it was opened from and keeps its navigation and letter buttons
 * in step. BasculeFiche acts only while the workstation's setting, held here for the whole
 * program, is on, and uses ActiveFiche to bring the list back to life.
 */
#include "core/records/FicheListe.h"

#include "core/errors/ErrorHooks.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/BoutonsFiche.h"
#include "platform/ctl/StdBout.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

bool& listsState()
{
    static bool on = false;
    return on;
}

// The two buttons share one object name and differ by their "Index" property: 0 is the previous
// one, 1 the next.
ctl::StdBout* precSuiv(QWidget* form, int index)
{
    for (ctl::StdBout* b : form->findChildren<ctl::StdBout*>())
        if (b->objectName().compare(QLatin1String("PrecSuiv"), Qt::CaseInsensitive) == 0
            && b->property("Index").toInt() == index)
            return b;
    return nullptr;
}

constexpr int kEmptyLetter = 2015;
constexpr int kWrittenLetter = 2016;

} // namespace

void setEtatListes(bool actif)
{
    listsState() = actif;
}

bool etatListes()
{
    return listsState();
}

void BasculeFiche(QWidget* fiche, QWidget* liste, bool afficher)
{
    if (!etatListes() || !liste)
        return;
    if (fiche) {
        if (afficher) {
            fiche->hide();
            liste->showNormal();
        } else {
            liste->showMinimized();
        }
    }
    // Done even without a record form, so that a list disabled earlier becomes usable again.
    if (afficher)
        ActiveFiche(liste, true);
}

void ActivePrecSuiv(QWidget* feuille, bool etat)
{
    ctl::StdBout* previous = feuille ? precSuiv(feuille, 0) : nullptr;
    ctl::StdBout* next = feuille ? precSuiv(feuille, 1) : nullptr;
    if (!previous || !next) {
        // A form without both buttons is reported only when the program runs with the debug
        // switch.
        if (errors::hasDebugSwitch(QCoreApplication::arguments()))
            AfficheMessage(QStringLiteral("!#Velmarot (SPEPS) Err 438"), QStringLiteral("Debug"));
        return;
    }
    if (previous->isEnabled() == etat)
        return;
    previous->setEnabled(etat);
    next->setEnabled(etat);
}

void AfficheImageLettre(ctl::StdBout* bouton, const QString& texte)
{
    if (!bouton)
        return;
    const bool empty = texte.isEmpty();
    bouton->setProperty("Image", empty ? kEmptyLetter : kWrittenLetter);
    bouton->setIcon(QApplication::style()->standardIcon(empty ? QStyle::SP_FileIcon : QStyle::SP_FileDialogContentsView));
}
