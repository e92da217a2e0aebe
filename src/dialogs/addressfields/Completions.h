#pragma once

#include "dialogs/address/Adresse.h"
#include "dialogs/address/ClsCivilite.h"
#include "dialogs/addressfields/SaisField.h"
#include "platform/ctl/Forward.h"

#include <QObject>

namespace address {

// A form's postcode/town pair wired to one `Adresse`: key-downs and changes
// of the town, leaving of either field. Lives as long as the town field.
class AddressCompletion : public QObject {
    Q_OBJECT
public:
    AddressCompletion(ctl::StdSais* cp, ctl::StdSais* ville);
    Adresse& completer() { return adresse_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SaisField cp_;
    SaisField ville_;
    Adresse adresse_;
};

// A form's title field wired to one `ClsCivilite`; the answer on leaving
// replaces the field's text. Lives as long as the field.
class TitleCompletion : public QObject {
    Q_OBJECT
public:
    explicit TitleCompletion(ctl::StdSais* titre);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ctl::StdSais* field_;
    SaisField titre_;
    ClsCivilite civilite_;
};

// What a form calls: each completion is made only when its general option
// ("Codes postaux", "Civilité") is on; null otherwise.
AddressCompletion* completeAddress(ctl::StdSais* cp, ctl::StdSais* ville);
TitleCompletion* completeTitle(ctl::StdSais* titre);

} // namespace address
