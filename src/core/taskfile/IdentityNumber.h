#pragma once

#include <QString>

// The identity's key in section "Réseau" of the shared settings, given the
// first free one when it has none, read and written under the file's lock
// so that workstations starting together never share one. Empty when all
// are taken.
QString numberIdentity(const QString& identifiant);
