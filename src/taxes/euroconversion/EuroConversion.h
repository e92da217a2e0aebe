#pragma once

#include "taxes/euroconversion/ConversionFolders.h"
#include "taxes/euroconversion/ConversionFormulas.h"
#include "taxes/euroconversion/ConvertedFiles.h"
#include "taxes/euroconversion/TableConversion.h"

#include <QString>
#include <QVector>

// The conversion of the open franc company to euros, once confirmed: the
// company is copied into a new folder of the data directory, the copy
// converted file by file and marked as a euro company, then the folders
// swap names so that the euro company keeps the old one. The franc data
// are never written. Any failure or an interruption abandons the copy and
// reopens the franc company. The company must be this workstation's alone
// from its copy to its move aside: what another workstation wrote meanwhile
// would be left out of the euro company.
namespace euroconversion {

struct Request {
    double rate = 1;
    QChar option = kKeepSellingPrice;
    bool customers = false; // convert the customers still in francs
};

// What the window shows of a run, and its poll of the user's input.
class ConversionView {
public:
    virtual ~ConversionView() = default;
    // The counts of the file changed (`ConvertedFile::existing`, `converted`).
    virtual void showFile(int index, const ConvertedFile& file) = 0;
    virtual void showProgress(int percent) = 0;
    // Esc, or a click released on the interrupt button, since the last poll.
    virtual bool stopRequested() = 0;
};

enum class Outcome {
    Converted,
    NoFolderName, // nothing was closed or copied
    InUse,        // another workstation has the company open: nothing copied
    Abandoned,    // the copy is gone and the franc company open again
};

class Conversion {
public:
    Conversion(const Request& request, ConversionView& view);

    Outcome run();

    const QVector<ConvertedFile>& files() const { return files_; }
    bool interrupted() const { return interrupted_; }
    // The folder the copy was made in, the folder the franc company moved
    // to ("_F", empty when none was free) and the folder holding the euro
    // company at the end.
    const QString& copyFolder() const { return copy_; }
    const QString& francFolder() const { return francRenamed_; }
    const QString& euroFolder() const { return euroFolder_; }

private:
    class Rows;
    bool checkStop();
    bool convertCopy();
    bool makeCopy();
    void markEuroCompany();
    bool estimate();
    bool convertFile(int index);
    bool runFile(int index, Rows& rows, const Settings& settings);
    void swapFolders();
    Outcome abandon(bool tell = true);
    bool holdFranc();
    void progress(qint64 done, qint64 total);

    Request request_;
    ConversionView& view_;
    QVector<ConvertedFile> files_;
    QString data_;
    QString franc_;
    QString copy_;
    QString francRenamed_;
    QString euroFolder_;
    HeldDatabases francHeld_;
    bool copyMade_ = false;
    bool inUse_ = false;
    bool interrupted_ = false;
    int lastPercent_ = -1;
};

} // namespace euroconversion
