#pragma once

#include <QString>
#include <QStringList>

// Choosing this workstation's identifier among those of section "Réseau"
// (keys "00" to "60"). Refusals are told to the user here.
namespace security {

// The identifiers that have a key, in key order.
QStringList knownStations();

// The refusal of a new identifier against the listed ones; empty when it
// may be added.
QString newStationRefusal(const QStringList& listed, const QString& identifier);

// Validates the identifier at `selected` of the list: registers it, numbers
// the other listed identifiers and writes it to the workstation file. False
// when refused.
bool chooseStation(const QStringList& listed, int selected);

// Frees the identifier's key; false (the user told) while it is at work.
bool removeStation(const QString& identifier);

} // namespace security
