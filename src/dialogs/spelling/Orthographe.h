#pragma once

#include <QString>

#include <array>
#include <memory>

#include "platform/spell/SpellEngine.h"

// The spelling engine context of the checking dialog: the three lexicons of
// the data directory, the options of this workstation, the option mask of
// the checks, and the text under check.
namespace spelling {

struct OptionRow {
    const char* key;     // after "Orthographe:"
    qint32 option;
    int defaultValue;    // when the key is empty
    int box;             // check box of the options window
    const char* caption;
};
// In the order the options are applied and written.
const std::array<OptionRow, 7>& optionRows();

inline constexpr int kLexiconCount = 3;
inline constexpr int kPersonalLexicon = 3;

// The engine in use: Hunspell with the French dictionary unless a test put
// another in.
spell::Engine& engine();
void setEngine(std::unique_ptr<spell::Engine> engine);

struct Orthographe {
    int session = -1;
    std::array<int, kLexiconCount> lexicons{-1, -1, -1};
    quint32 mask = 0;
    QString text;
    int block = -1;

    bool isOpen() const { return session >= 0; }
};
Orthographe& orthographe();

// The lexicon paths, positions 1 to 3.
QString lexiconPath(int position);
QString optionKey(const OptionRow& row);
QString stationSection();

// Opens the context: options of the workstation, then the fixed ones, then
// the lexicons (the personal one created when missing). Failures are told
// and the opening goes on.
void OuvreSession();
// Closes the block, the lexicons and the context.
void FermeSession();
// The mask of the checks from the engine's current options.
void CalculeMasque();

// The options window: the engine's value of each row (ticked when not 0),
// and what "Valider" does with the ticks (by row): each option set and
// written for the workstation, then the mask when a context is open.
bool optionTicked(const OptionRow& row);
void ValideOptions(const std::array<bool, 7>& ticked);

} // namespace spelling
