/*
 * Reads and writes the user table and the encoded fields in it, so that callers handle plain text
 * only. Each function opens its own recordset through openTable(), which selects the index that
 * both the reading order and the searches depend on. The workstation's last user is kept apart, in
 * the company settings under a section per station. The helpers for denied lists and the encoding
 * check work on text alone.
 */
#include "security/users/UserTable.h"

#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "security/rights/RightsCodec.h"

namespace security {

namespace {

const QString kTable = QStringLiteral("SysUtil");
const QString kIndex = QStringLiteral("Nom");

std::unique_ptr<dao::Recordset> openTable(dao::Database& db)
{
    auto rs = db.OpenRecordset(kTable, dao::dbOpenTable);
    // Seek works on the current index of a table recordset, so it must be chosen before any
    // search.
    rs->SetIndex(kIndex);
    return rs;
}

UserRow rowOf(dao::Recordset& rs)
{
    return {rs.Fields(QStringLiteral("Nom")).Value().toString(), LitChampCode(rs, QStringLiteral("CodeUtil")),
            LitChampCode(rs, QStringLiteral("Droits"))};
}

QString section()
{
    return QStringLiteral("Poste : ") + currentStationNumber();
}

} // namespace

bool isCompanyPasswordRow(const UserRow& row)
{
    // Compared exactly, leading blanks included, so a user called "Z" is not taken for the company
    // password.
    return row.name == kCompanyPasswordName;
}

QList<UserRow> readUsers(dao::Database& db)
{
    QList<UserRow> rows;
    auto rs = openTable(db);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        rows << rowOf(*rs);
    return rows;
}

std::optional<UserRow> findUser(dao::Database& db, const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    auto rs = openTable(db);
    rs->Seek(QStringLiteral("="), {name});
    if (rs->NoMatch())
        return std::nullopt;
    return rowOf(*rs);
}

QStringList userNames(dao::Database& db)
{
    QStringList names;
    for (const UserRow& r : readUsers(db))
        if (!isCompanyPasswordRow(r))
            names << r.name;
    return names;
}

void writeUser(dao::Database& db, const UserRow& row)
{
    auto rs = openTable(db);
    rs->Seek(QStringLiteral("="), {row.name});
    // An existing row is edited in place, so writing the same name twice replaces its password and
    // rights and adds no second row. The name is set only on a new row.
    if (rs->NoMatch()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Nom")).SetValue(row.name);
    } else {
        rs->Edit();
    }
    EcritChampCode(*rs, QStringLiteral("CodeUtil"), row.password);
    EcritChampCode(*rs, QStringLiteral("Droits"), row.rights);
    rs->Update();
}

void deleteUser(dao::Database& db, const QString& name)
{
    auto rs = openTable(db);
    rs->Seek(QStringLiteral("="), {name});
    // Deleting an unknown name does nothing; RightsEditor::validate() counts on this when the
    // table is still empty.
    if (!rs->NoMatch())
        rs->Delete();
}

QString lastUser()
{
    return LitParametreDossier(section(), QStringLiteral("Utilisateur")).trimmed();
}

void setLastUser(const QString& name)
{
    EcritParametreDossier(section(), QStringLiteral("Utilisateur"), name);
}

QString deniedList(const QList<int>& denied)
{
    QString list;
    for (int d : denied)
        list += QLatin1Char('/') + QString::number(d) + QLatin1Char('/');
    return list;
}

bool listDenies(const QString& list, const QString& code)
{
    // The slashes around the code prevent partial matches: in "/49//56/" code "56" is found, but
    // "5" and "6" are not.
    return list.contains(QLatin1Char('/') + code.trimmed() + QLatin1Char('/'));
}

QString uncodableRefusal(const QString& text)
{
    // The text is encoded and decoded again, and any difference means the stored value would not
    // read back as typed.
    if (DecodeDroits(CodeDroits(text)) == text)
        return QString();
    return QStringLiteral("!#Ce texte contient un caractère qui ne peut pas être enregistré."
                          "@Utilisez des lettres, des chiffres ou des signes courants.");
}

} // namespace security
