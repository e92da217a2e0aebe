#include "company/vat/ComptesTva.h"

#include "company/settings/ParametresSociete.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

namespace {

QString readText(dao::Recordset* rs, const QString& field)
{
    return LitValeurChamp(rs, field).toString().trimmed();
}

QString typeField(const QString& type, bool achat)
{
    if (type == QLatin1String("F"))
        return achat ? QStringLiteral("CompteAchatF") : QStringLiteral("CompteVenteF");
    if (type == QLatin1String("M"))
        return QStringLiteral("CompteMO");
    if (type == QLatin1String("A"))
        return QStringLiteral("CompteMat");
    return QString();
}

QString companyDefault(const QString& type, bool achat)
{
    const CompanyParameters& p = companyParameters();
    if (type == QLatin1String("F"))
        return achat ? p.CompteAchatF : p.CompteF;
    if (type == QLatin1String("M"))
        return p.CompteMO;
    if (type == QLatin1String("A"))
        return p.CompteMat;
    return QString();
}

QString articleAccount(dao::Recordset* articles, const QString& code, quint8 codeTva, bool achat)
{
    if (!ChercheCle(articles, QStringLiteral("="), {code}))
        return QString();
    const QString kind = achat ? QStringLiteral("CompteAchat") : QStringLiteral("CompteVente");
    QString compte = readText(articles, kind + QStringLiteral("Tva") + QString::number(codeTva));
    if (compte.isEmpty() && LitValeurChamp(articles, QStringLiteral("CodeTva")).toInt() == codeTva)
        compte = readText(articles, kind);
    if (compte.isEmpty())
        compte = LitComptesTvaType(codeTva, readText(articles, QStringLiteral("Type")), achat);
    return compte;
}

} // namespace

QString LitComptesTvaType(quint8 codeTva, const QString& type, bool achat)
{
    if (achat && (type == QLatin1String("M") || type == QLatin1String("A")))
        return QString();
    QString compte;
    double taux = 0;
    try {
        auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("Tva"), dao::dbOpenTable});
        if (!rs)
            return QString();
        rs->SetLockEdits(false);
        rs->SetIndex(QStringLiteral("Code"));
        if (ChercheCle(rs.get(), QStringLiteral("="), {codeTva})) {
            taux = LitValeurChamp(rs.get(), QStringLiteral("Taux")).toDouble();
            const QString field = typeField(type, achat);
            if (!field.isEmpty())
                compte = readText(rs.get(), field);
        }
    } catch (const runtime::RuntimeError&) {
        // An unreadable VAT table gives no account of its own; the default below still applies.
    }
    if (compte.isEmpty() && codeTva != 0 && taux != 0)
        compte = companyDefault(type, achat);
    return compte;
}

bool LitComptesTva(dao::Recordset* articles, const QString& codeArticle, quint8 codeTva, QString& compte, bool achat)
{
    if (codeArticle.isEmpty())
        return false;
    QString found;
    try {
        std::unique_ptr<dao::Recordset> own;
        if (!articles) {
            own = OuvreTable(companyDatabase().get(), {QStringLiteral("ElementArt"), dao::dbOpenTable});
            if (!own)
                return false;
            own->SetIndex(QStringLiteral("Code"));
            articles = own.get();
        }
        found = articleAccount(articles, codeArticle, codeTva, achat);
    } catch (const runtime::RuntimeError&) {
        // An article that cannot be read has no account: the caller asks for one.
        return false;
    }
    if (found.isEmpty())
        return false;
    compte = found;
    return true;
}
