#pragma once

#include "platform/ctl/Forward.h"

#include <QString>

class QLabel;

namespace lists {
class frmZUVListe;
}

namespace taxes {

// A rate as the VAT captions and account labels show it: "19,60 %".
QString rateText(double rate);

// A VAT code's caption; the marked one (the default, the article's) is
// underlined, as its mnemonic was.
void markCode(QLabel* label, int code, bool marked);

// The account chosen (button 0) in the accounting program's list goes
// into the field.
void takeChosenAccount(lists::frmZUVListe* liste, int indexBouton, ctl::StdSais* field);

// A field left with an entry error gets its former value back and the
// error is shown; true when it had one.
bool entryErrorRestored(ctl::StdSais* field, const QString& former);

} // namespace taxes
