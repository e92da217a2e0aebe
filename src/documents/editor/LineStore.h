#pragma once

#include "documents/editor/LineTypes.h"
#include "documents/engine/LigneDocument.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace body {

// The line's runtime selection mark; it is never stored.
inline bool Selectionne(const LigneDocument& ligne) { return ligne.Drapeaux.Marque; }
inline void setSelectionne(LigneDocument& ligne, bool on) { ligne.Drapeaux.Marque = on; }

// One entry of the section table: a "T" heading or an "S" subtotal.
struct SectionEntry {
    int ligne = 0; // its line in the store; 0 for the out-of-section entry
    QChar type = kSection;
    quint8 niveau = 1;
    QString designation; // 20 characters at most
};

// The operations of `OpereLigne`.
enum OperationLigne {
    kReset = 0,
    kRead = 1,
    kWrite = 2,
    kInsertBefore = 3,
    kDelete = 4,
    kPreviousVisible = 5,
    kNextVisible = 6,
    kInsertAfter = 7,
    kPrevious = 13,
    kNext = 14,
    kVisible = 15,
};

// The lines of the body in display order (numbered from 1), continuation
// lines included, with the section table that follows every insertion and
// deletion. A line's identity is its `NumBuf`, never its position.
class LineStore {
public:
    static constexpr int kCapacityStep = 100;

    LineStore();

    // Takes an operation code and a line number, returns a line number.
    int OpereLigne(int operation, int n);

    // Empty store of capacity 100, no id given, the section table reset.
    void clear();
    // Adds a line at the end as it comes, keeping its NumBuf.
    void append(LigneDocument ligne);
    // Room for `lines` lines in all, so that loading them moves none; the
    // counted capacity keeps its steps.
    void reserve(int lines) { lines_.reserve(static_cast<std::size_t>(std::max(lines, 0))); }
    // Lines first..last go as deleting them one by one from the last would
    // leave the store, in one pass: a section of thousands of lines goes
    // in linear time.
    void deleteLines(int first, int last);

    int count() const { return static_cast<int>(lines_.size()); }
    int capacity() const { return capacity_; }
    qint32 lastId() const { return lastId_; }
    void setLastId(qint32 id) { lastId_ = id; }
    qint32 newId() { return ++lastId_; }

    LigneDocument& current() { return current_; }
    const LigneDocument& current() const { return current_; }
    // The line at n, or the empty record outside 1..count.
    const LigneDocument& line(int n) const;
    const std::vector<LigneDocument>& lines() const { return lines_; }
    // Direct access for the loader; n must be inside 1..count.
    LigneDocument& at(int n) { return lines_[static_cast<std::size_t>(n - 1)]; }
    static const LigneDocument& emptyRecord();
    LigneDocument& outOfSection() { return outOfSection_; }
    const LigneDocument& outOfSection() const { return outOfSection_; }
    void resetOutOfSection();

    const std::vector<SectionEntry>& sections() const { return sections_; }
    const QString& sectionCodes() const { return codes_; }
    // The 2-character code of entry k.
    QString sectionCode(int k) const { return codes_.mid(3 * k, 2); }
    // Adds an entry in line order with its code.
    void addSection(const SectionEntry& entry, const QString& code);
    // A section's number, as the table shows it (20 characters at most).
    void setSectionDesignation(int k, const QString& texte) { sections_[static_cast<std::size_t>(k)].designation = texte.left(20); }
    // The entry of the heading or subtotal at line n, -1 when none.
    int sectionAt(int n) const;

    // The last line of the block that line n heads: a work with its text,
    // components and sub-works; a sub-work with its own components; any
    // other line with its continuation lines.
    int blockEnd(int n) const;

    int displayMode() const { return mode_; }
    void setDisplayMode(int mode) { mode_ = (mode >= 1 && mode <= 4) ? mode : 1; }
    bool isVisible(int n) const;

    // Checks the store after each operation (debug builds turn it on):
    // sections point at their lines, ids are unique, continuation lines
    // follow their head. A broken store throws std::logic_error.
    void setInvariantChecks(bool on) { checks_ = on; }
    void checkInvariants() const;

private:
    int insertLine(int position, LigneDocument nouvelle);
    LigneDocument lineBefore(int n) const;
    LigneDocument lineAfter(int n) const;
    void takeHeadingFlags(LigneDocument& nouvelle) const;
    void joinDesignationAhead(LigneDocument& nouvelle, int next) const;
    int deleteLine(int n);
    void removeSectionOf(int n);
    int step(int from, int direction, bool visibleOnly);

    std::vector<LigneDocument> lines_;
    int capacity_ = kCapacityStep;
    qint32 lastId_ = 0;
    LigneDocument current_;
    LigneDocument scratch_;
    LigneDocument outOfSection_;
    std::vector<SectionEntry> sections_;
    QString codes_;
    int mode_ = 1;
#ifdef NDEBUG
    bool checks_ = false;
#else
    bool checks_ = true;
#endif
};

} // namespace body
