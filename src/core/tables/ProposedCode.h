#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

#include <functional>

// A new record left under the code its window proposed: the code is taken
// when it is saved, from the code the user saw, never from "Dernier code",
// which another workstation may not have written yet.

// Saves the record being added to `rs` under `proposed`, or, when another
// workstation took it since, under the first free code after it, found and
// written in one step as saveUnderNextCode does. Gives the code saved, or
// an empty text, always reported unless `report` is false. `claim` and
// `withCode` as for saveUnderNextCode.
QVariant saveUnderProposedCode(dao::Recordset* rs, const QString& field, int width, const QString& proposed,
                               bool report = true, const std::function<bool(const QVariant&)>& claim = {},
                               const std::function<void(const QVariant&)>& withCode = {});

// `proposed` when it is free in the table and `claim` (when given) grants
// it, else the first such code after it; inside a transaction that holds
// the write lock, it stays free until the commit. Empty when none is left
// within `width` characters (reported unless `report` is false).
QVariant firstFreeCodeFrom(dao::Recordset* rs, const QString& field, int width, const QString& proposed,
                           const std::function<bool(const QVariant&)>& claim = {}, bool report = true);

// Tells the user that the record was saved under `attribue` since another
// workstation took `propose`, the code shown; nothing when they are the same.
void SignaleCodeAttribue(const QString& propose, const QString& attribue, const QString& titre);
