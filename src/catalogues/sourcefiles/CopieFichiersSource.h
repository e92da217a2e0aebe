#pragma once

#include <QString>

#include <functional>

// What the progress window of an import is asked while files are copied:
// `debut` once per file, then `pas`, which answers false when the user
// stopped the work.
struct ProgressionCopie {
    std::function<void(const QString& titre, const QString& fichier)> debut;
    std::function<bool(const QString& fichier)> pas;
};

// Checks that a source folder holds the files an import needs ("A.TXT|B.TXT":
// any one; "T1.DAT+T2.DAT": all; "*" allowed). A diskette ("A:" or "B:") is
// copied into the company folder, diskette after diskette, and `source` then
// names that folder. `fichiers` returns the file name found; `titre` names
// the kind of files in messages. True when the files are available.
bool CopieFichiersSource(QString& source, QString& fichiers, bool& disquette, const QString& titre,
                         const ProgressionCopie& progression, bool silencieux = false);
