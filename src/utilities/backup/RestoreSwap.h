#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The common end of every restore: the company closed, its folder taken for
// this workstation alone, a working copy filled beside it, its database
// checked, then swapped in.
namespace backup {

// The restore was refused and the user told why; nothing was changed.
inline constexpr int kRestaurationRefusee = -1;

// `remplit` fills the working folder (a copy of `cible`), adds to `ecrits`
// the names of the files it wrote and returns 0 or a result of the archive
// layer. Returns 0 once `cible` holds the restored
// content, that result, or kRestaurationRefusee: another workstation has
// the company open (named in the message), or the restored company
// database is not a whole database.
int restaureDans(const QString& cible, const std::function<int(const QString& travail, QStringList& ecrits)>& remplit);

// Lock files are never backed up nor restored: a stale one would stand for
// a workstation that is gone.
bool estFichierVerrou(const QString& nom);

} // namespace backup
