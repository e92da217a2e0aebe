#pragma once

#include "platform/ctl/Forward.h"

class QLabel;

// Sets a journal code field and places its name label beside it, for an
// active link or not.
void FormateChampJournal(ctl::StdSais* champ, QLabel* libelle, bool lienActif);
