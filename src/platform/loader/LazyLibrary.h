#pragma once

#include <QString>

#include <mutex>

// A shared library loaded at its first use instead of at the start: the
// program starts without the libraries that only some windows need (cups,
// Qt's printing and network modules, the zip, workbook, Access, barcode and
// spelling libraries), which cut its start by about a fifth.
namespace platformloader {

class LazyLibrary {
public:
    // A system library by its soname ("libzip.so.4").
    static LazyLibrary system(const char* soname) { return LazyLibrary(QString::fromLatin1(soname), false); }
    // One of the program's plugins by its name ("print" for
    // "velmarot-print.so"), looked for beside the program, then in the
    // build's plugin folder.
    static LazyLibrary plugin(const char* name) { return LazyLibrary(QString::fromLatin1(name), true); }

    // Made once, where it is declared: `static auto zip = LazyLibrary::system(…)`.
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // The address of `symbol`, nullptr when the library or the symbol is
    // missing; error() then says which, in French.
    void* symbol(const char* symbol);
    template <class F>
    F* function(const char* name)
    {
        return reinterpret_cast<F*>(symbol(name));
    }
    bool available();
    QString error();

    // Where a plugin is looked for, in order.
    static QStringList pluginFolders();

private:
    LazyLibrary(QString name, bool plugin) : name_(std::move(name)), plugin_(plugin) {}
    void* handle();

    QString name_;
    bool plugin_ = false;
    std::once_flag once_;
    std::mutex mutex_;
    void* handle_ = nullptr;
    QString error_;
};

} // namespace platformloader

// The function `fn` of `library`, typed as its declaration in the
// library's header: VELMAROT_LAZY(zip, zip_open)(path, flags, &error).
// Null when the library is missing. A qualified name is looked up
// without its qualifier.
#define VELMAROT_LAZY(library, fn) ((library).function<decltype(fn)>(platformloader::bareName(#fn)))

namespace platformloader {
constexpr const char* bareName(const char* name)
{
    const char* bare = name;
    for (const char* p = name; *p; ++p)
        if (*p == ':')
            bare = p + 1;
    return bare;
}
} // namespace platformloader
