/*
 * Moves a layout between the database and the DesignerState being edited. loadType comes first,
 * since newLayout and openLayout take the type, default script and script rights it puts in the
 * state. Neither of them refreshes the analysis or the data panel's entries: analyseData does,
 * from the script then in the state. Saving works on a copy, and undo puts back a single snapshot.
 */
#include "printing/designer/DesignerState.h"

#include "core/messages/AfficheMessage.h"
#include "printing/designer/ItemTexts.h"
#include "printing/designer/ScriptBlocks.h"
#include "printing/layoutchoice/LayoutLines.h"
#include "printing/layouts/LayoutStore.h"

namespace printing::designer {

QString designerTitle(const QString& base, const QString& name)
{
    // "Paramétrage : Old" with the name "New" gives "Paramétrage : New", so repeated calls don't
    // pile names up.
    const QString head = base.section(QLatin1Char(':'), 0, 0).trimmed();
    return head + QStringLiteral(" : ") + (name.isEmpty() ? QStringLiteral("<Sans Nom>") : name);
}

QString typeTitle(const QString& typeLabel) { return QStringLiteral("Paramétrage ") + typeLabel; }

bool isReservedName(const QString& name) { return name.trimmed() == kReservedName; }

bool loadType(DesignerState& state, const QString& headingsPath, const QString& type)
{
    const QString code = type.trimmed().toUpper();
    // Clears everything of the previous type, its layout and undo included, so a type without a
    // record runs on the defaults.
    state = DesignerState{};
    state.layout.type = code;
    state.typeLabel = lookupEditionType(headingsPath, code).label;
    const std::optional<EditionType> record = readEditionType(headingsPath, code);
    if (record) {
        state.maximum = record->limit;
        state.labelsType = record->labels;
        state.scriptEditable = !record->execution;
        state.defaultScript = record->defaultScript;
        state.previewScript = record->previewText;
        state.headings = record->headings;
        state.headingTable = record->table.trimmed();
    }
    // The model type has a fixed script whatever its record says; openLayout puts the same script
    // over the stored one.
    if (code == kModelType) {
        state.defaultScript = QStringLiteral("Imprimer HautPage\r\nImprimer Détail\r\nImprimer BasPage\r\n");
        state.previewScript.clear();
    }
    return record.has_value();
}

void newLayout(DesignerState& state)
{
    Layout fresh;
    fresh.type = state.layout.type;
    fresh.script = state.defaultScript;
    // When the script yields no block names, the layout starts without blocks.
    setFreshBlocks(fresh, scriptBlockNames(fresh.script).value_or(QStringList()), kNewBlockHeight);
    state.layout = fresh;
    state.labels = LabelSettings{};
    state.selection.clear();
    state.undo.reset();
    state.modified = false;
    state.scriptChangedAgainstOrigin = false;
    state.scriptVisible = state.scriptEditable;
    state.open = true;
}

bool openLayout(DesignerState& state, dao::Database* db, int number)
{
    // The state changes only once the row is read, so a missing layout leaves the current one in
    // place.
    std::optional<Layout> stored = readLayout(db, state.layout.type, number);
    if (!stored)
        return false;
    Layout& l = *stored;
    l.type = state.layout.type;
    if (l.type == kModelType)
        l.script = state.defaultScript;
    for (LayoutBlock& b : l.blocks)
        if (b.shortTitle.isEmpty())
            b.shortTitle = blockShortCode(b.name);
    nameHeadingItems(l.items, state.headings);
    stackBlocks(l);
    state.labels = LabelSettings{l.labelWidth, l.labelHeight, l.labelGapAcross, l.labelGapDown, l.labelsAcross};
    state.layout = l;
    state.selection.clear();
    state.undo.reset();
    state.modified = false;
    state.scriptChangedAgainstOrigin = false;
    state.scriptVisible = l.modifiable && state.scriptEditable;
    state.open = true;
    return true;
}

QRect savedPage(const Layout& layout, int canvasWidth)
{
    // Takes the last block of the list as the lowest, so the blocks must be stacked first, as
    // saveLayout does. A last block at top 60 with height 30 gives 90.
    const int bottom = layout.blocks.isEmpty() ? 0 : layout.blocks.last().top + layout.blocks.last().height;
    return QRect(QPoint(0, 0), QPoint(canvasWidth, bottom));
}

int saveLayout(DesignerState& state, dao::Database* db, const QString& name, bool asNew, int canvasWidth)
{
    if (isReservedName(name)) {
        AfficheMessage(QStringLiteral("!#Impossible d'utiliser ce nom..."), QStringLiteral("Erreur"));
        return 0;
    }
    Layout l = state.layout;
    l.name = name.left(50);
    // A new row is asked for with the negated maximum, -99 for a limit of 99; the number really
    // used comes back from the call and replaces it in the state.
    l.number = asNew || l.number == 0 ? -state.maximum : l.number;
    l.labelWidth = state.labels.width;
    l.labelHeight = state.labels.height;
    l.labelGapAcross = state.labels.gapAcross;
    l.labelGapDown = state.labels.gapDown;
    l.labelsAcross = state.labels.across;
    l.labels = state.labelsType;
    stackBlocks(l);
    bool modifiable = asNew ? true : state.scriptVisible;
    // `modifiable` goes in by pointer and is read back afterwards. On 0 the state stays as it was,
    // still marked modified if it was.
    const int number = EnregistreParamEdition(db, l, savedPage(l, canvasWidth), &modifiable);
    if (number == 0)
        return 0;
    state.layout = l;
    state.layout.number = number;
    state.layout.modifiable = modifiable;
    state.modified = false;
    if (asNew)
        state.scriptVisible = state.scriptEditable;
    return number;
}

bool analyseData(DesignerState& state, dao::Database* company)
{
    std::optional<ScriptAnalysis> analysis = analyseScript(state.layout.script, state.headingTable);
    if (!analysis)
        return false;
    state.analysis = *analysis;
    state.data = dataGroups(state.analysis, state.headings, company);
    return true;
}

void takeSnapshot(DesignerState& state)
{
    // A second snapshot replaces the first; label settings and the analysis are not part of it.
    state.undo = UndoSnapshot{state.layout.blocks, state.layout.items, state.selection, state.layout.script};
}

bool restoreSnapshot(DesignerState& state)
{
    if (!state.undo)
        return false;
    state.layout.blocks = state.undo->blocks;
    state.layout.items = state.undo->items;
    state.selection = state.undo->selection;
    state.layout.script = state.undo->script;
    state.undo.reset();
    return true;
}

bool hasRoomForAnother(dao::Database* db, const QString& type, int maximum)
{
    // With a maximum of 99, 98 lines leave room and 99 don't.
    return layoutLines(db, type).size() < maximum;
}

} // namespace printing::designer
