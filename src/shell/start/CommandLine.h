#pragma once

#include <QString>
#include <QStringList>

#include "core/startup/CommandLine.h"

// Set by `Main`: "/DEBUG" anywhere on the line.
bool developerFlag();
void setDeveloperFlag(bool actif);
// The accounting link flag, set to true before anything else runs.
bool accountingLinkFlag();
void setAccountingLinkFlag(bool actif);
