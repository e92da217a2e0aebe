#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <array>

// The rights of the logged-in user in memory: the catalogue of the 110
// rights with the main window's menu entry and icon of each, which are
// denied, which are in use on this workstation, and the windows, lists and
// list buttons each right governs.
namespace security {

inline constexpr int kRightCount = 110;
inline constexpr int kDefaultImageLevel = 3;

// What the main window declares for one right at start.
struct MenuRight {
    QString control;     // menu control name; empty: no menu entry
    int index = -1;      // index in that menu control array
    int icon = -1;       // icon-bar button; -1: none
    bool exclusive = false;
    QList<int> related;  // works that conflict with this one
};

struct RightSlot {
    MenuRight menu;
    bool denied = false;
    int inUse = 0;
};

struct RightsState {
    std::array<RightSlot, kRightCount> rights{};
    QHash<QString, int> controls;          // "form:index" -> right
    QHash<QString, QList<int>> windows;    // upper-cased form name or list type -> rights
    bool suspended = false;
    int imageLevel = kDefaultImageLevel;
    int modalCount = 0;
    QString userName;
    QString password;
};

RightsState& rightsState();

// Out-of-range numbers have no slot: they are never denied nor exclusive.
RightSlot* rightSlot(int right);
bool isExclusive(int right);

bool DroitAccorde(int droit);
bool AccesAutorise(int droit);

// Right n is denied when the list holds n between two "/".
void LitDroitsUtilisateur(const QString& liste);

// At start: the image level, no icon, empty registrations.
void DroitsParDefaut(int niveauImage = kDefaultImageLevel);
void AppliqueDroitMenu(int droit, const MenuRight& entree);
void InscritControle(const QString& nom, const QList<int>& droits);
void InscritTableauControles(const QString& nom, const QList<QPair<int, int>>& boutonsDroits);
// False only when the control is registered and its right denied.
bool ControleAutorise(const QString& nom, int indexControle);
void LibereDroits();

// While set, no check is made and nothing is registered or removed.
void setSuspended(bool suspended);
bool suspended();

// Keeps the suspend flag for a scope (an internal operation opening windows).
class ScopedSuspend {
public:
    ScopedSuspend() : previous_(suspended()) { setSuspended(true); }
    ~ScopedSuspend() { setSuspended(previous_); }
    ScopedSuspend(const ScopedSuspend&) = delete;
    ScopedSuspend& operator=(const ScopedSuspend&) = delete;

private:
    bool previous_;
};

} // namespace security
