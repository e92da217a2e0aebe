#pragma once

#include "dialogs/address/EntryField.h"
#include "platform/dao/Forward.h"

#include <memory>

// Postcode and town completion over the postcode database of the data
// directory. Every instance shares one connection and one table cursor,
// opened by the first and kept until `FermeDonnees`.
class Adresse {
public:
    Adresse();

    // The postcode field lost the focus: a changed postcode brings its town,
    // or empties the town when it has none.
    void CPLostFocus(address::EntryField& cp, address::EntryField& ville);
    // The town's text changed: from the third typed character, completes it
    // with the first matching town and selects the added part.
    void VilleChange(address::EntryField& cp, address::EntryField& ville);
    // The town field lost the focus: an unknown pair is offered for adding,
    // a town without postcode brings its postcode.
    void VilleLostFocus(address::EntryField& cp, address::EntryField& ville);

    // The town field's key-down: Backspace and Delete are not completed.
    void PrKeyDown(int keyCode);
    // False adds unknown pairs without asking.
    void PrAffMessage(bool afficher) { messages_ = afficher; }

private:
    bool messages_ = true;
    bool completion_ = true;
    qint16 typedLength_ = 0;
    qint16 completionCount_ = -1;
    bool programmatic_ = false;
    bool guard_ = false;
};

// Closes the shared cursor, then the postcode database; the next use opens
// them again.
void FermeDonnees();

namespace address {
// The shared connection to the postcode database, null while closed.
std::shared_ptr<dao::Database> postcodeDatabase();
} // namespace address
