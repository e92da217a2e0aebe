// Inserting, deleting and sorting the lines of a grid held in memory.
#include "grid/model/Scroll.h"

#include "core/format/Dates.h"
#include "core/format/Nombres.h"
#include "core/messages/StatusPanel.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "grid/model/GridHost.h"
#include "platform/runtime/Conversions.h"

#include <QDate>

namespace grid {

bool Scroll::Insere()
{
    if (!dansScroll_)
        GotFocus();
    cause_ = move::Insertion;
    const bool quiet = ignoreScrollBar_;
    ignoreScrollBar_ = true;
    const bool done = Deplacement(move::Insertion);
    ignoreScrollBar_ = quiet;
    return done;
}

bool Scroll::Supprime()
{
    if (!dansScroll_)
        GotFocus();
    cause_ = move::Suppression;
    const bool quiet = ignoreScrollBar_;
    ignoreScrollBar_ = true;
    const bool done = Deplacement(move::Suppression);
    ignoreScrollBar_ = quiet;
    return done;
}

void Scroll::insertLine()
{
    ++curMaxLigne_;
    if (enMemoire())
        memory_.insertLine(curLig_);
    else
        records_.clearCache();
    redrawLines();
}

void Scroll::deleteLine()
{
    ++deleting_;
    --curMaxLigne_;
    if (curMaxLigne_ <= 0) {
        curMaxLigne_ = 1;
        records_.holdsLines = false;
    }
    if (enMemoire())
        memory_.removeLine(curLig_);
    curLig_ = std::min(curLig_, curMaxLigne_);
    redrawLines();
    --deleting_;
}

namespace {

// The key a line is sorted on, by the column's entry type.
QVariant sortKey(const QVariant& v, int typeSaisie)
{
    switch (typeSaisie) {
    case 0: return runtime::CStr(v);
    case 1: return ConvertitNombre(v);
    case 2: {
        const QVariant d = ValideDate(v);
        return d.isNull() ? QVariant(qint64(0)) : QVariant(d.toDate().toJulianDay());
    }
    default: return v;
    }
}

int compareKeys(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().localeAwareCompare(b.toString());
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

void Scroll::TriScroll(int colTri, int ordre)
{
    const int position = colTri > 0 ? colTri : numColSurvol_;
    const Colonne* c = colonne(position);
    if (curMaxLigne_ <= 1 || !c || !records_.holdsLines)
        return;
    messages::StatusPanel* panel = messages::statusPanel();
    const QString status = panel ? panel->caption() : QString();
    windowhooks::busyPointer(true);
    if (panel)
        panel->setCaption(QStringLiteral("Tri en cours ..."));
    const bool descending = ordre == 1;

    if (surRecordset()) {
        callOptional([&](GridHost& h) { h.TriScroll(nomScroll_, c->Identifiant(), c->Champ(), !descending); });
    } else {
        // Each line, from the last, goes before the first listed line whose
        // key is at least its own (at most, descending); lines with nothing
        // shown go to the end. Equal keys keep their order.
        QList<int> order;
        int filled = 0;
        for (int line = curMaxLigne_; line >= 1; --line) {
            bool blank = true;
            for (int i = 1; i <= NbCol() && blank; ++i)
                if (colonne(i)->Largeur() != 0 && !EstVide(memory_.value(line, colonne(i)->Corres())))
                    blank = false;
            if (blank) {
                order.append(line);
                continue;
            }
            const QVariant key = sortKey(memory_.value(line, c->Corres()), c->TypeSaisie());
            int at = 0;
            while (at < filled) {
                const int cmp = compareKeys(sortKey(memory_.value(order[at], c->Corres()), c->TypeSaisie()), key);
                if (descending ? cmp <= 0 : cmp >= 0)
                    break;
                ++at;
            }
            order.insert(at, line);
            ++filled;
        }
        memory_.reorder(order);
        redrawLines();
    }
    callOptional([&](GridHost& h) { h.AvertirTriScroll(nomScroll_, c->Identifiant()); });
    windowhooks::busyPointer(false);
    if (panel)
        panel->setCaption(status);
}

} // namespace grid
