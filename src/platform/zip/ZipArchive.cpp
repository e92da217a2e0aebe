/*
 * Packs a folder into a zip archive and unpacks one, through libzip functions looked up at run
 * time. Each public operation builds a table of those functions and gives up with a result code
 * when the lookup failed. Packing lists and sorts the files, registers them, and leaves the real
 * reading and compressing to zip_close, which reports progress and polls for cancelling. Unpacking
 * walks the entries in order, checks each name, and writes through a temporary file. Archive
 * handles opened for reading are released with zip_discard, since nothing in them changes.
 */
#include "platform/zip/ZipArchive.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/loader/LazyLibrary.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platformzip {

namespace {

constexpr zip_uint32_t kDeflateLevel = 6;

// libzip's functions, found in the library at each archive made or read.
#define FIND(fn) fn(VELMAROT_LAZY(lib, ::fn))
// Members bear the names of the libzip functions, so calls read as z.zip_open(...). Call through
// them only after checking `found`.
struct Zip {
    explicit Zip(platformloader::LazyLibrary& lib)
        : FIND(zip_close),
          FIND(zip_discard),
          FIND(zip_error_code_system),
          FIND(zip_error_code_zip),
          FIND(zip_fclose),
          FIND(zip_file_add),
          FIND(zip_file_get_error),
          FIND(zip_fopen_index),
          FIND(zip_fread),
          FIND(zip_get_error),
          FIND(zip_get_name),
          FIND(zip_get_num_entries),
          FIND(zip_open),
          FIND(zip_register_cancel_callback_with_state),
          FIND(zip_register_progress_callback_with_state),
          FIND(zip_set_file_compression),
          FIND(zip_source_file_create),
          FIND(zip_source_free),
          FIND(zip_stat_index),
          found(lib.error().isEmpty())
    {
    }
    decltype(&::zip_close) zip_close;
    decltype(&::zip_discard) zip_discard;
    decltype(&::zip_error_code_system) zip_error_code_system;
    decltype(&::zip_error_code_zip) zip_error_code_zip;
    decltype(&::zip_fclose) zip_fclose;
    decltype(&::zip_file_add) zip_file_add;
    decltype(&::zip_file_get_error) zip_file_get_error;
    decltype(&::zip_fopen_index) zip_fopen_index;
    decltype(&::zip_fread) zip_fread;
    decltype(&::zip_get_error) zip_get_error;
    decltype(&::zip_get_name) zip_get_name;
    decltype(&::zip_get_num_entries) zip_get_num_entries;
    decltype(&::zip_open) zip_open;
    decltype(&::zip_register_cancel_callback_with_state) zip_register_cancel_callback_with_state;
    decltype(&::zip_register_progress_callback_with_state) zip_register_progress_callback_with_state;
    decltype(&::zip_set_file_compression) zip_set_file_compression;
    decltype(&::zip_source_file_create) zip_source_file_create;
    decltype(&::zip_source_free) zip_source_free;
    decltype(&::zip_stat_index) zip_stat_index;
    // Declared last so that it is initialised last: members are initialised in declaration order,
    // and the library's error must be read after the lookups.
    bool found;
};
#undef FIND

// Not owned; null means the system's libzip. Whoever sets it keeps the object alive while archive
// functions run.
platformloader::LazyLibrary* zipReplacement = nullptr;

platformloader::LazyLibrary& zipLibrary()
{
    static auto installed = platformloader::LazyLibrary::system(LIBZIP_SONAME);
    return zipReplacement ? *zipReplacement : installed;
}

struct SourceFile {
    QString path;   // on disk
    QString name;   // inside the archive, "/" separated
};

// Takes hidden files but not symbolic links, and lists no folders, so an empty subfolder leaves no
// trace in the archive.
std::vector<SourceFile> filesUnder(const QString& folder, const std::function<bool(const QString&)>& include)
{
    std::vector<SourceFile> found;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = root.relativeFilePath(info.filePath());
        if (!include || include(name))
            found.push_back({info.filePath(), name});
    }
    // Directory order depends on the file system; sorting gives the same entry order every time.
    // The comparison is case sensitive: "B.txt" comes before "a.txt".
    std::sort(found.begin(), found.end(), [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
    return found;
}

// What libzip's write pass is at, turned into one call per file started:
// libzip gives each entry an equal share of its progress.
struct WriteState {
    const std::vector<SourceFile>* files = nullptr;
    const Callbacks* callbacks = nullptr;
    // Index of the next file to announce; it only grows, so no file is announced twice.
    size_t next = 0;
    bool cancelled = false;
};

// This callback returns nothing, so a refusal is stored in the state, where onWriteCancel finds
// it.
void onWriteProgress(zip_t*, double done, void* data)
{
    auto* s = static_cast<WriteState*>(data);
    // With 4 files and done at 0.5, reached is about 2, so files 0, 1 and 2 have been announced
    // and next is 3. The small addition keeps a product rounded just under a whole number from
    // delaying a file.
    const double reached = done * static_cast<double>(s->files->size()) + 1e-9;
    // A loop, since one progress step can pass several small shares at once.
    while (!s->cancelled && s->next < s->files->size() && static_cast<double>(s->next) <= reached) {
        const SourceFile& f = (*s->files)[s->next];
        if (s->callbacks->file && !s->callbacks->file(f.name, static_cast<int>(s->next), static_cast<int>(s->files->size())))
            s->cancelled = true;
        ++s->next;
    }
}

int onWriteCancel(zip_t*, void* data)
{
    return static_cast<WriteState*>(data)->cancelled ? 1 : 0;
}

// A full disk shows as a system error code behind a libzip one, so ENOSPC is checked under both
// the temporary file case and the default.
int writeResult(const Zip& z, zip_error_t* error)
{
    switch (z.zip_error_code_zip(error)) {
    case ZIP_ER_CANCELLED:
        return kCancelled;
    case ZIP_ER_READ:
    case ZIP_ER_OPEN:
        return kReadError;
    case ZIP_ER_TMPOPEN:
        return z.zip_error_code_system(error) == ENOSPC ? kDiskFull : kCannotCreate;
    default:
        return z.zip_error_code_system(error) == ENOSPC ? kDiskFull : kWriteError;
    }
}

// libzip writes no file for an archive without entries: the end record alone.
int writeEmptyArchive(const QString& archive)
{
    // QSaveFile puts the file in place at commit, so a failure before that leaves an existing
    // archive as it was.
    QSaveFile out(archive);
    if (!out.open(QIODevice::WriteOnly))
        return kCannotCreate;
    // Four signature bytes and 18 zeros make the 22-byte end record: no entries, no comment.
    QByteArray end("PK\x05\x06", 4);
    end.append(18, '\0');
    if (out.write(end) != end.size() || !out.commit())
        return kWriteError;
    return kOk;
}

// Codes not listed, such as the one for a file that is not a zip, count as a corrupt archive.
int openResult(int code)
{
    switch (code) {
    case ZIP_ER_NOENT:
        return kNotFound;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return kReadError;
    default:
        return kCorrupt;
    }
}

// On success the caller owns the handle and must discard it; on null, `result` says why. The file
// is checked before the library, so a missing archive gives kNotFound even without libzip.
zip_t* openForReading(const Zip& z, const QString& archive, int* result)
{
    if (!QFileInfo(archive).isFile()) {
        *result = kNotFound;
        return nullptr;
    }
    if (!z.found) {
        *result = kNoLibrary;
        return nullptr;
    }
    int code = 0;
    zip_t* za = z.zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    *result = za ? kOk : openResult(code);
    return za;
}

// A relative path that stays inside the target folder, or "".
QString safeEntryName(QString name)
{
    // Done first, so that "..\x" is split into parts below and refused just like "../x".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The colon test refuses drive paths such as "C:/x", and with them any name whose second
    // character is a colon.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return {};
    // Only a whole part equal to ".." is refused: "a..b" passes, while "a/../b" does not, even
    // though it would stay inside.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    return name;
}

int skipWarning(int zipError)
{
    switch (zipError) {
    case ZIP_ER_CRC:
        return kBadCrc;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return kUnknownMethod;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return kBadPassword;
    default:
        return kFileCorrupted;
    }
}

// Skipped concerns one entry and lets extraction go on; WriteFailed ends it.
enum class Extracted { Done, Skipped, WriteFailed };

// Sets `warning` only when it returns Skipped.
Extracted extractEntry(const Zip& z, zip_t* za, zip_uint64_t index, const QString& target, int* warning)
{
    zip_file_t* in = z.zip_fopen_index(za, index, 0);
    if (!in) {
        *warning = skipWarning(z.zip_error_code_zip(z.zip_get_error(za)));
        return Extracted::Skipped;
    }
    // An archive need not have folder entries, or may list them after their files, so the parents
    // are made here.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Data goes to a temporary file until commit. An entry that turns out damaged halfway
    // therefore leaves a file already at the target untouched.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        z.zip_fclose(in);
        return Extracted::WriteFailed;
    }
    char buffer[1 << 16];
    zip_int64_t n = 0;
    // Reads on until zero or less: libzip checks the CRC when it reaches the end of the data, so a
    // bad one shows up as a negative last read.
    while ((n = z.zip_fread(in, buffer, sizeof buffer)) > 0) {
        if (out.write(buffer, n) != n) {
            z.zip_fclose(in);
            return Extracted::WriteFailed;
        }
    }
    // The error belongs to the open entry and has to be fetched before zip_fclose frees it.
    if (n < 0) {
        *warning = skipWarning(z.zip_error_code_zip(z.zip_file_get_error(in)));
        z.zip_fclose(in);
        out.cancelWriting();
        return Extracted::Skipped;
    }
    z.zip_fclose(in);
    if (!out.commit())
        return Extracted::WriteFailed;
    zip_stat_t st;
    // The time is set after commit, on the finished file. Failing to set it does not fail the
    // entry.
    if (z.zip_stat_index(za, index, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)) {
        QFile done(target);
        if (done.open(QIODevice::ReadWrite))
            done.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
    }
    return Extracted::Done;
}

} // namespace

int archiveFolder(const QString& folder, const QString& archive, const Callbacks& callbacks)
{
    const std::vector<SourceFile> files = filesUnder(folder, callbacks.include);
    // Handled before the library is looked up, so an empty folder can be archived without libzip.
    if (files.empty()) {
        if (callbacks.file)
            callbacks.file(QString(), 0, 0);
        return writeEmptyArchive(archive);
    }
    const Zip z(zipLibrary());
    if (!z.found)
        return kNoLibrary;
    int code = 0;
    // Truncating ignores what an existing archive holds; the file itself is replaced by zip_close.
    zip_t* za = z.zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_TMPOPEN ? kCannotCreate : kWriteError;

    // The callbacks keep a pointer to this object, which in turn points at `files` and
    // `callbacks`; all three must live until zip_close returns.
    WriteState state;
    state.files = &files;
    state.callbacks = &callbacks;
    for (const SourceFile& f : files) {
        // Start 0 and length -1 take the whole file. Its contents are read during zip_close, so it
        // must still be there then.
        zip_source_t* source = z.zip_source_file_create(QFile::encodeName(f.path).constData(), 0, -1, nullptr);
        const zip_int64_t index = source ? z.zip_file_add(za, f.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // libzip's default deflate level is the slowest, 9; 6 is zip's.
        if (index < 0 || z.zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel) < 0) {
            // A successful zip_file_add hands the source to the archive; freeing it here is right
            // only when the add failed.
            if (source && index < 0)
                z.zip_source_free(source);
            if (callbacks.warning)
                callbacks.warning(kFileNotFound, f.name);
            z.zip_discard(za);
            return kReadError;
        }
    }
    // Progress is reported in steps of at least 0.001. With 5000 files one step covers about five
    // of them, which onWriteProgress then announces together.
    z.zip_register_progress_callback_with_state(za, 0.001, onWriteProgress, nullptr, &state);
    z.zip_register_cancel_callback_with_state(za, onWriteCancel, nullptr, &state);
    // The compressing and writing happen here. On failure the handle stays valid, which lets the
    // error be read before the discard below.
    if (z.zip_close(za) == 0)
        return kOk;
    const int result = state.cancelled ? kCancelled : writeResult(z, z.zip_get_error(za));
    z.zip_discard(za);
    return result;
}

int extractAll(const QString& archive, const QString& folder, const Callbacks& callbacks)
{
    int result = kOk;
    const Zip z(zipLibrary());
    zip_t* za = openForReading(z, archive, &result);
    if (!za)
        return result;
    if (!QDir().mkpath(folder)) {
        z.zip_discard(za);
        return kWriteError;
    }
    const QDir root(folder);
    const zip_int64_t count = z.zip_get_num_entries(za, 0);
    // kSomeFilesSkipped does not stop the loop; it stays as the result unless a write error or a
    // cancel replaces it.
    for (zip_int64_t i = 0; i < count && result != kWriteError && result != kCancelled; ++i) {
        // Names not marked as UTF-8 are guessed and converted, so the returned bytes can be read
        // as UTF-8.
        const char* raw = z.zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // A null name becomes an empty one, which safeEntryName turns into a skipped entry.
        const QString stored = raw ? QString::fromUtf8(raw) : QString();
        // Folder entries are announced and counted too, so `total` is the number of entries, not
        // of files.
        if (callbacks.file && !callbacks.file(stored, static_cast<int>(i), static_cast<int>(count))) {
            result = kCancelled;
            break;
        }
        const QString name = safeEntryName(stored);
        if (name.isEmpty()) {
            if (callbacks.warning)
                callbacks.warning(kFileCorrupted, stored);
            result = kSomeFilesSkipped;
            continue;
        }
        // A trailing slash marks a folder entry, which has no data to extract.
        if (name.endsWith(QLatin1Char('/'))) {
            root.mkpath(name);
            continue;
        }
        int warning = 0;
        switch (extractEntry(z, za, static_cast<zip_uint64_t>(i), root.filePath(name), &warning)) {
        case Extracted::Done:
            break;
        case Extracted::Skipped:
            if (callbacks.warning)
                callbacks.warning(warning, stored);
            result = kSomeFilesSkipped;
            break;
        case Extracted::WriteFailed:
            result = kWriteError;
            break;
        }
    }
    z.zip_discard(za);
    return result;
}

// Also false when libzip cannot be loaded; libraryError tells the two cases apart.
bool isArchive(const QString& file)
{
    int result = kOk;
    const Zip z(zipLibrary());
    zip_t* za = openForReading(z, file, &result);
    if (za)
        z.zip_discard(za);
    return za != nullptr;
}

QString libraryError()
{
    // Building the table makes the lookups, so the answer covers missing functions as well as a
    // missing library.
    const Zip z(zipLibrary());
    return z.found ? QString() : zipLibrary().error();
}

void setLibraryForTests(platformloader::LazyLibrary* library)
{
    // Applies from the next table built; an operation already running keeps the functions it
    // found.
    zipReplacement = library;
}

} // namespace platformzip
