#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

// Record helpers of the fax windows.

// True when the recordset holds no row; with a title the user is told the
// table is empty.
bool TableFaxVide(dao::Recordset& rs, const QString& titre = QString());

// The code that follows `code` (the last row's when none is given): the
// trailing digits counted up keeping their width. An empty table gives
// "0...01" of `longueur` characters (1 for a number field); a code without
// trailing digits, or whose digits would need one more, gives "" (the
// latter with a message). A number field that would pass `longueur` digits
// gives 0.
QVariant PremierCodeLibre(dao::Recordset& rs, const QString& champ, int longueur, const QVariant& code = QVariant());

// The text before the first `separateur`, cut with it from `texte`; without
// one, the whole text, which is emptied.
QString ExtraitChamp(QString& texte, const QString& separateur);
