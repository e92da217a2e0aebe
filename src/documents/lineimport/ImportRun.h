#pragma once

#include "documents/lineimport/DocumentParts.h"
#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace body {
class BodySurvey;
}

namespace lineimport {

// Each import empties the shared line clipboard, fills it, hands it to
// `paste` and empties it again. On any failure the clipboard is emptied
// before the error goes on, so that half an import is never pasted later;
// files are renamed only once their lines were pasted. `paste` tells
// whether the lines went in.
using Paste = std::function<bool()>;

// A part of another document; `euro` is the source document's DossierEuro.
void importDocumentPart(const std::vector<NumberedLine>& lignes, qint32 numLig, bool euro, const Paste& paste);

// A line file, then renamed ".OLD".
void importLineFile(dao::Database& db, body::BodySurvey* survey, const QString& path, const Paste& paste);

// Survey exports, one section each, then each renamed ".OLD".
void importSurveyExports(dao::Database& db, body::BodySurvey* survey, const QStringList& paths, const Paste& paste);

// Gives the file the extension "OLD" in place of its last three characters,
// deleting a file of that name first; a name already ending in "OLD" is
// kept.
void renameToOld(const QString& path);

} // namespace lineimport
