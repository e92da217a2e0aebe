#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>
#include <QVector>

// A replacement the user agreed to covers the record as its question found
// it (`asked`, its values then), never what another workstation wrote in its
// place while the question was open. `now` is the record sought again once
// answered, empty when it is gone (a new record then takes nothing from
// anyone). False, after the optimistic-edit message, when it changed.
bool RemplacementToujoursValable(const QVector<QVariant>& asked, const QVector<QVariant>& now);

// The stored values of the record of `code` in `table`, sought on its index
// "Code"; empty when there is none.
QVector<QVariant> ValeursEnregistrees(dao::Database& base, const QString& table, const QString& code);
