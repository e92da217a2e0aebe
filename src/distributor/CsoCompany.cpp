/*
 * Keeps the distributor data of the open company up to date: adds its fields, loads the news file
 * into its tables and lists the general news. CreeChampsCso has to come first, since the refresh
 * writes to the fields and the table it adds. The functions that need the company ask
 * companyDatabase for it and give up quietly when none is open. The menu state is kept between
 * calls and changes only in ActiveMenuCso.
 */
#include "distributor/CsoCompany.h"

#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "distributor/CsoDownload.h"
#include "distributor/CsoExchange.h"
#include "distributor/CsoFields.h"
#include "distributor/CsoNews.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>

namespace distributor {

namespace {

// The last answer of ActiveMenuCso. csoMenuActive returns it without reading the database, so it
// must be worked out again after the news rows change.
bool menuActive = false;

const QString kNewsFile = QStringLiteral("InfoCSO.dat");

QString companyCategory(dao::Database& company)
{
    try {
        auto rs = company.OpenRecordset(QStringLiteral("SELECT CategorieCSO FROM DefSte"));
        // With no row or no such field the category is empty, and readCsoNews then keeps only the
        // article notes that name no category.
        return rs->Eof() ? QString() : rs->Fields(0).Value().toString().trimmed();
    } catch (const runtime::RuntimeError&) {
        return QString();
    }
}

} // namespace

bool CreeChampsCso()
{
    const auto company = companyDatabase();
    if (!company)
        return false;
    try {
        addCsoFields(*company);
    } catch (const runtime::RuntimeError&) {
        AfficheMessage(QStringLiteral("i#Une erreur s'est produite pendant la mise à jour@de la base de donnée!"
                                      "@@Veuillez sortir du logiciel, puis@tenter à nouveau d'ouvrir le dossier."),
                       QStringLiteral("Information"));
        // Worked out after a failure too, as the news table may exist from an earlier opening.
        ActiveMenuCso();
        return false;
    }
    ActiveMenuCso();
    return true;
}

void TelechargeInfosCso(const QString& folder, const std::function<bool(qint64)>& progress)
{
    const auto company = companyDatabase();
    if (!company)
        return;
    const QString dataFolder = LitParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Chemin Données CSO")).trimmed();
    QString path;
    // A data folder in the settings replaces the download altogether: `folder` and `progress` then
    // go unused.
    if (dataFolder.isEmpty()) {
        QDir().mkpath(folder);
        // Leaving here also keeps a file from an earlier download from being loaded again.
        if (downloadCsoFile(kNewsFile, folder, kNewsMaxBytes, progress) != 200)
            return;
        path = QDir(folder).filePath(kNewsFile);
    } else {
        path = QDir(dataFolder).filePath(kNewsFile);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString content = QString::fromLatin1(file.readAll());
    try {
        loadCsoNews(*company, readCsoNews(content, companyCategory(*company)));
    } catch (const runtime::RuntimeError&) {
        // The news wait for the next refresh; the company stays usable.
    }
    ActiveMenuCso();
}

bool ActiveMenuCso()
{
    const auto company = companyDatabase();
    menuActive = company && csoNewsAvailable(*company);
    return menuActive;
}

QList<CsoNewsItem> companyCsoNews()
{
    QList<CsoNewsItem> news;
    const auto company = companyDatabase();
    if (!company)
        return news;
    try {
        // Code is a counter, so this is the order in which loadCsoNews inserted the rows.
        auto rs = company->OpenRecordset(QStringLiteral("SELECT InfoCSO, URLCSO FROM [InfoGeneralCSO] ORDER BY Code"));
        for (; !rs->Eof(); rs->MoveNext())
            news.append({rs->Fields(0).Value().toString().trimmed(), rs->Fields(1).Value().toString().trimmed()});
    } catch (const runtime::RuntimeError&) {
        // An error half way through drops the rows already read, so the caller gets the full list
        // or none.
        news.clear();
    }
    return news;
}

namespace {
QString stationSection() { return QStringLiteral("Poste : ") + currentStationNumber(); }
} // namespace

bool newsAtStartup()
{
    // Anything but "1", a missing setting included, counts as off.
    return LitParametre(stationSection(), QStringLiteral("CaseCocheeCSO")).trimmed() == QLatin1String("1");
}

void setNewsAtStartup(bool shown)
{
    EcritParametre(stationSection(), QStringLiteral("CaseCocheeCSO"), shown ? 1 : 0);
}

bool csoMenuActive()
{
    return menuActive;
}

} // namespace distributor
