/*
 * Completes a title from a list held as one string, with "@" before and after each title, and
 * offers to add a title the list lacks. KeyDown decides whether the change that follows may be
 * completed, Change does the completing, and LostFocus checks the final text.
 */
#include "dialogs/address/ClsCivilite.h"

#include "company/settings/GeneralOptions.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Types.h"

namespace {

constexpr int kTitleBackspace = 8;
constexpr int kTitleDelete = 46;
const QChar kSeparator = QLatin1Char('@');

void addTitle(const QString& texte)
{
    auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("Civilite"), dao::dbOpenTable});
    rs->SetLockEdits(false);
    rs->AddNew();
    // Cut to the field's size, so a longer title is stored shortened.
    rs->Fields(QStringLiteral("Libelle")).SetValue(texte.left(rs->Fields(QStringLiteral("Libelle")).Size()));
    EnregistreModif(rs.get());
    FermeRecordset(rs);
    ListeCivilites();
}

} // namespace

void ClsCivilite::KeyDown(int keyCode)
{
    completion_ = keyCode != kTitleBackspace && keyCode != kTitleDelete;
}

void ClsCivilite::Change(address::EntryField& champ)
{
    const QString liste = currentSalutationList();
    if (guard_ || liste == QString(kSeparator))
        return;
    // setText below raises another change, which must not be completed in its turn.
    guard_ = true;
    const QString texte = champ.text();
    if (texte.isEmpty())
        completion_ = true;
    if (completion_ && !texte.isEmpty()) {
        // With "@M.@Mme@" and "Mm" typed, debut is 3 and fin is 7, giving "Mme" with its last
        // letter selected.
        const qsizetype debut = liste.indexOf(kSeparator + texte);
        if (debut >= 0) {
            const qsizetype fin = liste.indexOf(kSeparator, debut + 1);
            const QString titre = liste.mid(debut + 1, fin - debut - 1);
            champ.setText(titre);
            champ.select(texte.size(), titre.size());
        }
    }
    guard_ = false;
}

QString ClsCivilite::LostFocus(const QString& texte)
{
    if (texte.isEmpty())
        return QString();
    // The separators on both sides demand a whole title: "Mm" is not accepted because "Mme"
    // exists.
    if (currentSalutationList().contains(kSeparator + texte + kSeparator))
        return texte;
    if (AfficheMessage(QStringLiteral("?#Cette civilité n'existe pas.@Confirmez-vous sa création ?"),
                       QStringLiteral("Civilité"), QStringLiteral("&Oui;-+&Non"))
        == 1)
        addTitle(texte);
    return texte;
}
