/*
 * Works out which login a company needs and applies its outcome. planLogin() turns the user table
 * into a LoginPlan and leaves the last user's name in rightsState(), clearing it when named users
 * exist but none bears it. acceptLogin() and the grant functions then load a list of denied
 * rights.
 */
#include "security/users/Login.h"

#include "lists/views/SavedViews.h"
#include "platform/dao/Database.h"
#include "security/rights/Rights.h"
#include "security/users/UserTable.h"

namespace security {

namespace {

void applyRights(const QString& rights)
{
    LitDroitsUtilisateur(rights);
    // The lock follows right 104 of the list just loaded, so the load must come first.
    lists::setLayoutsLocked(!DroitAccorde(104));
}

} // namespace

LoginPlan planLogin(dao::Database* db)
{
    LoginPlan plan;
    rightsState().userName = lastUser();
    if (!db)
        return plan;
    const QList<UserRow> rows = readUsers(*db);
    if (rows.isEmpty())
        return plan;
    for (const UserRow& r : rows) {
        if (!isCompanyPasswordRow(r))
            continue;
        if (r.password.trimmed().isEmpty())
            return plan;
        plan.kind = LoginPlan::CompanyPassword;
        plan.expected = r.password.trimmed().toUpper();
        return plan;
    }
    plan.kind = LoginPlan::NamedUsers;
    const QString last = rightsState().userName;
    for (const UserRow& r : rows) {
        if (r.name.compare(last, Qt::CaseInsensitive) == 0 && !last.isEmpty()) {
            plan.name = r.name;
            plan.expected = r.password.trimmed().toUpper();
            plan.rights = r.rights;
            return plan;
        }
    }
    rightsState().userName.clear();
    return plan;
}

void grantAllRights()
{
    // The list holds denials, so an empty one denies nothing.
    applyRights(QString());
}

void grantCreatorRights()
{
    rightsState().userName.clear();
    rightsState().password.clear();
    grantAllRights();
}

void acceptLogin(const QString& name, const QString& password, const QString& rights)
{
    applyRights(rights);
    rightsState().userName = name;
    rightsState().password = password;
    setLastUser(name);
}

bool passwordMatches(const QString& typed, const QString& expected)
{
    // Only the typed side is normalised here: " abc " matches "ABC", but `expected` must already
    // be trimmed and upper case, as planLogin() makes it.
    return typed.trimmed().toUpper() == expected;
}

} // namespace security
