// The fax server program: "zuvfax <server name>" answers the program's calls
// until it is told to quit.
#include "platform/faxserver/FaxServer.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    platformfax::FaxServer server;
    if (!server.listen(args.at(1)))
        return 1;
    QObject::connect(&server, &platformfax::FaxServer::quitRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
