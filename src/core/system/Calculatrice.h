#pragma once

#include <QString>
#include <QStringList>

// Starts the calculator named by "Nom" of section "Calculatrice" of the
// shared settings, else the first desktop calculator found; the message when
// there is none. True when one was started.
bool LanceCalculatrice();

namespace systemhelpers {
// Desktop calculators tried after the one of the settings.
QStringList knownCalculators();
}
