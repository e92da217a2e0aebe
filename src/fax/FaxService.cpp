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

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

struct Service {
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<platformfax::FaxServerClient> server;
    bool reopenDatabase = false; // was open when FermeBaseFax closed it
    QString program;
    std::function<void()> availabilityListener;
};

Service& service()
{
    static Service s;
    return s;
}

void notifyAvailability()
{
    if (service().availabilityListener)
        service().availabilityListener();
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
    for (const schema::TableDecl& table : schema::faxDatabase().tables)
        if (!db->TableDefs().Contains(table.name))
            schema::createTable(*db, table);
    return db;
}

// One try, without waiting: a server of this machine already listening.
bool connectServer(platformfax::FaxServerClient& client, const QString& name)
{
    return client.connectTo(name);
}

// The company's files and the server's timer handed to a connected server,
// which then serves the fax output.
bool serveCompany(std::unique_ptr<platformfax::FaxServerClient> client)
{
    if (!client->call(QStringLiteral("InitDonneeFax"),
                      {sharedSettingsPath(), company::RepertoireDonnees(), fax::machineSettingsFile()})
        || !client->call(QStringLiteral("LanceTimer")))
        return false;
    service().server = std::move(client);
    faxState().available = true;
    installFaxOutput();
    notifyAvailability();
    return true;
}

// A server program started and not listening yet: its wait, which serves
// whichever company is open when it answers. A stop of the service ends it.
struct ServerWait {
    bool running = false;
    int round = 0; // one more at each stop of the service
};

ServerWait& serverWait()
{
    static ServerWait w;
    return w;
}

// A server program just started needs a moment to listen: it is awaited
// from the event loop, a try every 30 ms for 1.5 s, so that the program's
// window does not wait for it. Without an event loop, the wait is here.
void awaitServer(const QString& name)
{
    constexpr int kEveryMs = 30;
    const QDeadlineTimer limit(1500);
    ServerWait& wait = serverWait();
    wait.running = true;
    const auto attempt = [name, round = wait.round] {
        auto client = std::make_unique<platformfax::FaxServerClient>();
        const bool connected = connectServer(*client, name);
        if (round != serverWait().round) {
            // Stopped meanwhile: the server started for it goes too.
            if (connected)
                client->call(QStringLiteral("Quit"));
            return true;
        }
        if (!connected)
            return false;
        serverWait().running = false;
        try {
            serveCompany(std::move(client));
        } catch (const std::exception&) {
            // Without its server the program runs without fax.
            fax::stopFaxService();
        }
        return true;
    };
    const auto giveUp = [round = wait.round] {
        if (round == serverWait().round)
            serverWait().running = false;
    };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        while (!attempt()) {
            if (limit.hasExpired())
                return giveUp();
            QThread::msleep(kEveryMs);
        }
        return;
    }
    auto* timer = new QTimer(app);
    timer->setInterval(kEveryMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, attempt, giveUp, limit] {
        const bool done = attempt();
        if (!done && limit.hasExpired())
            giveUp();
        if (done || limit.hasExpired())
            timer->deleteLater();
    });
    timer->start();
}

void closeDatabase()
{
    if (service().db)
        service().db->Close();
    service().db.reset();
}

// Starting the server program forks the whole program: with an event
// loop it waits until the window the opening leads to is up.
void startServer(const QString& name)
{
    constexpr int kAfterWindowMs = 100;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        if (QProcess::startDetached(fax::serverProgram(), {name}))
            awaitServer(name);
        return;
    }
    serverWait().running = true;
    QTimer::singleShot(kAfterWindowMs, app, [name, round = serverWait().round] {
        if (round != serverWait().round)
            return;
        if (QProcess::startDetached(fax::serverProgram(), {name}))
            awaitServer(name);
        else
            serverWait().running = false;
    });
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
        // A server of this machine already connected serves the new company,
        // as does one still awaited.
        if (serverWait().running)
            return;
        std::unique_ptr<platformfax::FaxServerClient> client = std::move(service().server);
        if (!client || !client->connected()) {
            client = std::make_unique<platformfax::FaxServerClient>();
            const QString name = platformfax::serverName(fax::machineFolder());
            if (!connectServer(*client, name)) {
                startServer(name);
                return;
            }
        }
        serveCompany(std::move(client));
    } catch (const std::exception&) {
        // Without its database or its server the program runs without fax.
        fax::stopFaxService();
    }
}

void FermeBaseFax()
{
    // Open without a server too, awaited or never come: the file is about
    // to be copied and compacted, which no connection here may outlive.
    service().reopenDatabase = service().db != nullptr;
    if (faxState().available)
        service().server->call(QStringLiteral("MiseEnVeille"));
    closeDatabase();
}

void OuvreBaseFax()
{
    const bool reopen = std::exchange(service().reopenDatabase, false);
    if (faxState().available)
        service().server->call(QStringLiteral("ActiveFax"));
    else if (!reopen)
        return;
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
    ++serverWait().round;
    serverWait().running = false;
    closeDatabase();
    if (service().server) {
        service().server->call(QStringLiteral("Quit"));
        service().server->disconnect();
    }
    service().server.reset();
    const bool was = faxState().available;
    faxState().available = false;
    removeFaxOutput();
    if (was)
        notifyAvailability();
}

void setAvailabilityListener(std::function<void()> listener)
{
    service().availabilityListener = std::move(listener);
}

} // namespace fax
