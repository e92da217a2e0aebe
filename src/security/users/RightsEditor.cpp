/*
 * Checks and stores the access rights of a company, either as one company password or as named
 * users with their denied options. The constructor loads the option catalogue, whose order ties
 * each flag of a selection to its code. reset() and load() build an entry from the user table, and
 * validate() turns the edited entry back into rows. The two modes exclude each other: saving one
 * removes the rows of the other. Saving a user or removing one also requires that somebody keeps
 * right 6.
 */
#include "security/users/RightsEditor.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "security/rights/Rights.h"
#include "security/users/UserTable.h"

namespace security {

namespace {

const QString kValidation = QStringLiteral("Validation");
const QString kManagementNeeded = QStringLiteral("Vous devez definir au moins un utilisateur qui détient@"
                                                 "un contrôle sur les droits d'accès de tous les utilisateurs.");

RightsEditor::Outcome refuse(const QString& text)
{
    AfficheMessage(text, kValidation);
    return RightsEditor::Outcome::Refused;
}

// The list names what is denied, so the right is kept when its code is absent. "/56/" does not
// deny right 6, because the code is searched with both its slashes.
bool keepsManagement(const QString& deniedList)
{
    return !listDenies(deniedList, QString::number(kRightsManagement));
}

} // namespace

RightsEditor::RightsEditor(dao::Database& db) : db_(db)
{
    auto rs = db_.OpenRecordset(QStringLiteral("SysDroits"), dao::dbOpenTable);
    for (; !rs->Eof(); rs->MoveNext())
        options_ << RightsOption{rs->Fields(QStringLiteral("Code")).Value().toString().trimmed(),
                                 rs->Fields(QStringLiteral("Nom")).Value().toString()};
}

RightsEntry RightsEditor::reset() const
{
    RightsEntry e;
    // With no denial known yet, every option starts as allowed.
    e.selected = QList<bool>(options_.size(), true);
    const QList<UserRow> rows = readUsers(db_);
    for (const UserRow& r : rows) {
        if (isCompanyPasswordRow(r)) {
            e.password = r.password;
            return e;
        }
    }
    // Reached only without a company-password row: any row left is a named user, and an empty
    // table gives the company-password mode with a blank password.
    e.selective = !rows.isEmpty();
    return e;
}

std::optional<RightsEntry> RightsEditor::load(const QString& name) const
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<UserRow> row = findUser(db_, name.trimmed());
    // The company-password row is treated as an unknown name, so it can never be edited as a user.
    if (!row || isCompanyPasswordRow(*row))
        return std::nullopt;
    AfficheEtat(QStringLiteral("Lecture des droits en cours ..."));
    RightsEntry e;
    e.selective = true;
    e.name = row->name;
    e.password = row->password;
    e.selected = selectionOf(row->rights);
    AfficheEtat(QString());
    return e;
}

QList<bool> RightsEditor::selectionOf(const QString& deniedList) const
{
    // Built in catalogue order, so entry i of the result belongs to options_[i], which deniedOf()
    // relies on.
    QList<bool> selected;
    for (const RightsOption& o : options_)
        selected << !listDenies(deniedList, o.code);
    return selected;
}

// The inverse of selectionOf() for the codes in the catalogue. With options 6, 49 and 56 and the
// flags true, false, false it gives "/49//56/". A selection shorter than the catalogue leaves the
// remaining options allowed, and a denied code that the catalogue lacks does not come back.
QString RightsEditor::deniedOf(const QList<bool>& selected) const
{
    QString list;
    for (int i = 0; i < options_.size(); ++i)
        if (!selected.value(i, true))
            list += QLatin1Char('/') + options_[i].code + QLatin1Char('/');
    return list;
}

bool RightsEditor::anotherKeepsManagement(const QString& name) const
{
    // The named user is left out because that row is about to be rewritten or deleted, so its
    // present rights prove nothing. The comparison ignores case, and the company-password row does
    // not count as a user.
    for (const UserRow& r : readUsers(db_))
        if (!isCompanyPasswordRow(r) && r.name.compare(name.trimmed(), Qt::CaseInsensitive) != 0
            && keepsManagement(r.rights))
            return true;
    return false;
}

RightsEditor::Outcome RightsEditor::validate(const RightsEntry& entry)
{
    // Name and password are stored in upper case, the form in which planLogin() prepares the
    // expected password.
    const QString name = entry.name.trimmed().toUpper();
    const QString password = entry.password.trimmed().toUpper();
    if (entry.selective) {
        if (name.isEmpty())
            return refuse(QStringLiteral("i#Le nom de l'utilisateur doit être renseigné."));
        if (password.isEmpty())
            return refuse(QStringLiteral("i#Le mot de passe de l'utilisateur doit être renseigné."));
        // An empty selection is refused here too, since it contains no true.
        if (!entry.selected.contains(true))
            return refuse(QStringLiteral("i#Une option au moins doit être sélectionnée !"));
    }
    // Both texts are tested in the trimmed upper-case form that will be written, and in
    // company-password mode as well.
    for (const QString& text : {name, password}) {
        const QString refusal = uncodableRefusal(text);
        if (!refusal.isEmpty())
            return refuse(refusal);
    }

    const QList<UserRow> rows = readUsers(db_);
    bool companyRow = false;
    for (const UserRow& r : rows)
        companyRow = companyRow || isCompanyPasswordRow(r);
    // True while no named user exists: the table is empty or holds the company password. Nobody
    // else can then keep right 6, so the user being saved must.
    const bool first = rows.isEmpty() || companyRow;

    if (entry.selective) {
        const QString denied = deniedOf(entry.selected);
        if (!keepsManagement(denied)) {
            if (first)
                return refuse(QStringLiteral("i#") + kManagementNeeded);
            if (!anotherKeepsManagement(name))
                return refuse(QStringLiteral("!#") + kManagementNeeded);
        }
        // Deleting the company password and writing the first user belong together: a failure
        // between them must not leave the company without either.
        dao::Transaction t(db_);
        if (companyRow)
            deleteUser(db_, kCompanyPasswordName);
        writeUser(db_, {name, password, denied});
        t.Commit();
        // Users who edit their own entry work under the new list at once, without logging in
        // again.
        if (rightsState().userName.compare(name, Qt::CaseInsensitive) == 0)
            LitDroitsUtilisateur(denied);
        return Outcome::Saved;
    }

    if (!first) {
        const int answer = AfficheMessage(QStringLiteral("?#Des droits d'accès ont déjà été définis pour"
                                                         "@un ou plusieurs utilisateurs de la société."
                                                         "@Ce nouveau droit implique leur suppression."
                                                         "@@Confirmez-vous ce choix ?"),
                                          kValidation, QStringLiteral("&Confirmer;+-&Annuler"));
        // 1 is the first button, Confirmer; any other answer leaves the table as it was.
        if (answer != 1)
            return Outcome::Cancelled;
        AfficheEtat(QStringLiteral("Suppression des droits en cours ..."));
    }
    dao::Transaction t(db_);
    if (first)
        deleteUser(db_, kCompanyPasswordName);
    else
        db_.Execute(QStringLiteral("DELETE FROM Sysutil;"));
    // A blank password writes no row. The table is then empty, which planLogin() reads as NoLogin.
    if (!password.isEmpty())
        writeUser(db_, {kCompanyPasswordName, password, QString()});
    t.Commit();
    AfficheEtat(QString());
    return Outcome::Saved;
}

bool RightsEditor::remove(const QString& name)
{
    const std::optional<UserRow> row = findUser(db_, name.trimmed());
    if (!row || isCompanyPasswordRow(*row))
        return false;
    // This check comes before the confirmation, so the user is not asked about a deletion that
    // would be refused.
    if (!anotherKeepsManagement(row->name)) {
        AfficheMessage(QStringLiteral("i#Impossible de supprimer le dernier utilisateur"
                                      "@qui détient un contrôle sur les droits d'accès"
                                      "@de tous les utilisateurs."),
                       QStringLiteral("Suppression"));
        return false;
    }
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression des@droits d'accès de cet utilisateur ?"),
                       QStringLiteral("Suppression"), QStringLiteral("&Confirmer;+-&Annuler"))
        != 1)
        return false;
    deleteUser(db_, row->name);
    // A deleted user must not stay the current one; the rights already loaded are left as they
    // are.
    if (rightsState().userName.compare(row->name, Qt::CaseInsensitive) == 0)
        rightsState().userName.clear();
    return true;
}

} // namespace security
