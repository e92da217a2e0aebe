#pragma once

#include <QString>
#include <QStringList>

// What a backup archives: the company folder as it stood at one moment,
// taken while other workstations keep working, and checked as a restore
// will check it.
namespace backup {

// Fills the empty folder `vers` with the company folder `societe`: each
// database (".mdb") a snapshot holding every transaction committed before
// it was taken and none in part, the other files copied, journal and lock
// files left out (the snapshots hold what the journals held). Returns the
// text of the failure ("!#...", without the end of the message), empty
// when every file is there.
QString takeSnapshot(const QString& societe, const QString& vers);

// The databases of `dossier` among `noms`, the company database always.
QStringList basesParmi(const QStringList& noms);

// The first of `bases` in `dossier` that is missing or does not open whole
// as an opening of the company checks it; empty when all do. The files are
// opened where they lie: `dossier` must be a working folder.
QString baseInvalide(const QString& dossier, const QStringList& bases);

} // namespace backup
