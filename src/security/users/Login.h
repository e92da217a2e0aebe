#pragma once

#include "platform/dao/Forward.h"

#include <QString>

// What the login of a company needs before its window shows, and what a
// successful login leaves behind.
namespace security {

struct LoginPlan {
    enum Kind {
        NoLogin,          // no company, no user, or an empty company password
        CompanyPassword,  // the company password alone
        NamedUsers
    };
    Kind kind = NoLogin;
    QString name;      // the workstation's last user when still known
    QString expected;  // upper case
    QString rights;    // of that user
};

// Reads the table and the workstation's last user; an unknown last user is
// forgotten. Without a company: NoLogin.
LoginPlan planLogin(dao::Database* db);

// Every right granted to nobody in particular (no login, or one company
// password).
void grantAllRights();

// A company just created has no users yet: its creator works in it as its
// administrator, not as the user of the company left.
void grantCreatorRights();

// The logged-in user's rights loaded, kept with the password for the links,
// and remembered as the workstation's last user.
void acceptLogin(const QString& name, const QString& password, const QString& rights);

// A typed password matches the stored one whatever its case: the stored one
// is upper case and the field does not force it.
bool passwordMatches(const QString& typed, const QString& expected);

} // namespace security
