#pragma once

#include <QString>

// Where editions are archived and restored from: section "SvgEdition" of
// the company settings.
namespace printing::archives {

struct LibraryChoice {
    enum Kind { Path, Ask, Invalid };
    Kind kind = Path;
    QString path;   // native, for Path
};

// "CheminSvgDefaut": "?" asks each time; empty gives the company folder's
// default library, written back; a name alone lies in the company folder;
// a path with a folder gets that folder made; a path whose only separator
// is its first character is invalid.
LibraryChoice archivingLibrary();

// "DernBaseSauvee": the library last used.
QString lastLibrary();
void setLastLibrary(const QString& path);

// The open company's folder, ending with "/".
QString companyFolder();

} // namespace printing::archives
