/*
 * Turns away a path that belongs to the database engine by throwing RuntimeError 75 with a message
 * for the user. The stricter check runs the journal check first, so a journal gets its own
 * message.
 */
#include "exchange/import/EngineFiles.h"

#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

void refuseJournalFile(const QString& chemin)
{
    if (dao::IsJournalFile(QFileInfo(chemin).fileName()))
        throw runtime::RuntimeError(75, QStringLiteral("!#Ce fichier est le journal d'une base de données :@il ne "
                                                       "peut pas être importé."));
}

// Returning normally means that the path is neither a journal nor a database.
void refuseEngineFile(const QString& chemin)
{
    refuseJournalFile(chemin);
    if (dao::IsDatabaseFile(chemin))
        throw runtime::RuntimeError(75, QStringLiteral("!#Ce fichier est une base de données :@il ne peut être "
                                                       "importé que comme une table Access."));
}
