/*
 * Opens a shared library once, on first demand, and looks symbols up in it. symbol(), available()
 * and error() all go through handle(), which does the search and the dlopen, so a failed load is
 * remembered and not tried again. The reason for a failure is kept in error_ for error() to
 * return.
 */
#include "platform/loader/LazyLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

#ifndef VELMAROT_PLUGIN_DIR
#define VELMAROT_PLUGIN_DIR ""
#endif

namespace platformloader {

QStringList LazyLibrary::pluginFolders()
{
    // Without an application object the program's path is unknown, and the entry would come out as
    // "/plugins" at the root.
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    const QString built = QString::fromUtf8(VELMAROT_PLUGIN_DIR);
    if (!built.isEmpty())
        folders << built;
    return folders;
}

void* LazyLibrary::handle()
{
    // error_ is written here without mutex_: its readers pass through this call_once first, and
    // threads arriving during the load wait for it to end.
    std::call_once(once_, [this] {
        QString file = name_;
        if (plugin_) {
            const QString fileName = QStringLiteral("velmarot-%1.so").arg(name_);
            file.clear();
            for (const QString& folder : pluginFolders()) {
                const QString candidate = QDir(folder).filePath(fileName);
                if (QFileInfo::exists(candidate)) {
                    file = candidate;
                    break;
                }
            }
            if (file.isEmpty()) {
                error_ = QStringLiteral("Le module %1 est introuvable (cherché dans %2).")
                             .arg(fileName, pluginFolders().join(QStringLiteral(", ")));
                return;
            }
        }
        // RTLD_LOCAL keeps one library's symbols from standing in for
        // another's; RTLD_NOW reports a missing symbol here, not mid-call.
        handle_ = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = dlerror();
            error_ = QStringLiteral("La bibliothèque %1 n'a pu être chargée : %2")
                         .arg(file, QString::fromLocal8Bit(why ? why : ""));
        }
    });
    return handle_;
}

void* LazyLibrary::symbol(const char* symbol)
{
    void* h = handle();
    if (!h)
        return nullptr;
    // The lock guards error_; the bare dlerror() discards an older message, so that the one read
    // below belongs to this dlsym.
    std::lock_guard lock(mutex_);
    dlerror();
    void* address = dlsym(h, symbol);
    if (!address) {
        const char* why = dlerror();
        error_ = QStringLiteral("La fonction %1 manque dans la bibliothèque %2 : %3")
                     .arg(QString::fromLatin1(symbol), name_, QString::fromLocal8Bit(why ? why : ""));
    }
    return address;
}

bool LazyLibrary::available() { return handle() != nullptr; }

QString LazyLibrary::error()
{
    // Forces the load, so that asking for the error first still reports its outcome.
    handle();
    std::lock_guard lock(mutex_);
    return error_;
}

} // namespace platformloader
