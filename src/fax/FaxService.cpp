#include "fax/FaxService.h"

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "fax/FaxServices.h"
#include "fax/FaxSettings.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/fax/FaxServerLink.h"
#include "schema/fax/FaxDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

struct Service {
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<platformfax::FaxServerClient> server;
    QString program;
};

Service& service()
{
    static Service s;
    return s;
}

QString faxDatabasePath() { return QDir(company::RepertoireDonnees()).filePath(QStringLiteral("Fax.mdb")); }

// Opens Fax.mdb, made from its declaration when missing; tables that an
// older file lacks are added, so a queue made before still opens.
std::unique_ptr<dao::Database> openFaxDatabase()
{
    const QString path = faxDatabasePath();
    if (!QFile::exists(path))
        schema::writeDatabase(schema::faxDatabase(), path);
    auto db = dao::OpenDatabase(path);
    for (const schema::TableDecl& table : schema::faxDatabase().tables) {
        try {
            db->TableDefs()[table.name];
        } catch (const std::exception&) {
            schema::createTable(*db, table);
        }
    }
    return db;
}

// One try lasts until the server answers or a short wait has passed: a
// program just started needs a moment to listen.
bool connectServer(platformfax::FaxServerClient& client, const QString& name, bool waitForStart)
{
    QDeadlineTimer limit(waitForStart ? 1500 : 0);
    do {
        if (client.connectTo(name))
            return true;
        if (waitForStart)
            QThread::msleep(30);
    } while (!limit.hasExpired());
    return false;
}

std::unique_ptr<platformfax::FaxServerClient> startServer()
{
    const QString name = platformfax::serverName(fax::machineFolder());
    auto client = std::make_unique<platformfax::FaxServerClient>();
    if (connectServer(*client, name, false))
        return client;
    const bool started = QProcess::startDetached(fax::serverProgram(), {name});
    for (int i = 0; i < 4; ++i)
        if (connectServer(*client, name, started))
            return client;
    return nullptr;
}

void closeDatabase()
{
    if (service().db)
        service().db->Close();
    service().db.reset();
}

} // namespace

FaxState& faxState()
{
    static FaxState s;
    return s;
}

void InitialiseFax()
{
    FaxState& s = faxState();
    try {
        closeDatabase();
        s.available = false;
        s.port = LitParametreFax(fax::kFaxSection, QStringLiteral("PORT"));
        s.header = LitParametreFax(fax::kFaxSection, QStringLiteral("ENTETE"));
        s.attempts = LitParametreFax(fax::kFaxSection, QStringLiteral("TENTATIVE")).toInt();
        s.prefix = LitParametreFax(fax::kFaxSection, QStringLiteral("PREFIXE"));
        currentFax() = printing::FaxData();
        s.currentId = 0;
        s.mailingRunning = false;
        service().db = openFaxDatabase();
        // A server of this machine already connected serves the new company.
        if (!service().server || !service().server->connected())
            service().server = startServer();
        if (!service().server)
            return;
        if (!service().server->call(QStringLiteral("InitDonneeFax"),
                                    {sharedSettingsPath(), company::RepertoireDonnees(), fax::machineSettingsFile()})
            || !service().server->call(QStringLiteral("LanceTimer"))) {
            service().server.reset();
            return;
        }
        s.available = true;
        installFaxOutput();
    } catch (const std::exception&) {
        // Without its database or its server the program runs without fax.
        fax::stopFaxService();
    }
}

void FermeBaseFax()
{
    if (!faxState().available)
        return;
    service().server->call(QStringLiteral("MiseEnVeille"));
    closeDatabase();
}

void OuvreBaseFax()
{
    if (!faxState().available)
        return;
    service().server->call(QStringLiteral("ActiveFax"));
    try {
        service().db = openFaxDatabase();
    } catch (const std::exception&) {
        service().db.reset();
    }
}

bool DemandeMailing()
{
    FaxState& s = faxState();
    if (!s.available)
        return true;
    const QString titre = QStringLiteral("Télécopie");
    const QString boutons = QStringLiteral("&Oui;-+&Non");
    if (s.mailingRunning) {
        if (AfficheMessage(QStringLiteral("i#Vous avez demandé l'envoi d'un mailing.@Ce traitement va être "
                                          "interrompu.@@Confirmez vous  l'interruption ?"),
                           titre, boutons)
            != 1)
            return false;
    } else {
        const QString demande = LitParametre(QStringLiteral("Mailing"), QStringLiteral("Demande"));
        if (!demande.isEmpty() && !s.port.isEmpty()
            && LitParametreFax(fax::kFaxSection, QStringLiteral("UTIL")).contains(demande + QLatin1Char('/'))
            && AfficheMessage(QStringLiteral("i#L'utilisateur '") + demande
                                  + QStringLiteral("' a demandé l'envoi d'un mailing.@Ce traitement va être "
                                                   "interrompu.@@Confirmez vous  l'interruption ?"),
                              titre, boutons)
                != 1)
            return false;
    }
    s.port.clear();
    if (s.currentId != 0 && service().db) {
        try {
            service().db->Execute(QStringLiteral("Update ListeFax set EnCours='N' where IdFax=")
                                  + QString::number(s.currentId));
        } catch (const std::exception&) {
            // The server clears a stale mark when it next reads the queue.
        }
    }
    fax::stopFaxService();
    return true;
}

QString ListeUtilisateursFax() { return QString(); }

namespace fax {

dao::Database* faxDatabase() { return service().db.get(); }

void setServerProgram(const QString& path) { service().program = path; }

QString serverProgram()
{
    if (!service().program.isEmpty())
        return service().program;
    return QDir(company::programFolder()).filePath(QStringLiteral("zuvfax"));
}

void stopFaxService()
{
    closeDatabase();
    if (service().server) {
        service().server->call(QStringLiteral("Quit"));
        service().server->disconnect();
    }
    service().server.reset();
    faxState().available = false;
    removeFaxOutput();
}

} // namespace fax
