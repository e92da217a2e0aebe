#pragma once

#include <QChar>
#include <QString>

// A text as a literal of the SQL dialect: between double quotes, or the
// delimiter given, that delimiter doubled inside, so that no value can end
// the literal early.
QString sqlText(const QString& texte, QChar delimiter = QLatin1Char('"'));

// "[Table ref].Field": each part trimmed and bracketed when it holds a
// blank or "°" and no "["; the field alone when there is no table.
QString EncadreNomChamp(const QString& table, const QString& champ);
