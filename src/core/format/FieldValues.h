#pragma once

#include <QString>
#include <QVariant>

// The default display format of a field type, and a value shown through a
// format: empty gives the value's text, "'codes:label;..." a translation,
// "{OUI/NON}", "{VRAI/FAUX}", "{COCHE}" their translations, anything else
// a display picture.
QString FormatParDefautChamp(int type);
QString FormateValeurEdition(const QVariant& valeur, const QString& format);
