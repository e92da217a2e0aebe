#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The items a global modification runs over.
struct GlobalUpdateScope {
    enum Genre { Code = 0, Tous = 1, Selection = 2 };
    Genre genre = Tous;
    QString code;
    QVariantList cles;  // the selection's identifiers in list order
};

// Puts the table (index "Code") on the items of the scope; each move is
// false when there is no item to go to.
class GlobalUpdateWalk {
public:
    GlobalUpdateWalk(dao::Recordset* rs, GlobalUpdateScope portee);

    bool premier();
    bool suivant();
    bool precedent();
    int total() const;

private:
    bool cherche(qsizetype i);

    dao::Recordset* rs_;
    GlobalUpdateScope portee_;
    qsizetype position_ = 0;
};

// The scope the code field and `LabelCode` give: a code, else all items
// when no selection is shown, else the selection.
GlobalUpdateScope::Genre genrePortee(const QString& code, const QString& libelleCode);
