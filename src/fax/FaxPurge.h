#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

// The purge of the send journal: "ANNUL" removes the cancelled sendings,
// any other kind the lines sent before `today` minus `days`.
QString purgeStatement(const QString& kind, int days, const QDate& today);
void purgeJournal(dao::Database& db, const QString& kind, int days, const QDate& today);
