#pragma once

#include "platform/dao/Forward.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace platformfax {
class FaxModem;
}

// Sending one waiting or failed fax at once, by hand: the attempts the
// settings allow through EmetFax, then the journal line (and the page file
// deleted) or the failed fax.
namespace fax {

enum class FaxSource { Waiting, Failed }; // `ListeFax`, `Erreur`

struct SendReport {
    QString result;
    int attempts = 0;
    bool sent = false;
};

// `attemptsSetting` 0 still makes one attempt. A cancel asked meanwhile
// (the service's cancel flag) ends the loop with "Emission annulée". The
// row gone meanwhile gives an empty result and nothing written.
SendReport sendNow(dao::Database& db, FaxSource source, long id, platformfax::FaxModem& modem, int attemptsSetting,
                   const std::function<QDateTime()>& now = [] { return QDateTime::currentDateTime(); });

// The line speed of the send control's speed index (0 2400 ... 5 14400).
int lineSpeed(int speedIndex);

} // namespace fax
