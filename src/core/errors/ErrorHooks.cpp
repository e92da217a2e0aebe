/*
 * Stores callbacks installed by higher layers and calls them for the error handler, so the core
 * needs no link to those layers. Each setter replaces the former callback, and a callback not
 * installed gives an empty or false answer or does nothing.
 */
#include "core/errors/ErrorHooks.h"

#include <QCoreApplication>

#include <optional>

namespace errors {

namespace {
std::function<QStringList()>& captionsProvider()
{
    static std::function<QStringList()> f;
    return f;
}
std::function<void()>& printStopper()
{
    static std::function<void()> f;
    return f;
}
std::function<bool()>& rollback()
{
    static std::function<bool()> f;
    return f;
}
// Optional, so that an empty list set on purpose differs from none set.
std::optional<QStringList>& arguments()
{
    static std::optional<QStringList> a;
    return a;
}
} // namespace

void setLoadedCaptionsProvider(std::function<QStringList()> provider) { captionsProvider() = std::move(provider); }
QStringList loadedCaptions() { return captionsProvider() ? captionsProvider()() : QStringList(); }

void setPrintStopper(std::function<void()> stopper) { printStopper() = std::move(stopper); }
void stopPrinting()
{
    if (printStopper())
        printStopper()();
}

void setTransactionRollback(std::function<bool()> f) { rollback() = std::move(f); }
// False also ends the loop in GereErreur, which calls this until nothing is left to roll back or
// its limit is reached.
bool rollbackOneTransaction() { return rollback() ? rollback()() : false; }

void setCommandLine(const QStringList& a) { arguments() = a; }
QStringList commandLine()
{
    if (arguments())
        return *arguments();
    // Qt can give the arguments only once the application object exists; mid(1) drops the
    // program's own name.
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

bool hasDebugSwitch(const QStringList& args)
{
    for (const QString& a : args)
        if (a.trimmed().compare(QLatin1String("/DEBUG"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace errors
