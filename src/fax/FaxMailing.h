#pragma once

#include "platform/dao/Forward.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The fax mailing without its window: the selection of the parties, the
// planned moment, and the run driven by the window's timer that hands one
// fax per party to the print engine and keeps at most ten of them waiting.
namespace fax {

// Identifiers joined by "," as long as the text stays within `limit`
// characters; the first one that would pass it is dropped with all after.
struct JoinedCodes {
    QString text;
    int kept = 0;
    bool cut = false;
};
JoinedCodes joinCodes(const QStringList& codes, int limit = 255);

// The texts of the selection fields and the saved filter's condition.
struct MailingCriteria {
    QString familles;   // "Toutes" or empty: all
    QString tiers;      // "Tous" or empty: all
    QString secteurs;   // "Toutes" or empty: all
    QString filtre;     // a condition on `Tiers`, empty for none
};
// The selection of `Tiers`; nullopt when a field was refused (the
// message is shown).
std::optional<QString> mailingQuery(const MailingCriteria& criteria);
// The same selection kept to one party, for the pages of its own fax: a
// customer and a supplier may share a code, so its family keeps them apart.
QString onePartyQuery(const QString& query, const QString& code, const QString& famille = QString());

// Field 3 (today when empty) and field 4 (the current time when empty).
QDateTime plannedMoment(const QString& date, const QString& time, const QDateTime& now);
// Reached to the minute.
bool isDue(const QDateTime& planned, const QDateTime& now);

struct Party {
    QString code;
    QString nom;
    QString fax;
    QString famille;   // "Client" or "Fournisseur"
};

// Makes the view `Tiers` of the company database when missing.
void prepareTiers(dao::Database& company);
// The rows of the selection, in its order.
QList<Party> partiesOf(dao::Database& company, const QString& query);

// The layouts of edition "MAILFAX" in the print-layout database: number
// and name, by number.
struct MailingLayout {
    int number = 0;
    QString name;
};
QList<MailingLayout> mailingLayouts(dao::Database& editions);

// This workstation's mailing faxes still waiting in `ListeFax`.
int waitingMailingFaxes(dao::Database& faxDb, const QString& poste);
// Deletes this workstation's waiting mailing faxes and their page files
// (relative to `dataDirectory`); other workstations' stay.
void cancelMailingFaxes(dao::Database& faxDb, const QString& poste, const QString& dataDirectory);

class FaxMailingRun {
public:
    struct Services {
        std::function<QList<Party>()> parties;    // the selection's rows
        std::function<bool(const Party&)> print;  // false: the print job stopped
        std::function<dao::Database*()> faxDatabase;
        std::function<QDateTime()> now;
        QString poste;
    };
    enum class State { Idle, Requested, Running, Draining };
    static constexpr int kMaxWaiting = 10;

    explicit FaxMailingRun(Services services);

    // Validation with the fax output: the request is marked for the other
    // workstations and the fax server, the timer does the rest.
    void request(const QString& date, const QString& time);
    // One timer tick; true when the mailing ended at this tick.
    bool tick();
    // Drops the request and the marks (unload, end of the run).
    void clear();

    State state() const { return state_; }
    int printed() const { return next_; }

private:
    void start();
    bool printWhileRoom();
    int waiting();

    Services services_;
    State state_ = State::Idle;
    QString date_;
    QString time_;
    QList<Party> parties_;
    int next_ = 0;
    bool ticking_ = false;
};

} // namespace fax
