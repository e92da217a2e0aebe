#include "core/settings/Parametres.h"

#include "platform/profile/Profile.h"
#include "platform/runtime/Conversions.h"

#include <QStringList>

namespace {

// The platform copies at most 499 characters into the 500-character buffer.
constexpr int kTailleTampon = 500;

struct Chemins {
    QString partage;
    QString dossier;
};

Chemins& chemins()
{
    static Chemins c;
    return c;
}

QString lit(const QString& fichier, const QString& section, const QString& cle)
{
    if (fichier.isEmpty())
        return QString();
    return profile::readString(fichier, section, cle, QString(), kTailleTampon);
}

void ecrit(const QString& fichier, const QString& section, const QString& cle, const std::optional<QString>& valeur)
{
    if (!fichier.isEmpty())
        profile::writeString(fichier, section, cle, valeur);
}

} // namespace

void setSharedSettingsPath(const QString& path)
{
    chemins().partage = path;
}

QString sharedSettingsPath()
{
    return chemins().partage;
}

void setCompanySettingsPath(const QString& path)
{
    chemins().dossier = path;
}

QString companySettingsPath()
{
    return chemins().dossier;
}

QString LitParametre(const QString& section, const QString& cle)
{
    return lit(chemins().partage, section, cle);
}

void EcritParametre(const QString& section, const QString& cle, const QVariant& valeur)
{
    ecrit(chemins().partage, section, cle, runtime::CStr(valeur));
}

QString LitParametreDossier(const QString& section, const QString& cle)
{
    return lit(chemins().dossier, section, cle);
}

void EcritParametreDossier(const QString& section, const QString& cle, const QVariant& valeur)
{
    ecrit(chemins().dossier, section, cle, runtime::CStr(valeur));
}

void EffaceParametre(const QString& section, const QString& cle)
{
    ecrit(chemins().partage, section, cle, std::nullopt);
}

void EffaceParametreDossier(const QString& section, const QString& cle)
{
    ecrit(chemins().dossier, section, cle, std::nullopt);
}

void EffaceParametreFichier(const QString& fichier, const QVariant& section, const QVariant& cle)
{
    ecrit(fichier, runtime::CStr(section), runtime::CStr(cle), std::nullopt);
}

bool settingIsTrue(const QString& valeur)
{
    static const QStringList oui = {QStringLiteral("OUI"), QStringLiteral("O"), QStringLiteral("VRAI"),
                                    QStringLiteral("V"), QStringLiteral("1"), QStringLiteral("-1")};
    return oui.contains(valeur.trimmed().toUpper());
}
