/*
 * Shows the user a message for a failed file write, chosen by the kind of failure and naming the
 * file without its folder.
 */
#include "core/errors/WriteFailure.h"

#include "core/messages/AfficheMessage.h"

#include <QFileInfo>

void AfficheEchecEcriture(const QString& path, files::WriteError error)
{
    const QString name = QFileInfo(path).fileName();
    QString text;
    // The messages promise that the former content is kept, so this suits only writes that leave
    // the old file whole on failure. A value without a case here would still show a message, with
    // an empty text.
    switch (error) {
    case files::WriteError::DiskFull:
        text = QStringLiteral("!#Le disque est plein : le fichier ") + name
            + QStringLiteral(" n'a pas pu être enregistré.@@Il garde son contenu précédent."
                             "@Libérez de la place sur le disque, puis recommencez.");
        break;
    case files::WriteError::Io:
        text = QStringLiteral("!#Erreur de lecture ou d'écriture sur le disque : le fichier ") + name
            + QStringLiteral(" n'a pas pu être enregistré.@@Il garde son contenu précédent."
                             "@Vérifiez le disque ou la connexion au réseau, puis recommencez.");
        break;
    case files::WriteError::None:
    case files::WriteError::Refused:
        return;
    }
    AfficheMessage(text, QStringLiteral("Enregistrement impossible"));
}
