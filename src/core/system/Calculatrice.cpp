/*
 * Starts a calculator by trying names in order, the one of the settings first, until one is both
 * found on the machine and accepted by the starter. Reading the settings also writes the missing
 * keys, so the first run leaves a section the user can edit. The message appears only when the
 * whole list has failed.
 */
#include "core/system/Calculatrice.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/system/ProgramStarter.h"
#include "platform/files/Paths.h"

namespace {

const QString kSection = QStringLiteral("Calculatrice");

QString settingOrDefault(const QString& key, const QString& fallback)
{
    QString value = LitParametre(kSection, key).trimmed();
    // A value made of blanks counts as missing and is overwritten too.
    if (value.isEmpty()) {
        value = fallback;
        EcritParametre(kSection, key, value); // the default is kept for the user to change
    }
    return value;
}

// A program name as typed, or its name without ".exe", looked up in PATH.
QString findProgram(const QString& name)
{
    // A separator makes the name a path: it must be executable as it stands, with no second try
    // without ".exe".
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        const QString native = files::nativePath(name);
        return QStandardPaths::findExecutable(native).isEmpty() && !QFileInfo(native).isExecutable() ? QString()
                                                                                                        : native;
    }
    QString found = QStandardPaths::findExecutable(name);
    // The default "Calc.exe" is tried as written, then as "calc", since names are case-sensitive
    // here.
    if (found.isEmpty() && name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        found = QStandardPaths::findExecutable(name.chopped(4).toLower());
    return found;
}

} // namespace

namespace systemhelpers {
QStringList knownCalculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}
} // namespace systemhelpers

bool LanceCalculatrice()
{
    const QString name = settingOrDefault(QStringLiteral("Nom"), QStringLiteral("Calc.exe"));
    // Called for its write: a missing title is stored beside the name.
    settingOrDefault(QStringLiteral("Titre"), QStringLiteral("Calculatrice"));
    QStringList candidates{name};
    candidates << systemhelpers::knownCalculators();
    for (const QString& candidate : candidates) {
        const QString program = findProgram(candidate);
        // A program that is found but does not start is passed over for the next candidate.
        if (!program.isEmpty() && systemhelpers::startProgram({program, {}, false}))
            return true;
    }
    AfficheMessage(QStringLiteral("!#Aucune calculatrice n'a été trouvée sur ce poste.@@")
                       + QStringLiteral("Installez une calculatrice de bureau (")
                       + systemhelpers::knownCalculators().mid(0, 3).join(QStringLiteral(", "))
                       + QStringLiteral("...)@ou indiquez son programme dans Pradel.ini,@section [Calculatrice], clé Nom."),
                   QStringLiteral("Calculatrice"));
    return false;
}
