/*
 * Holds the lines of a body, numbered from 1, together with a table of its section headings and
 * subtotals. OpereLigne is the entry point for reading, writing, moving, inserting and deleting by
 * operation code, with current_ as the record passed in and out. Insertions and deletions shift
 * the line numbers in the section table, which must keep matching the lines. The table and the
 * string of codes run in parallel: entry k has its code at character 3 * k, and entry 0 stands for
 * the lines out of section.
 */
#include "documents/editor/LineStore.h"

#include <QSet>

#include <algorithm>

#include <stdexcept>

namespace body {

namespace {

LigneDocument makeEmpty()
{
    LigneDocument vide;
    vide.IdTranche.clear();
    vide.NivTr = 0;
    return vide;
}

// A line made by the store belongs to the root section until told otherwise.
LigneDocument rootLine(qint32 id)
{
    LigneDocument l = makeEmpty();
    l.NumBuf = id;
    l.IdTranche = QStringLiteral("00");
    l.NivTr = 1;
    return l;
}

// Tells whether a continuation line may follow a line of type `previous`: its own kind of head, or
// another continuation of the same kind. Sections and subtotals are accepted for none.
bool validHead(QChar continuation, QChar previous)
{
    if (continuation == kWorkText)
        return previous == kWork || previous == kWorkText;
    if (continuation == kSubWorkText)
        return previous == kSubWork || previous == kSubWorkText;
    return previous == kText || previous == u'F' || previous == u'M' || previous == u'A' || previous == u' ';
}

} // namespace

LineStore::LineStore()
{
    clear();
}

// One shared record, returned by line() for any number out of range, so readers need no bounds
// test of their own.
const LigneDocument& LineStore::emptyRecord()
{
    static const LigneDocument vide = makeEmpty();
    return vide;
}

void LineStore::resetOutOfSection()
{
    outOfSection_ = makeEmpty();
    outOfSection_.IdTranche = QStringLiteral("00");
    outOfSection_.Type = kSection;
    outOfSection_.NivTr = 1;
    outOfSection_.Libelle = QStringLiteral("<Hors Tranche>");
    outOfSection_.Qte = 1;
}

void LineStore::clear()
{
    lines_.clear();
    capacity_ = kCapacityStep;
    lines_.reserve(static_cast<std::size_t>(capacity_));
    lastId_ = 0;
    current_ = emptyRecord();
    resetOutOfSection();
    // Entry 0 has line number 0, which no real line bears; loops over real headings therefore
    // start at 1.
    sections_.assign(1, SectionEntry{0, kSection, 1, QStringLiteral("<Hors Tranche>")});
    codes_ = QStringLiteral("00 ");
}

// Only the line is stored: a heading or subtotal added this way also needs addSection, and NumBuf
// is kept as given.
void LineStore::append(LigneDocument ligne)
{
    // The capacity grows by steps as the document's rules count it; the
    // storage itself grows geometrically, or a large document's loading
    // would move every line once per step.
    if (count() + 1 > capacity_)
        capacity_ += kCapacityStep;
    lines_.push_back(std::move(ligne));
}

const LigneDocument& LineStore::line(int n) const
{
    if (n < 1 || n > count())
        return emptyRecord();
    return lines_[static_cast<std::size_t>(n - 1)];
}

void LineStore::addSection(const SectionEntry& entry, const QString& code)
{
    // Entries stay sorted by line number, which lineBefore relies on to find the preceding
    // heading. The code is cut or padded to two characters plus a space, so entry 2 starts at
    // character 6 and later codes move by three.
    std::size_t k = 1;
    while (k < sections_.size() && sections_[k].ligne < entry.ligne)
        ++k;
    sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(k), entry);
    codes_.insert(static_cast<int>(3 * k), code.left(2).leftJustified(2) + QLatin1Char(' '));
}

int LineStore::sectionAt(int n) const
{
    for (std::size_t k = 1; k < sections_.size(); ++k)
        if (sections_[k].ligne == n)
            return static_cast<int>(k);
    return -1;
}

bool LineStore::isVisible(int n) const
{
    const LigneDocument& l = line(n);
    return LigneVisible(l.Type, l.NivOuv, mode_);
}

int LineStore::blockEnd(int n) const
{
    if (n < 1 || n > count())
        return n;
    // The head's type decides what belongs to it. A work takes every following line of level 1 or
    // more up to the next work, so a work at 4 with components at 5 and 6 and a level 0 article at
    // 7 ends at 6. A sub-work needs level 2 or more, and other lines take only their continuation
    // lines.
    const QChar tete = line(n).Type;
    int fin = n;
    while (fin < count()) {
        const LigneDocument& suivante = line(fin + 1);
        bool dedans = false;
        if (tete == kWork)
            dedans = suivante.Type != kWork && suivante.NivOuv >= 1;
        else if (tete == kSubWork)
            dedans = suivante.Type != kSubWork && suivante.NivOuv >= 2;
        else
            dedans = suivante.Type == continuationOf(tete) && isContinuation(suivante.Type);
        if (!dedans)
            break;
        ++fin;
    }
    return fin;
}

int LineStore::OpereLigne(int operation, int n)
{
    // The result is a line number: the new line for an insertion, the line reached for a move, 0
    // when there is none, and otherwise `n` itself, except that a reset gives 1.
    int resultat = n;
    switch (operation) {
    case kReset:
        current_ = emptyRecord();
        if (lines_.empty())
            append(rootLine(newId()));
        resultat = 1;
        break;
    case kRead:
        current_ = line(n);
        break;
    case kWrite:
        if (n >= 1 && n <= count())
            at(n) = current_;
        else
            scratch_ = current_; // never outside the array
        break;
    case kInsertBefore:
        // Past the end, the line is added after the last one and follows the rules of lineAfter,
        // not lineBefore.
        if (n > count())
            resultat = count() == 0 ? insertLine(1, rootLine(newId())) : insertLine(count() + 1, lineAfter(count()));
        else
            resultat = insertLine(std::max(n, 1), lineBefore(std::max(n, 1)));
        break;
    case kInsertAfter:
        if (count() == 0)
            resultat = insertLine(1, rootLine(newId()));
        else if (n < 1)
            resultat = insertLine(1, lineBefore(1));
        else
            resultat = insertLine(std::min(n, count()) + 1, lineAfter(std::min(n, count())));
        break;
    case kDelete:
        resultat = deleteLine(n);
        break;
    case kPreviousVisible:
    case kNextVisible:
        // When no visible line is left, the current record is emptied; kPrevious and kNext leave
        // it as it was.
        resultat = step(n, operation == kNextVisible ? 1 : -1, true);
        if (resultat == 0)
            current_ = emptyRecord();
        break;
    case kPrevious:
    case kNext:
        resultat = step(n, operation == kNext ? 1 : -1, false);
        break;
    case kVisible:
        // Stays on `n` if it is visible, or else looks further down only, without loading the line
        // into current_.
        if (!(n >= 1 && n <= count() && isVisible(n))) {
            resultat = 0;
            for (int i = std::max(n + 1, 1); i <= count(); ++i)
                if (isVisible(i)) {
                    resultat = i;
                    break;
                }
        }
        break;
    default:
        break;
    }
    if (checks_)
        checkInvariants();
    return resultat;
}

int LineStore::step(int from, int direction, bool visibleOnly)
{
    for (int i = from + direction; i >= 1 && i <= count(); i += direction) {
        if (visibleOnly && !isVisible(i))
            continue;
        current_ = line(i);
        return i;
    }
    return 0;
}

// The rules of a line inserted before line n (1..count).
LigneDocument LineStore::lineBefore(int n) const
{
    const LigneDocument& voisine = line(n);
    LigneDocument nouvelle = makeEmpty();
    // A line put before a heading ends the section above, so it cannot take the heading's own
    // code. The search goes back through the table past any subtotals, and without an earlier
    // heading the line stays out of section.
    if (voisine.Type == kSection) {
        nouvelle.IdTranche = QStringLiteral("00");
        nouvelle.NivTr = 1;
        for (int k = sectionAt(n) - 1; k >= 1; --k) {
            if (sections_[static_cast<std::size_t>(k)].type == kSection) {
                nouvelle.IdTranche = sectionCode(k);
                nouvelle.NivTr = sections_[static_cast<std::size_t>(k)].niveau;
                break;
            }
        }
    } else {
        nouvelle.IdTranche = voisine.IdTranche;
        nouvelle.NivTr = voisine.NivTr;
    }
    nouvelle.IdSsTotal = voisine.IdSsTotal;
    // The new line stands before the work, hence outside it at level 0; before a sub-work it is
    // still inside the enclosing work, at level 1.
    if (voisine.Type == kWork)
        nouvelle.NivOuv = 0;
    else if (voisine.Type == kSubWork)
        nouvelle.NivOuv = 1;
    else
        nouvelle.NivOuv = voisine.NivOuv;
    // The flags are looked up by IdTranche, which must be set by now. Joining a designation comes
    // last because it overrides the section, level and flags chosen so far.
    takeHeadingFlags(nouvelle);
    joinDesignationAhead(nouvelle, n);
    return nouvelle;
}

// The rules of a line inserted after line n (1..count).
LigneDocument LineStore::lineAfter(int n) const
{
    const LigneDocument& voisine = line(n);
    LigneDocument nouvelle = makeEmpty();
    nouvelle.IdTranche = voisine.IdTranche;
    nouvelle.NivTr = voisine.NivTr;
    // A subtotal closes its group, so a line after it belongs to the group of the line that
    // follows.
    nouvelle.IdSsTotal = voisine.Type == kSubtotal ? line(n + 1).IdSsTotal : voisine.IdSsTotal;
    takeHeadingFlags(nouvelle);
    joinDesignationAhead(nouvelle, n + 1);
    return nouvelle;
}

void LineStore::takeHeadingFlags(LigneDocument& nouvelle) const
{
    const LigneDocument* entete = &outOfSection_;
    for (std::size_t k = 1; k < sections_.size(); ++k) {
        if (sections_[k].type == kSection && sectionCode(static_cast<int>(k)) == nouvelle.IdTranche) {
            entete = &line(sections_[k].ligne);
            break;
        }
    }
    nouvelle.Drapeaux.NonEdit = entete->Drapeaux.NonEdit;
    nouvelle.Drapeaux.Variante = entete->Drapeaux.Variante;
}

// A line slipped in front of a continuation line joins that designation, so
// that a designation is never split by a line of another kind.
void LineStore::joinDesignationAhead(LigneDocument& nouvelle, int next) const
{
    const LigneDocument& suite = line(next);
    if (!isContinuation(suite.Type))
        return;
    nouvelle.Type = suite.Type;
    nouvelle.IdTranche = suite.IdTranche;
    nouvelle.IdSsTotal = suite.IdSsTotal;
    nouvelle.NivTr = suite.NivTr;
    nouvelle.NivOuv = suite.NivOuv;
    nouvelle.Drapeaux.NonEdit = suite.Drapeaux.NonEdit;
    nouvelle.Drapeaux.Variante = suite.Drapeaux.Variante;
}

int LineStore::insertLine(int position, LigneDocument nouvelle)
{
    // Replaces whatever id the caller set, so that a prepared or copied record cannot bring in a
    // duplicate.
    nouvelle.NumBuf = newId();
    // The capacity grows by steps as the document's rules count it; the
    // storage itself grows geometrically, or a large document's loading
    // would move every line once per step.
    if (count() + 1 > capacity_)
        capacity_ += kCapacityStep;
    lines_.insert(lines_.begin() + (position - 1), std::move(nouvelle));
    for (std::size_t k = 1; k < sections_.size(); ++k)
        if (sections_[k].ligne >= position)
            ++sections_[k].ligne;
    return position;
}

void LineStore::removeSectionOf(int n)
{
    const int k = sectionAt(n);
    if (k < 1)
        return;
    // Both must lose the same entry, or the later codes would be read for the wrong sections.
    sections_.erase(sections_.begin() + k);
    codes_.remove(3 * k, 3);
}

int LineStore::deleteLine(int n)
{
    if (n < 1 || n > count())
        return n;
    // The entry is removed while `n` still designates this line; after the erasure the next line
    // would bear that number.
    if (isSectionOrSubtotal(line(n).Type))
        removeSectionOf(n);
    // So a body that has lines never becomes empty, and callers can still place the cursor on line
    // `n`.
    if (n == count()) {
        // The array keeps its length: the last line becomes an empty one.
        const LigneDocument& dessus = n > 1 ? line(n - 1) : outOfSection_;
        LigneDocument vide = rootLine(newId());
        vide.IdTranche = dessus.IdTranche;
        vide.NivTr = dessus.NivTr;
        vide.Drapeaux.Variante = dessus.Drapeaux.Variante;
        at(n) = std::move(vide);
        return n;
    }
    lines_.erase(lines_.begin() + (n - 1));
    for (std::size_t k = 1; k < sections_.size(); ++k)
        if (sections_[k].ligne > n)
            --sections_[k].ligne;
    return n;
}

void LineStore::deleteLines(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, count());
    if (first > last)
        return;
    if (last == count()) {
        // The last line stays, emptied, as deleteLine leaves it.
        deleteLine(last);
        --last;
    }
    if (first <= last) {
        // The table is rebuilt in a single pass instead of once per line. Deleting 4 to 6 removes
        // 3 lines: a heading at 5 loses its entry and one at 8 moves to 5. The table is updated
        // before the lines are erased, but nothing reads it in between.
        const int removed = last - first + 1;
        std::vector<SectionEntry> kept{sections_.front()};
        QString codes = codes_.left(3);
        for (std::size_t k = 1; k < sections_.size(); ++k) {
            SectionEntry e = sections_[k];
            if (e.ligne >= first && e.ligne <= last)
                continue;
            if (e.ligne > last)
                e.ligne -= removed;
            kept.push_back(std::move(e));
            codes += codes_.mid(3 * static_cast<int>(k), 3);
        }
        sections_ = std::move(kept);
        codes_ = codes;
        lines_.erase(lines_.begin() + (first - 1), lines_.begin() + last);
    }
    if (checks_)
        checkInvariants();
}

// Throws std::logic_error at the first broken rule. It goes through the whole body, so the
// operations call it only when checks_ is set.
void LineStore::checkInvariants() const
{
    if (codes_.size() != 3 * static_cast<int>(sections_.size()))
        throw std::logic_error("section codes and section table differ in length");
    for (std::size_t k = 1; k < sections_.size(); ++k) {
        const SectionEntry& e = sections_[k];
        if (e.ligne < 1 || e.ligne > count() || line(e.ligne).Type != e.type || !isSectionOrSubtotal(e.type))
            throw std::logic_error("section entry " + std::to_string(k) + " does not point at its line");
    }
    QSet<qint32> ids;
    ids.reserve(count());
    for (int i = 1; i <= count(); ++i) {
        const LigneDocument& l = line(i);
        if (ids.contains(l.NumBuf))
            throw std::logic_error("NumBuf " + std::to_string(l.NumBuf) + " given twice");
        ids.insert(l.NumBuf);
        if (isContinuation(l.Type) && (i == 1 || !validHead(l.Type, line(i - 1).Type)))
            throw std::logic_error("continuation line " + std::to_string(i) + " does not follow its head");
    }
}

} // namespace body
