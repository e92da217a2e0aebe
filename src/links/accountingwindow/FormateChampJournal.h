#pragma once

class QLabel;

namespace ctl {
class StdSais;
}

// Sets a journal code field and places its name label beside it, for an
// active link or not.
void FormateChampJournal(ctl::StdSais* champ, QLabel* libelle, bool lienActif);
