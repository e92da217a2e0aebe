/*
 * Reads and writes preference values held one per line in a text store shared by workstations. A
 * read that finds no value falls back on the catalogue's default and records it through the same
 * write path as an explicit put, so reading can change the file and raise the same errors. Writing
 * takes a lock beside the store, reads the text again, edits it as StoreContent and replaces the
 * whole file. No content is cached between calls.
 */
#include "company/preferences/PreferenceStore.h"

#include "platform/files/Paths.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/preferences/PreferenceCatalogue.h"
#include "company/preferences/StoreContent.h"
#include "core/taskfile/Postes.h"
#include "platform/files/FileLock.h"
#include "platform/files/TextCodec.h"
#include "platform/files/WholeFile.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>

namespace preferences {

namespace {

QString readStore(const QString& path)
{
    QFile file(files::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return files::decodeOwnText(file.readAll());
}

// The entry as a read looks for it.
std::optional<QString> lookup(const StoreContent& content, const QString& id, const QString& station,
                              std::optional<bool> parPoste)
{
    if (parPoste)
        return content.value(*parPoste ? StoreContent::key(id, station) : StoreContent::key(id));
    if (auto v = content.value(StoreContent::key(id)))
        return v;
    return content.value(StoreContent::key(id, station));
}

// A line break inside a value would cut the store's line in two.
QString singleLine(QString value)
{
    // The pair goes first so that CR LF gives one space, not two: "a", CR, LF, "b" becomes "a b".
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

[[noreturn]] void raise(files::WriteError why, const QString& path)
{
    switch (why) {
    case files::WriteError::DiskFull:
        throw runtime::RuntimeError(61, QStringLiteral("Disque plein"));
    case files::WriteError::Io:
        throw runtime::RuntimeError(57, QStringLiteral("Erreur d'entrée/sortie sur périphérique"));
    // Refused, which write() passes when the lock is not held, ends here as error 75.
    default:
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin/fichier : ") + path);
    }
}

} // namespace

PreferenceStore::PreferenceStore(const QString& storePath, const QString& station, const QString& catalogue)
    : store_(storePath), station_(station), catalogue_(catalogue)
{
}

QString PreferenceStore::get(const QString& id, std::optional<bool> parPoste) const
{
    if (id.isEmpty())
        return QString();
    if (!store_.isEmpty()) {
        // This first look takes no lock; write() repeats it under the lock before storing a
        // default.
        const std::optional<QString> found = lookup(StoreContent(readStore(store_)), id, station_, parPoste);
        if (found && !found->isEmpty())
            return *found;
    }
    const std::optional<PreferenceItem> item = findCatalogueItem(catalogue_, id);
    const QString defaut = item ? item->defaut : QString();
    if (store_.isEmpty())
        return defaut;
    return write(id, defaut, parPoste.value_or(item && item->parPoste), true);
}

void PreferenceStore::put(const QString& id, const QString& value) const
{
    if (id.isEmpty() || store_.isEmpty())
        return;
    // An id the catalogue lacks is stored company-wide.
    const std::optional<PreferenceItem> item = findCatalogueItem(catalogue_, id);
    write(id, value, item && item->parPoste, false);
}

QString PreferenceStore::write(const QString& id, const QString& value, bool parPoste, bool onlyIfEmpty) const
{
    // The whole store is read, changed and replaced by one workstation at a
    // time, so that no other's entry is lost.
    files::ExclusiveFileLock lock(store_ + QStringLiteral(".lck"));
    if (!lock.held())
        raise(files::WriteError::Refused, store_);
    const QString before = readStore(store_);
    StoreContent content(before);
    if (onlyIfEmpty) {
        // Another workstation may have written it since the first read.
        const std::optional<QString> found = lookup(content, id, station_, parPoste);
        // A value found wins over the default; an empty entry is also kept when the default is
        // itself empty, as there is nothing better to store.
        if (found && (!found->isEmpty() || value.isEmpty()))
            return *found;
    }
    const QString key = parPoste ? StoreContent::key(id, station_) : StoreContent::key(id);
    // Compared in its one-line form, so a value with line breaks matches what an earlier write of
    // it left.
    const QString stored = singleLine(value);
    // The same value already there: the store is left as it is.
    if (content.value(key) == stored && (!parPoste || !content.value(StoreContent::key(id))))
        return stored;
    // An entry is replaced by removing and appending, so it moves to the end: setting A to 3 in
    // "[A]1", "[B]2" leaves "[B]2", "[A]3". The company-wide form goes even when the new entry is
    // per workstation, because a lookup without parPoste takes it first and would hide the new
    // one.
    if (!content.remove(StoreContent::key(id)))
        content.remove(StoreContent::key(id, station_));
    content.remove(key);
    content.append(key, stored);
    const QString after = content.text();
    if (after != before || !QFile::exists(store_)) {
        const files::WriteError why = files::replaceWholeFile(store_, after.toUtf8());
        if (why != files::WriteError::None)
            raise(why, store_);
    }
    return stored;
}

PreferenceStore currentStore()
{
    // An empty folder name gives an empty store path: get() then returns catalogue defaults and
    // put() does nothing.
    const QString dossier = currentFolderName();
    const QString store =
        dossier.isEmpty() ? QString() : company::fileIn(company::companyFolderPath(dossier), QStringLiteral("StePref.Dat"));
    return PreferenceStore(store, IdentifiantPoste(), catalogueFile());
}

} // namespace preferences

QString GetPref(const QString& id, std::optional<bool> parPoste)
{
    return preferences::currentStore().get(id, parPoste);
}

void PutPref(const QString& id, const QString& v)
{
    preferences::currentStore().put(id, v);
}
