#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QString>
#include <QVector>

// What the follow-up record form asks of the follow-up tables, apart from
// its window.
namespace followup {

// The answer to a treatment chosen for a support document: nothing to say,
// or a message offering to switch to another treatment (`switchTo`), or
// refusing the treatment (`switchTo` empty).
struct TreatmentCheck {
    QString message;
    QString buttons;
    QString switchTo;
    bool accepted() const { return message.isEmpty(); }
};

// `type` "D" estimates, "F" invoices; `supports` the follow-up's list.
TreatmentCheck checkTreatment(const QString& supports, const QString& code, const QString& treatment,
                              const QString& type);

// The support list as the form shows it: the codes joined by ", ".
QString supportListText(const QString& supports);

// The header of an estimate ("D") or invoice ("F"); `exists` false when
// there is none of that code.
struct DocumentHeader {
    bool exists = false;
    QString client;
    QString nom;
    QString sujet; // line breaks made spaces
};
DocumentHeader readDocumentHeader(dao::Database& db, const QString& type, const QString& code);

// The unreferenced supplies of a follow-up, by the start of their label.
struct UnreferencedSupply {
    QString code;
    QString libelle;
};
QVector<UnreferencedSupply> unreferencedSupplies(dao::Database& db, const QString& suivi);

} // namespace followup
