#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace followup {

// The columns of a document line that a follow-up is built from.
struct SupportLine {
    int numLig = 0;
    int numBuf = 0;
    QChar type = QLatin1Char(' ');
    int nivTr = 1;
    int nivOuv = 0;
    QString codeElem;
    QString libelle;
    double qte = 0;
    QString unite;
    double deb = 0;
    double fg = 0;
    double pr = 0;
    double pv = 0;
    double pvEuro = 0;
    double temps = 0;
    QString fourSsTrait;
    bool variante = false;

    bool subcontracted() const { return marksSubcontracting(type, fourSsTrait); }
};

struct SupportDocument {
    bool dossierEuro = false;
    std::vector<SupportLine> lines; // in NumLig order
};

// The estimate ("D") or invoice ("F") `code` with its lines; none when the
// document does not exist.
std::optional<SupportDocument> readSupportDocument(dao::Database& db, QChar typeSupport, const QString& code);

} // namespace followup
