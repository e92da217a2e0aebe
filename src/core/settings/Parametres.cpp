#include "core/settings/Parametres.h"

#include "core/errors/WriteFailure.h"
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

void writeEntry(const QString& fichier, const QString& section, const QString& cle, const std::optional<QString>& valeur)
{
    if (fichier.isEmpty())
        return;
    files::WriteError error = files::WriteError::None;
    if (profile::writeString(fichier, section, cle, valeur, &error)) {
        reportedFailures().remove(fichier);
        return;
    }
    // A refused write (read-only file) stays silent, as the platform's is.
    if (error == files::WriteError::Refused || reportedFailures().contains(fichier))
        return;
    reportedFailures().insert(fichier);
    AfficheEchecEcriture(fichier, error);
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

void EffaceParametre(const QString& section, const QString& cle)
{
    writeEntry(profilePaths().shared, section, cle, std::nullopt);
}

void EffaceParametreDossier(const QString& section, const QString& cle)
{
    writeEntry(profilePaths().dossier, section, cle, std::nullopt);
}

void EffaceParametreFichier(const QString& fichier, const QVariant& section, const QVariant& cle)
{
    writeEntry(fichier, runtime::CStr(section), runtime::CStr(cle), std::nullopt);
}

bool settingIsTrue(const QString& valeur)
{
    static const QStringList oui = {QStringLiteral("OUI"), QStringLiteral("O"), QStringLiteral("VRAI"),
                                    QStringLiteral("V"), QStringLiteral("1"), QStringLiteral("-1")};
    return oui.contains(valeur.trimmed().toUpper());
}
