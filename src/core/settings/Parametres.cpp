/*
 * Reads and writes text entries in the shared and the company settings files, whose paths are kept
 * here and must be set first. Reads go through lit, writes and erasures through writeEntry, an
 * erasure being a write without a value. The outcome of a write ends in reportWrite, which
 * remembers by file what the user has already been told.
 */
#include "core/settings/Parametres.h"
#include "core/settings/SharedKeyChoice.h"

#include "core/errors/WriteFailure.h"
#include "platform/profile/ChosenKey.h"
#include "platform/profile/Profile.h"
#include "platform/runtime/Conversions.h"

#include <QSet>
#include <QStringList>

namespace {

// The platform copies at most 499 characters into the 500-character buffer.
constexpr int kBufferSize = 500;

struct ProfilePaths {
    QString shared;
    QString dossier;
};

ProfilePaths& profilePaths()
{
    static ProfilePaths c;
    return c;
}

QString lit(const QString& fichier, const QString& section, const QString& cle)
{
    if (fichier.isEmpty())
        return QString();
    return profile::readString(fichier, section, cle, QString(), kBufferSize);
}

// Files whose last write failed and was reported: a run of failures shows
// one message, the next success starts afresh.
QSet<QString>& reportedFailures()
{
    static QSet<QString> files;
    return files;
}

// Two full-disk failures in a row on one file give one message; a success then clears the mark,
// and a later failure is told again.
void reportWrite(const QString& fichier, bool written, files::WriteError error)
{
    if (written) {
        reportedFailures().remove(fichier);
        return;
    }
    // A refused write (read-only file) stays silent, as the platform's is.
    if (error == files::WriteError::Refused || reportedFailures().contains(fichier))
        return;
    // Marked before the message is shown, so that another failed write to the file while it is up
    // does not open a second one.
    reportedFailures().insert(fichier);
    AfficheEchecEcriture(fichier, error);
}

// No value (nullopt) asks for the entry to be removed, which is not the same as writing an empty
// text.
void writeEntry(const QString& fichier, const QString& section, const QString& cle, const std::optional<QString>& valeur)
{
    if (fichier.isEmpty())
        return;
    files::WriteError error = files::WriteError::None;
    const bool written = profile::writeString(fichier, section, cle, valeur, &error);
    reportWrite(fichier, written, error);
}

} // namespace

void setSharedSettingsPath(const QString& path)
{
    profilePaths().shared = path;
}

QString sharedSettingsPath()
{
    return profilePaths().shared;
}

void setCompanySettingsPath(const QString& path)
{
    profilePaths().dossier = path;
}

QString companySettingsPath()
{
    return profilePaths().dossier;
}

QString LitParametre(const QString& section, const QString& cle)
{
    return lit(profilePaths().shared, section, cle);
}

void EcritParametre(const QString& section, const QString& cle, const QVariant& valeur)
{
    writeEntry(profilePaths().shared, section, cle, runtime::CStr(valeur));
}

QString LitParametreDossier(const QString& section, const QString& cle)
{
    return lit(profilePaths().dossier, section, cle);
}

void EcritParametreDossier(const QString& section, const QString& cle, const QVariant& valeur)
{
    writeEntry(profilePaths().dossier, section, cle, runtime::CStr(valeur));
}

QString writeChosenSharedKey(const QString& section, const QVariant& valeur,
                             const std::function<QString(const std::function<QString(const QString&)>&)>& choisit)
{
    const QString fichier = profilePaths().shared;
    if (fichier.isEmpty())
        return QString();
    files::WriteError error = files::WriteError::None;
    // The inner `lit` is the reader handed over by writeChosenKey and hides the function of that
    // name above. `choisit` must read through it to see the section as held under the lock.
    const QString cle = profile::writeChosenKey(
        fichier, section, runtime::CStr(valeur),
        [&](const std::function<QString(const QString&)>& lit) {
            // Values as LitParametre gives them.
            return choisit([&](const QString& k) { return lit(k).left(kBufferSize - 1); });
        },
        &error);
    // An empty key without an error means that `choisit` picked none. It counts as a success: no
    // message, and the file's failure mark is cleared.
    reportWrite(fichier, !cle.isEmpty() || error == files::WriteError::None, error);
    return cle;
}

void EffaceParametre(const QString& section, const QString& cle)
{
    writeEntry(profilePaths().shared, section, cle, std::nullopt);
}

void EffaceParametreDossier(const QString& section, const QString& cle)
{
    writeEntry(profilePaths().dossier, section, cle, std::nullopt);
}

// Takes the file directly, whatever the two stored paths are.
void EffaceParametreFichier(const QString& fichier, const QVariant& section, const QVariant& cle)
{
    writeEntry(fichier, runtime::CStr(section), runtime::CStr(cle), std::nullopt);
}

bool settingIsTrue(const QString& valeur)
{
    static const QStringList oui = {QStringLiteral("OUI"), QStringLiteral("O"), QStringLiteral("VRAI"),
                                    QStringLiteral("V"), QStringLiteral("1"), QStringLiteral("-1")};
    // " oui " becomes "OUI" and is true; an empty text is false, so a missing setting reads as no.
    return oui.contains(valeur.trimmed().toUpper());
}
