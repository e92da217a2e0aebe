#pragma once

#include "estimate_tools/diskarchive/PieceHeader.h"

#include <QList>
#include <QString>

#include <functional>

// Carries one file over a set of diskettes (on this system, removable media or
// folders standing for drive letters) and gathers it back. One archive is set
// up at a time, for the whole of a transfer.
namespace diskarchive {

void InitialiseArchiveDisquettes(bool listeRestauration, bool demiTaille,
                                 const QString& nomFichier = QStringLiteral("DBARCHI.MDB"),
                                 const QString& dossier = QStringLiteral("\\Archivge"), bool progression = true);

// Diskettes the file needs, by the writer's own rule on blank media. The
// file is looked for in the given folder, else as the archive's file name
// stands.
int NombreDisquettes(const QString& dossierSource = QString());

// True when the whole file went onto the set; false on cancel or error (the
// message already shown, the unfinished piece deleted).
bool SauveSurDisquettes(const QString& dossierSource, const QString& lecteur);

// True when the file was rebuilt in the destination folder, carrying the date
// and time of its header; on cancel or error nothing half-written is left.
bool RestaureDisquettes(const QString& lecteur, const QString& dossierDestination);

void LibereArchiveDisquettes();

// The headers read back by the last restore (at most 20), when the archive
// was set up with its restore list.
QList<PieceHeader> EntetesRestaures();

// Called after each block is written and before it is read back; lets a test
// spoil a diskette.
using BlockHook = std::function<void(const QString& fichier, qint64 position, qint64 longueur)>;
void setBlockWrittenHook(BlockHook hook);

} // namespace diskarchive
