#pragma once

#include <QString>
#include <memory>

namespace platformloader {
class LazyLibrary;
}

// The spreadsheet program the lists export to is not on this platform: this
// layer writes its workbooks itself, in the xlsx format. Errors are thrown
// as runtime::RuntimeError.
namespace excel {

// A workbook of one sheet. Cells are kept until it is saved. Its creation
// throws 429 when libxlsxwriter cannot be loaded.
class Workbook {
public:
    Workbook();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Rows and columns counted from 1, as the spreadsheet counts them.
    void setCell(int row, int column, const QString& text);
    void setCell(int row, int column, double number);
    // Writes the workbook under `file`, replacing it; closes the workbook.
    void SaveAs(const QString& file);
    // Without saving, what was not saved is lost.
    void Close();
    bool isOpen() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The spreadsheet program: its workbooks, then Quit.
class Application {
public:
    Application();
    ~Application();
    Workbook& AddWorkbook();
    Workbook* ActiveWorkbook() const { return active_.get(); }
    void Quit();

private:
    std::unique_ptr<Workbook> active_;
};

// Tests point the workbooks at another libxlsxwriter (an absent one);
// nullptr gives them the system's back.
void setLibraryForTests(platformloader::LazyLibrary* library);

} // namespace excel
