/*
 * Holds the single rights state of the process and answers the checks made against it.
 * DroitsParDefaut has to come before the AppliqueDroitMenu and Inscrit calls, because it wipes
 * icons and registrations. LitDroitsUtilisateur then sets the denied flags, while the in-use
 * counts are changed from the menu code.
 */
#include "security/rights/Rights.h"

namespace security {

RightsState& rightsState()
{
    static RightsState state;
    return state;
}

RightSlot* rightSlot(int right)
{
    if (right < 1 || right > kRightCount)
        return nullptr;
    return &rightsState().rights[size_t(right - 1)];
}

bool isExclusive(int right)
{
    const RightSlot* s = rightSlot(right);
    return s && s->menu.exclusive;
}

bool DroitAccorde(int droit)
{
    const RightSlot* s = rightSlot(droit);
    return !s || !s->denied;
}

// Stricter than DroitAccorde: a granted right is still refused while a window of this workstation
// uses it. VerifieDroitAcces compares the two to choose its message.
bool AccesAutorise(int droit)
{
    const RightSlot* s = rightSlot(droit);
    return !s || (!s->denied && s->inUse == 0);
}

void LitDroitsUtilisateur(const QString& liste)
{
    // Every slot is rewritten, so an empty list grants all rights. The slashes keep numbers apart:
    // "/12/" denies 12 but neither 1 nor 2.
    for (int r = 1; r <= kRightCount; ++r)
        rightSlot(r)->denied = liste.contains(QLatin1Char('/') + QString::number(r) + QLatin1Char('/'));
}

void DroitsParDefaut(int niveauImage)
{
    RightsState& s = rightsState();
    s.imageLevel = niveauImage;
    for (RightSlot& r : s.rights)
        r.menu.icon = -1;
    s.controls.clear();
    s.windows.clear();
}

void AppliqueDroitMenu(int droit, const MenuRight& entree)
{
    if (RightSlot* s = rightSlot(droit))
        s->menu = entree;
}

void InscritControle(const QString& nom, const QList<int>& droits)
{
    // Registering a name again adds to its rights, without duplicates; a repeated right would be
    // counted twice for one window.
    QList<int>& kept = rightsState().windows[nom.toUpper()];
    for (int d : droits)
        if (!kept.contains(d))
            kept << d;
}

void InscritTableauControles(const QString& nom, const QList<QPair<int, int>>& boutonsDroits)
{
    for (const auto& [bouton, droit] : boutonsDroits)
        rightsState().controls.insert(nom.toUpper() + QLatin1Char(':') + QString::number(bouton), droit);
}

bool ControleAutorise(const QString& nom, int indexControle)
{
    const auto it = rightsState().controls.constFind(nom.toUpper() + QLatin1Char(':') + QString::number(indexControle));
    return it == rightsState().controls.constEnd() || DroitAccorde(*it);
}

void LibereDroits()
{
    RightsState& s = rightsState();
    const bool keep = s.suspended;
    // The catalogue, registrations, counts and user name all go, but the suspend flag is carried
    // over so that a suspension in progress outlasts the reset.
    s = RightsState();
    s.suspended = keep;
}

void setSuspended(bool suspended)
{
    rightsState().suspended = suspended;
}

bool suspended()
{
    return rightsState().suspended;
}

} // namespace security
