#pragma once

#include "platform/files/WholeFile.h"

#include <QString>

namespace company {

// A company folder is whole or absent after a crash: the company list and
// the openings take a folder only once it holds its identity file, which a
// creation puts in place last. Until then the folder carries this mark, and
// its number stays locked (one byte of the data directory's lock file) for
// as long as its creator lives.
inline constexpr auto kUnfinishedMark = "Creation.inachevee";
inline constexpr auto kCreationLockFile = "Creation.lck";

// The folder of a company being created: the smallest number whose folder
// does not exist, or whose creation was left unfinished by a workstation
// that is gone (that folder is emptied and its number taken again). A
// creation under way on another workstation keeps its number.
class NewCompanyFolder {
public:
    explicit NewCompanyFolder(const QString& dataDirectory);
    // Lets the number go; the folder stays as it is (whole, or unfinished
    // for the next creation to take).
    ~NewCompanyFolder();
    NewCompanyFolder(const NewCompanyFolder&) = delete;
    NewCompanyFolder& operator=(const NewCompanyFolder&) = delete;

    // Empty when no folder was taken: every number is used, or the mark
    // could not be written (`error()` then says why).
    QString name() const { return name_; }
    files::WriteError error() const { return error_; }

    // The identity file is in place: the company is whole.
    void finish();
    // The creation failed: the folder goes, its mark last; false when
    // something stayed (the next creation empties it).
    bool abandon();

private:
    bool take(int number, const QString& base);
    void dropStaleMark(int number, const QString& path);
    void unlock(int number);
    void release();

    int lock_ = 0;
    int number_ = 0;
    QString name_;
    QString path_;
    files::WriteError error_ = files::WriteError::None;
};

// A folder no creation finished: no identity file, and empty or marked.
bool folderUnfinished(const QString& folderPath);

} // namespace company
