#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>
#include <optional>

// The saved views of the lists (table `SysVues`) and the last place of the
// list window per list type and calling form (`SysPositListes`).
namespace lists {

// Items each followed by a tab; text after the last tab is ignored.
QStringList splitTabList(const QString& texte);
QString joinTabList(const QStringList& items);

// Creates the two tables when missing, and the field `nLigParEnreg` of an
// older `SysVues`; made meanwhile by another workstation, they are taken as
// they are. False, the user told why, when they could not be made.
bool CreeTablesVues(dao::Database* db);

// Set at login: the user may not change list layouts (right 104).
void setLayoutsLocked(bool locked);
bool layoutsLocked();

struct SavedView {
    bool found = false;
    qint32 id = 0;
    QString typeVue;
    QString table;
    QString nom;                 // " " for the standard view
    QString sql;
    bool modifiable = true;
    bool defaut = false;
    QStringList largeurs;
    QStringList titres;
    QStringList formats;
    QStringList couleurs;        // one item per colour rule
    QStringList totalledFlags;
    int colFixe = -1;            // last fixed column, -1 none
    int linesPerRecord = 1;
    QString paramType;
    int paramNum = 0;
};

inline const QString kStandardViewName = QStringLiteral(" ");

// The view of that number; a negative number gives the list type's default
// view, else the first of its views in the order of the "Défaut" index.
SavedView readView(dao::Database* db, const QString& typeVue, qint32 id);
// Adds the standard view of the list type when it has none, once whatever
// the workstations adding it at the same moment; false, the user told why,
// when the views table cannot be used.
bool ensureStandardView(dao::Database* db, const QString& typeVue, const QString& table, const QString& sqlDefaut);

// Writes the layout of a view (and its query when `sqlModifie`). Nothing is
// written while layouts are locked. A failed write is reported and gives
// false.
bool writeView(dao::Database* db, const SavedView& vue, bool sqlModifie);

// Links a view to its print layout: the layout type and, when given, its
// number. A failed write is reported and gives false.
bool writeViewParameter(dao::Database* db, qint32 id, const QString& paramType, std::optional<int> paramNum);

// Reports a failed write of a view by its engine error number.
void VerifieVueModifiable(int erreur, const QString& description = QString());

struct ListPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The key of a calling form: its name, the character 0 and the
// workstation's identity; the name alone under the developer switch.
QString parentKey(const QString& nomParent, const QString& identifiantPoste, bool debug);
std::optional<ListPlace> readListPlace(dao::Database* db, const QString& typeVue, const QString& nomParent,
                                        const QString& identifiantPoste, bool debug);
bool writeListPlace(dao::Database* db, const QString& typeVue, const QString& nomParent,
                     const QString& identifiantPoste, bool debug, const ListPlace& place);

} // namespace lists
