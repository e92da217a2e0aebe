#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lists {

// What the views dialog hands to the query editor, and what comes back.
// Until the editor window is installed, nothing answers and the dialog says
// the function is not available.
struct QueryEditorAnswer {
    bool validated = false;
    QString nom;            // the editor's name box
    QString sql;
    bool modeSql = false;   // the query was typed as text
    // For each column shown, its 1-based place in the query as loaded; 0
    // for a column added during the edit.
    QList<int> shownColumns;
};

struct QueryEditorRequest {
    using Answer = QueryEditorAnswer;
    dao::Database* db = nullptr;
    QString table;
    QStringList champsId;
    QString nomSql;
    QString sql;
    bool modeVue = true;
};

} // namespace lists
