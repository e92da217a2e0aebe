/*
 * Keeps the standard letters in one recordset held open on its code index for the lifetime of the
 * object. Reads and saves first go through `seek`, which leaves the matching record current for
 * the call that follows, so the record position is shared state between the methods. The free
 * function `Enregistre` sits above them and decides whether a letter typed in a form is added
 * under a proposed code, added under a typed one, replaces an existing letter or updates its own.
 * It reports the outcome as an `Issue`.
 */
#include "parties/letters/LettresType.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/RecordAsAsked.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Strings.h"

namespace letters {

namespace {

const QString kTable = QStringLiteral("LettreType");
const QString kIndex = QStringLiteral("Code");

} // namespace

LettresType::LettresType(dao::Database& database) : table_(openTableOnIndex(&database, kTable, kIndex))
{
    // Optimistic locking: the record is locked only while the update is written, not from `Edit`
    // on.
    table_->SetLockEdits(false);
}

LettresType::~LettresType()
{
    FermeRecordset(table_);
}

// A blank code never matches, and trailing spaces do not count: "AB  " finds "AB". On success the
// record found is the current one, which `row`, `load` and `save` rely on.
bool LettresType::seek(const QString& code)
{
    const QString key = runtime::RTrim(code);
    return !key.isEmpty() && ChercheCle(table_.get(), QStringLiteral("="), {key});
}

bool LettresType::exists(const QString& code)
{
    return seek(code);
}

QVector<QVariant> LettresType::row(const QString& code)
{
    return seek(code) ? table_->Values() : QVector<QVariant>();
}

bool LettresType::load(const QString& code, Lettre& found)
{
    if (!seek(code))
        return false;
    auto text = [this](const char* field) { return LitValeurChamp(table_.get(), QString::fromLatin1(field)).toString(); };
    found = {text("Code"), text("Libelle"), text("note")};
    return true;
}

int LettresType::save(const Lettre& lettre)
{
    const QString code = runtime::RTrim(lettre.code);
    if (seek(code)) {
        table_->Edit();
    } else {
        table_->AddNew();
        table_->Fields(QStringLiteral("Code")).SetValue(code);
    }
    table_->Fields(QStringLiteral("Libelle")).SetValue(lettre.libelle);
    table_->Fields(QStringLiteral("note")).SetValue(lettre.note);
    // A refused write leaves the pending edit or addition open, so it is cancelled before the
    // failure is returned.
    if (EnregistreModif(table_.get()) == 0)
        return 0;
    table_->CancelUpdate();
    return 1;
}

QString LettresType::saveUnderProposed(const Lettre& lettre)
{
    // The code is left out here: `saveUnderProposedCode` receives the started addition together
    // with the proposed code and gives back the code used.
    table_->AddNew();
    table_->Fields(QStringLiteral("Libelle")).SetValue(lettre.libelle);
    table_->Fields(QStringLiteral("note")).SetValue(lettre.note);
    const QString code =
        saveUnderProposedCode(table_.get(), QStringLiteral("Code"), kCodeWidth, runtime::RTrim(lettre.code)).toString();
    // The addition is cancelled only if it is still pending; `CancelUpdate` has nothing to cancel
    // once the recordset has left add mode.
    if (code.isEmpty() && table_->EditMode() == dao::dbEditAdd)
        table_->CancelUpdate();
    return code;
}

QString LettresType::nextFreeCode()
{
    const QString code = ProchainCode(table_.get(), QStringLiteral("Code"), kCodeWidth).toString();
    // `seek` needs the code index current, so it is selected again after the search for a free
    // code.
    table_->SetIndex(kIndex);
    return code;
}

Issue Enregistre(LettresType& lettres, const SaisieLettre& saisie, const QString& codePropose, QString* codeDonne)
{
    if (!saisie.modifiee)
        return Issue::Inchangee;
    const QString propose = runtime::RTrim(codePropose);
    // Only a new letter whose code still equals the proposal comes here. If "12" was proposed and
    // the user typed "15", the letter goes on to the replacement check below.
    if (!saisie.modification && !propose.isEmpty() && runtime::RTrim(saisie.lettre.code) == propose) {
        const QString code = lettres.saveUnderProposed(saisie.lettre);
        if (code.isEmpty())
            return Issue::Refusee;
        if (codeDonne)
            *codeDonne = code;
        EcritDernierCode(kTable, code);
        SignaleCodeAttribue(propose, code, QStringLiteral("Lettre-type"));
        return Issue::Creee;
    }
    if (codeDonne)
        *codeDonne = runtime::RTrim(saisie.lettre.code);
    // The stored values are kept from before the question, so they can be compared with a second
    // reading once the user has answered; the record may change while the message is open.
    const QVector<QVariant> existante = lettres.row(saisie.lettre.code);
    const bool remplace = !existante.isEmpty() && !saisie.modification;
    if (remplace
        && (AfficheMessage(QStringLiteral("?#Ce code correspond à une lettre.@Voulez-vous remplacer cette lettre ?"),
                           QStringLiteral("Lettre existante"), QStringLiteral("&Oui;+-&Non"))
                != 1
            || !RemplacementToujoursValable(existante, lettres.row(saisie.lettre.code))))
        return Issue::Refusee;
    if (lettres.save(saisie.lettre) != 0)
        return Issue::Refusee;
    if (saisie.modification)
        return Issue::Modifiee;
    if (remplace)
        return Issue::Remplacee;
    EcritDernierCode(kTable, runtime::RTrim(saisie.lettre.code));
    return Issue::Creee;
}

} // namespace letters
