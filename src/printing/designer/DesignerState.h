#pragma once

#include "platform/dao/Forward.h"
#include "printing/designer/DataEntries.h"
#include "printing/designer/ScriptAnalysis.h"
#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/Layout.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// What the layout designer edits: one layout of one edition type, with what
// the type's record of the headings file says about it.
namespace printing::designer {

inline constexpr int kItemSlots = 701;
inline constexpr int kNewBlockHeight = 30;      // blocks of a new layout
inline constexpr int kInsertedBlockHeight = 20; // a block the script adds
inline constexpr double kTwipsPerMillimetre = 56.7;

// The two words in double quotes, the quotes part of it.
inline const QString kReservedName = QStringLiteral("\"Nouveau Paramétrage\"");
inline const QString kModelType = QStringLiteral("SYS_MODELE");

// In canvas units, as the engine lays label sheets out: 100 mm by 50 mm,
// one across.
struct LabelSettings {
    int width = 378;
    int height = 189;
    int gapAcross = 0;
    int gapDown = 0;
    int across = 1;
};

// What "&Annuler" gives back: one level.
struct UndoSnapshot {
    QList<LayoutBlock> blocks;
    QList<LayoutItem> items;
    QList<int> selection;
    QString script;
};

struct DesignerState {
    Layout layout;                  // type, number (0 new), name, script, blocks, items
    QString typeLabel;
    QString defaultScript;
    QString previewScript;
    int maximum = 99;
    bool labelsType = false;
    bool scriptEditable = true;
    bool scriptVisible = true;      // the script button: editing allowed and the row modifiable
    bool modified = false;
    bool scriptChangedAgainstOrigin = false;
    bool open = false;              // a layout (new or stored) is being edited
    QList<Heading> headings;
    QString headingTable;           // the type's current list when the designer analyses a script
    ScriptAnalysis analysis;        // of the script: its lists and the blocks each prints with
    QList<DataGroup> data;          // the data panel's entries
    LabelSettings labels;
    QList<int> selection;           // item numbers
    std::optional<UndoSnapshot> undo;
};

// "Paramétrage : name"; the base before its first ":" is kept.
QString designerTitle(const QString& base, const QString& name);
QString typeTitle(const QString& typeLabel);

bool isReservedName(const QString& name);

// Takes the type's record of the headings file; false when it is missing
// (the state keeps the type with the defaults).
bool loadType(DesignerState& state, const QString& headingsPath, const QString& type);

// The type's default script, blocks from it 30 units each, no item.
void newLayout(DesignerState& state);

// The stored layout (type, number); false when there is none.
bool openLayout(DesignerState& state, dao::Database* db, int number);

// The page rectangle the layout is saved with: the canvas width, down to
// the lower edge of its last block.
QRect savedPage(const Layout& layout, int canvasWidth);

// Writes the layout under `name`: a save as takes the first free number up
// to the type's maximum and a modifiable row. The reserved name is refused
// (told). Returns the number used, 0 when nothing was saved.
int saveLayout(DesignerState& state, dao::Database* db, const QString& name, bool asNew, int canvasWidth);

// The script run silently: the lists it opens and the data panel's
// entries. False when it cannot be analysed (told); the entries stay.
bool analyseData(DesignerState& state, dao::Database* company);

// Keeps blocks, items, selection and script for "&Annuler".
void takeSnapshot(DesignerState& state);
// Gives back the blocks, items, selection and script of the snapshot,
// which is then used up; false when there is none.
bool restoreSnapshot(DesignerState& state);

// Whether the type still has room for another layout.
bool hasRoomForAnother(dao::Database* db, const QString& type, int maximum);

} // namespace printing::designer
