/*
 * Finds a town from its postcode or a postcode from its town, and completes a town while it is
 * typed. Lookups go through cedex, which opens the database and table when first needed and puts
 * the one shared cursor on the wanted index, so a search has to follow before a field is read.
 * Text that VilleChange writes comes back to it as a new change, and flags in the object stop that
 * loop.
 */
#include "dialogs/address/Adresse.h"

#include "core/messages/AfficheMessage.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace {

// Windows virtual-key codes, the form in which PrKeyDown receives the key.
constexpr int kBackspace = 8;
constexpr int kDelete = 46;
constexpr int kFirstCompletedLength = 3;

// Members are destroyed in reverse order, so the cursor goes before the connection it was opened
// on.
struct Shared {
    std::shared_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> cedex;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// The table cursor on the wanted index; null when the data directory has no
// postcode database, the fields then being left as typed.
dao::Recordset* cedex(const QString& index)
{
    Shared& s = shared();
    if (!s.db) {
        const QString path = files::nativePath(files::folderText(startup::dataDirectory()) + QStringLiteral("Cedex.MDB"));
        if (!QFileInfo::exists(path))
            return nullptr;
        s.db = OuvreBase({path});
    }
    if (!s.cedex) {
        s.cedex = OuvreTable(s.db.get(), {QStringLiteral("Cedex"), dao::dbOpenTable});
        s.cedex->SetLockEdits(false);
    }
    // The callers take turns on the CP, Ville and CPVille indexes of this one cursor.
    if (s.cedex->Index().compare(index, Qt::CaseInsensitive) != 0)
        s.cedex->SetIndex(index);
    return s.cedex.get();
}

QString town(dao::Recordset* rs)
{
    return LitValeurChamp(rs, QStringLiteral("Ville")).toString();
}

bool startsAsTyped(const QString& found, const QString& typed)
{
    return found.left(typed.size()).toUpper() == typed.toUpper();
}

} // namespace

// The postcode database opens at the first postcode or town looked up, not
// with the form: over a shared folder a record opened and left without an
// address typed would pay for it at every opening.
Adresse::Adresse() = default;

void Adresse::CPLostFocus(address::EntryField& cp, address::EntryField& ville)
{
    // An unchanged postcode leaves the town alone, so passing through the field does not overwrite
    // a town already chosen.
    dao::Recordset* rs = cp.text() != cp.valueOnFocus() ? cedex(QStringLiteral("CP")) : nullptr;
    if (rs) {
        if (ChercheCle(rs, QStringLiteral("="), {cp.text()})) {
            ville.setText(town(rs));
            completion_ = true;
        } else {
            ville.setText(QString());
            // Set after setText, because emptying the town runs VilleChange, which turns
            // completion back on.
            completion_ = false;
        }
        ville.selectAllLater();
    }
    completionCount_ = -1;
    programmatic_ = false;
}

void Adresse::VilleChange(address::EntryField& cp, address::EntryField& ville)
{
    const QString texte = ville.text();
    if (texte.isEmpty()) {
        completionCount_ = -1;
        completion_ = true;
    }
    // A refusal counts for one change only: without it, the letters just erased would be completed
    // again at once.
    if (!completion_) {
        completion_ = true;
        return;
    }
    // The nested change caused by setText below must not count the completed letters as typed.
    if (!programmatic_)
        typedLength_ = static_cast<qint16>(texte.size());
    if (guard_)
        return;
    if (typedLength_ >= kFirstCompletedLength) {
        const QString typed = texte.left(typedLength_);
        const QString code = cp.text();
        dao::Recordset* rs = cedex(code.isEmpty() ? QStringLiteral("Ville") : QStringLiteral("CPVille"));
        const QVariantList key = code.isEmpty() ? QVariantList{typed} : QVariantList{code, typed};
        // The search stops at the first key not below the typed one, which may be a town with
        // another beginning, hence the second test.
        if (rs && ChercheCle(rs, QStringLiteral(">="), key) && startsAsTyped(town(rs), typed)) {
            const QString complete = town(rs);
            programmatic_ = true;
            guard_ = true;
            ville.setText(complete);
            guard_ = false;
            if (code.isEmpty()) {
                ville.select(typedLength_, complete.size());
            } else {
                // With a postcode the selection start is counted: at the third letter typed the
                // count goes from -1 to 0 and selects from 3, at the fourth it reaches 1 and
                // selects from 4.
                ++completionCount_;
                ville.select(kFirstCompletedLength + completionCount_, complete.size());
            }
        }
    }
    programmatic_ = false;
}

void Adresse::PrKeyDown(int keyCode)
{
    if (keyCode == kBackspace || keyCode == kDelete)
        completion_ = false;
}

void Adresse::VilleLostFocus(address::EntryField& cp, address::EntryField& ville)
{
    completion_ = true;
    const QString code = cp.text();
    const QString nom = ville.text();
    if (nom != ville.valueOnFocus() && !code.isEmpty() && !nom.isEmpty()) {
        dao::Recordset* rs = cedex(QStringLiteral("CPVille"));
        // Only an exact pair counts as known; the same town under another postcode is still
        // offered for adding.
        if (rs && !ChercheCle(rs, QStringLiteral("="), {code, nom})) {
            const bool creer = !messages_
                || AfficheMessage(QStringLiteral("?#Confirmez-vous la création de la ville@") + nom
                                      + QStringLiteral(" pour le code postal ") + code + QStringLiteral(" ?"),
                                  QStringLiteral("Saisie d'un code postal"), QStringLiteral("&Oui;+-&Non"))
                    == 1;
            if (creer) {
                rs->AddNew();
                rs->Fields(QStringLiteral("CP")).SetValue(code.left(rs->Fields(QStringLiteral("CP")).Size()));
                rs->Fields(QStringLiteral("Ville")).SetValue(nom.left(rs->Fields(QStringLiteral("Ville")).Size()));
                EnregistreModif(rs);
            }
        }
    } else if (code.isEmpty() && !nom.isEmpty()) {
        // Reached without a postcode, even when the town is unchanged; an unknown town leaves the
        // postcode empty.
        dao::Recordset* rs = cedex(QStringLiteral("Ville"));
        if (rs && ChercheCle(rs, QStringLiteral("="), {nom}))
            cp.setText(LitValeurChamp(rs, QStringLiteral("CP")).toString());
    }
    completionCount_ = -1;
    programmatic_ = false;
}

void FermeDonnees()
{
    Shared& s = shared();
    FermeRecordset(s.cedex);
    FermeBase(s.db);
}

namespace address {

// Does not open the database itself: the result stays null until a lookup has gone through cedex.
std::shared_ptr<dao::Database> postcodeDatabase()
{
    return shared().db;
}

} // namespace address
