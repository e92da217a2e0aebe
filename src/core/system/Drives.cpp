/*
 * Copies the drives of the shared settings into the file layer, and asks that layer for the
 * letters of one type.
 */
#include "core/system/Drives.h"

#include "core/settings/Parametres.h"
#include "platform/files/Paths.h"

void ChargeLecteurs()
{
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString value = LitParametre(QStringLiteral("Lecteurs"), QString(QLatin1Char(c)));
        const int sep = value.indexOf(QLatin1Char(';'));
        // A letter without ";" or with a type that is no number is skipped.
        if (sep < 0)
            continue;
        bool ok = false;
        const int type = value.left(sep).trimmed().toInt(&ok);
        if (ok)
            files::setDriveFolder(QLatin1Char(c), value.mid(sep + 1).trimmed(), type);
    }
}

QString ListeLecteurs(int typeLecteur)
{
    return files::driveLetters(typeLecteur);
}
