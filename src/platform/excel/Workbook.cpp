/*
 * Builds a one-sheet xlsx file through libxlsxwriter, whose functions are looked up at run time.
 * The constructor opens a book under a temporary name, setCell fills its sheet, and then either
 * SaveAs moves the finished file into place or Close drops it. Both leave the book and sheet
 * pointers null, and every later call relies on that to know the workbook is closed.
 */
#include "platform/excel/Workbook.h"

#include "platform/files/TempFiles.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>

#include <utility>

#include "platform/loader/LazyLibrary.h"

#include <xlsxwriter.h>

namespace excel {

namespace {

constexpr int kWriteFailed = 1004;
// What the platform raised when a component was not installed.
constexpr int kNoLibrary = 429;

[[noreturn]] void fail(const QString& what)
{
    throw runtime::RuntimeError(kWriteFailed, what);
}

// libxlsxwriter's functions, found in the library at each workbook.
#define FIND(fn) fn(VELMAROT_LAZY(lib, ::fn))
// Members are initialised in the order they are declared. found must stay last, so that the
// library's error is read after all the lookups.
struct Xlsx {
    explicit Xlsx(platformloader::LazyLibrary& lib)
        : FIND(lxw_strerror),
          FIND(lxw_workbook_free),
          FIND(workbook_add_worksheet),
          FIND(workbook_close),
          FIND(workbook_new),
          FIND(worksheet_write_number),
          FIND(worksheet_write_string),
          found(lib.error().isEmpty())
    {
    }
    decltype(&::lxw_strerror) lxw_strerror;
    decltype(&::lxw_workbook_free) lxw_workbook_free;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_close) workbook_close;
    decltype(&::workbook_new) workbook_new;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_string) worksheet_write_string;
    bool found;
};
#undef FIND

platformloader::LazyLibrary* xlsxReplacement = nullptr;

// The replacement is looked at on each call, while the system's library is set up once, at the
// first call.
platformloader::LazyLibrary& xlsxLibrary()
{
    static auto installed = platformloader::LazyLibrary::system(XLSXWRITER_SONAME);
    return xlsxReplacement ? *xlsxReplacement : installed;
}

void check(const Xlsx& xlsx, lxw_error error)
{
    if (error != LXW_NO_ERROR)
        fail(QString::fromUtf8(xlsx.lxw_strerror(error)));
}

} // namespace

// The library writes to the file named at creation only: the workbook is
// made under a temporary name and moved to its own name when saved.
struct Workbook::State {
    Xlsx xlsx{xlsxLibrary()};
    QString temporary;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
};

Workbook::Workbook() : state_(std::make_unique<State>())
{
    // Nothing is written when the library is missing.
    if (!state_->xlsx.found)
        throw runtime::RuntimeError(kNoLibrary, xlsxLibrary().error());
    state_->temporary = files::temporaryFileName(QStringLiteral("xls"), QDir::tempPath());
    if (state_->temporary.isEmpty())
        fail(QStringLiteral("Impossible de créer le classeur"));
    state_->book = state_->xlsx.workbook_new(QFile::encodeName(state_->temporary).constData());
    if (state_->book)
        // The name a French spreadsheet gives its first sheet.
        state_->sheet = state_->xlsx.workbook_add_worksheet(state_->book, "Feuil1");
    // A constructor that throws gets no destructor call, so a book without its sheet must be freed
    // here.
    if (!state_->sheet) {
        Close();
        fail(QStringLiteral("Impossible de créer le classeur"));
    }
}

// Defined where State is complete, which unique_ptr needs in order to delete it.
Workbook::~Workbook()
{
    Close();
}

bool Workbook::isOpen() const
{
    return state_->book != nullptr;
}

void Workbook::setCell(int row, int column, const QString& text)
{
    if (!state_->sheet)
        fail(QStringLiteral("Le classeur est fermé"));
    // The cell is left untouched, so a text written there earlier stays.
    if (text.isEmpty())
        return;
    // The library counts from 0: row 1, column 1 becomes 0, 0, the cell A1.
    check(state_->xlsx, state_->xlsx.worksheet_write_string(state_->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                                            text.toUtf8().constData(), nullptr));
}

void Workbook::setCell(int row, int column, double number)
{
    if (!state_->sheet)
        fail(QStringLiteral("Le classeur est fermé"));
    check(state_->xlsx, state_->xlsx.worksheet_write_number(state_->sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                                            number, nullptr));
}

void Workbook::SaveAs(const QString& file)
{
    if (!state_->book)
        fail(QStringLiteral("Le classeur est fermé"));
    // workbook_close frees the book even when it fails. The pointer is given up first, or the
    // destructor would free it a second time.
    lxw_workbook* book = std::exchange(state_->book, nullptr);
    state_->sheet = nullptr;
    const lxw_error closed = state_->xlsx.workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        // Removed before check, which throws. Close would no longer do it, as the book is already
        // null.
        QFile::remove(state_->temporary);
        check(state_->xlsx, closed);
    }
    // QFile::rename refuses to replace an existing file. A target that doesn't exist is no error
    // here.
    QFile::remove(file);
    // Across file systems a rename is a copy.
    if (!QFile::rename(state_->temporary, file)) {
        QFile::remove(state_->temporary);
        fail(QStringLiteral("Impossible d'écrire le fichier ") + file);
    }
}

// Frees the book without writing it. It may be called again, or after SaveAs, and then does
// nothing.
void Workbook::Close()
{
    if (!state_->book)
        return;
    state_->xlsx.lxw_workbook_free(std::exchange(state_->book, nullptr));
    state_->sheet = nullptr;
    QFile::remove(state_->temporary);
}

Application::Application() = default;
Application::~Application() = default;

Workbook& Application::AddWorkbook()
{
    // The new workbook is made before the old one is destroyed, so if its creation throws, the old
    // one stays active. Success ends the life of any reference returned earlier.
    active_ = std::make_unique<Workbook>();
    return *active_;
}

void Application::Quit()
{
    active_.reset();
}

void setLibraryForTests(platformloader::LazyLibrary* library)
{
    // Not owned: the library must outlive its use here. Workbooks already open keep the functions
    // they found.
    xlsxReplacement = library;
}

} // namespace excel
