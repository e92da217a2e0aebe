/*
 * Holds the print dialog's choices apart from its window. InitListe loads the lines and the
 * default, selectLine and setDefaultTicked follow the user, and validate turns the selection into
 * the public answers. A view in RcsVue takes over both reading and writing of the default, so it
 * must be set before InitListe.
 */
#include "printing/layoutchoice/PrintDialogState.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "printing/layoutchoice/ViewRecord.h"
#include "printing/layouts/LayoutStore.h"

#include <cmath>

namespace printing {

namespace {

QString stationSection() { return QStringLiteral("Poste : ") + currentStationNumber(); }
QString defaultKey(const QString& type) { return QStringLiteral("ParamDéfaut_") + type; }

} // namespace

int defaultLayout(dao::Database* db, const QString& type, const ViewRecord* view)
{
    return view ? view->ParamNum() : LitParamDefaut(db, type);
}

void PrintDialogState::load() { validated_ = false; }

// Only the view is let go; the answers stay readable.
void PrintDialogState::unload() { RcsVue = nullptr; }

void PrintDialogState::InitListe(dao::Database* db, const QString& type, int numParam)
{
    db_ = db;
    type_ = type;
    // Must come before the selection, because selectLine compares the line's number with default_
    // to set the tick.
    default_ = defaultLayout(db, type, RcsVue);
    if (numParam <= 0)
        numParam = default_;
    lines_ = layoutLines(db, type);
    // When no line has the number asked for, nothing stays selected and validate falls back to the
    // first line.
    selected_ = -1;
    ticked_ = false;
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].number == numParam)
            selectLine(i);
}

void PrintDialogState::selectLine(int line)
{
    if (line < 0 || line >= lines_.size())
        return;
    selected_ = line;
    ticked_ = lines_[line].number == default_;
}

void PrintDialogState::setDefaultTicked(bool ticked)
{
    if (selected_ < 0)
        return;
    ticked_ = ticked;
    writeDefault(ticked ? lines_[selected_].number : 0);
}

void PrintDialogState::writeDefault(int number)
{
    // A view receives 0 as well, which clears its layout; without a view, 0 erases the station's
    // stored key.
    if (RcsVue)
        RcsVue->setParamNum(number);
    else if (number > 0)
        EcritParametreDossier(stationSection(), defaultKey(type_), number);
    else
        EffaceParametreDossier(stationSection(), defaultKey(type_));
    // Forgotten, the default falls back to what the type offers.
    default_ = number > 0 ? number : defaultLayout(db_, type_, RcsVue);
}

void PrintDialogState::validate(const std::optional<QString>& output, const std::optional<double>& copies)
{
    // Without an output the previous Mode stays; an empty one gives a null character.
    if (output)
        Mode = output->isEmpty() ? QChar() : output->at(0).toUpper();
    // Rounds down: 2.7 gives 2 copies.
    Exemplaires = copies ? static_cast<int>(std::floor(*copies)) : 1;
    const int line = selected_ >= 0 ? selected_ : 0;
    // With no lines at all, Numero keeps its earlier value.
    if (line < lines_.size())
        Numero = lines_[line].number;
    validated_ = true;
}

PrintDialogState& printDialogState()
{
    static PrintDialogState state;
    return state;
}

} // namespace printing
