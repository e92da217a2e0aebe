#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The user table `SysUtil` of the company: named users with their password
// and denied rights, or one row holding the company password.
namespace security {

// A name no user can type.
inline const QString kCompanyPasswordName = QString(8, QLatin1Char(' ')) + QLatin1Char('Z');

struct UserRow {
    QString name;
    QString password;  // decoded
    QString rights;    // decoded list of denied rights, "/49//56/"
};

bool isCompanyPasswordRow(const UserRow& row);

// Every row in `Nom` order, the company-password row among them.
QList<UserRow> readUsers(dao::Database& db);
std::optional<UserRow> findUser(dao::Database& db, const QString& name);
// The named users only.
QStringList userNames(dao::Database& db);

// Writes the row, adding it when new.
void writeUser(dao::Database& db, const UserRow& row);
void deleteUser(dao::Database& db, const QString& name);

// The workstation's last user, in the company settings.
QString lastUser();
void setLastUser(const QString& name);

// Each denied right between its own two "/": 49 and 56 give "/49//56/".
QString deniedList(const QList<int>& denied);
bool listDenies(const QString& list, const QString& code);

// Empty when the text survives the field encoding; otherwise the refusal
// (character 255 would read back as a blank, control characters not at all).
QString uncodableRefusal(const QString& text);

} // namespace security
