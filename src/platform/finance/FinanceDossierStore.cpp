/*
 * Maps a dossier code to one database file in a configured folder, and builds that file, with its
 * tables, keys and single Dossier row, the first time it is opened. The folder is one setting for
 * the whole process, so setDossiersFolder has to run before a path is asked for. openDossier hands
 * the caller a database of its own; sqlText and provenanceApplication supply the values that
 * callers put into their SQL conditions.
 */
#include "platform/finance/FinanceDossierStore.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/TableDef.h"

#include <QDir>
#include <QFileInfo>

namespace finance {

namespace {
// Built on first use, so it does not depend on the order in which statics are initialised; empty
// until setDossiersFolder is called.
QString& folderSetting()
{
    static QString folder;
    return folder;
}

const char* const kSuffix = ".fin";

// The field list is split at semicolons and keeps its order: "NumEch;NumRgl" gives an index on two
// fields, NumEch first.
void addIndex(dao::Database& db, const QString& table, const QString& name, const QString& fields, bool primary)
{
    dao::TableDef def = db.TableDefs()[table];
    dao::Index index = def.CreateIndex(name);
    index.SetPrimary(primary);
    // Unique even when `primary` is false. The Piece index therefore allows one due date per
    // RefDoc and Numero within a provenance and party kind, although ClsEch looks due dates up by
    // NumGest.
    index.SetUnique(true);
    for (const QString& field : fields.split(QLatin1Char(';')))
        index.Fields().Append(index.CreateField(field));
    def.Indexes().Append(index);
}

void createTables(dao::Database& db)
{
    db.Execute(QStringLiteral("CREATE TABLE Dossier (Code TEXT(8), AppMaitre TEXT(80), RaisonSociale TEXT(80))"));
    // Due dates, payments and their links, keyed as the finance program keys
    // them: what the applications write through the objects and what their
    // own earlier finance data are transferred into. `Modifiable` (a due date
    // changed here) and `Compte` (the party's account) are the program's own
    // additions.
    db.Execute(QStringLiteral(
        "CREATE TABLE Journaux (Code TEXT(5), Nom TEXT(30), Type TEXT(1), Cmpt TEXT(9), Solde DOUBLE,"
        " Note MEMO, DateDerModif DATETIME, FlCaisse BOOLEAN)"));
    db.Execute(QStringLiteral(
        "CREATE TABLE Echeance (NumEch LONG, TypeTiers TEXT(1), ProvApp TEXT(1), ProvFic TEXT(1),"
        " RefDoc TEXT(20), NumGest TEXT(20), Numero LONG, Code TEXT(20), CodeDevise TEXT(1), Compte TEXT(20),"
        " DateDerModif DATETIME, DateE DATETIME, DateP DATETIME, FlLien LONG, NumRela LONG, Libelle TEXT(80),"
        " ModeP TEXT(10), MontantDev DOUBLE, MontantRglDev DOUBLE, FlRg BOOLEAN, Note MEMO, Modifiable BOOLEAN)"));
    db.Execute(QStringLiteral(
        "CREATE TABLE Reglement (NumRgl LONG, NumGest TEXT(20), ProvApp TEXT(1), ProvFic TEXT(1),"
        " Journal TEXT(5), TypeTiers TEXT(1), Code TEXT(20), ModeP TEXT(10), RefDoc TEXT(20), Cheque TEXT(20),"
        " Libelle TEXT(80), DateR DATETIME, DateE DATETIME, CodeDevise TEXT(1), MontantDev DOUBLE,"
        " MontantPointe DOUBLE, NumRemise LONG, FlAvoir BOOLEAN, FlAcompte BOOLEAN, FlTransfert BOOLEAN,"
        " FlImpaye BOOLEAN, FlLien BOOLEAN, FlRembourse BOOLEAN, CodeBanque TEXT(5), Guichet TEXT(5),"
        " RefBancaire TEXT(11), HSPlace BOOLEAN, Accept BOOLEAN, Domi TEXT(40), Rib1 TEXT(5), Rib2 TEXT(5),"
        " Rib3 TEXT(11), Rib4 TEXT(2), TypeEcart TEXT(1), DateDerModif DATETIME, Note MEMO, Compte TEXT(20))"));
    db.Execute(QStringLiteral("CREATE TABLE Lien (NumEch LONG, NumRgl LONG, MontantEch DOUBLE, MontantRgl DOUBLE)"));
    const std::pair<const char*, const char*> cles[] = {
        {"Journaux", "Code"},
        {"Echeance", "NumEch"},
        {"Reglement", "NumRgl"},
        {"Lien", "NumEch;NumRgl"},
    };
    for (const auto& [table, champs] : cles)
        addIndex(db, QString::fromLatin1(table), QStringLiteral("PrimaryKey"), QString::fromLatin1(champs), true);
    addIndex(db, QStringLiteral("Echeance"), QStringLiteral("Piece"),
             QStringLiteral("ProvApp;ProvFic;TypeTiers;RefDoc;Numero"), false);
}
} // namespace

void setDossiersFolder(const QString& folder) { folderSetting() = folder; }
QString dossiersFolder() { return folderSetting(); }

// Trimming and upper case lead every spelling of a code to the same file: " ab1 " and "AB1" both
// give "AB1.fin".
QString dossierFile(const QString& code)
{
    return QDir(folderSetting()).filePath(code.trimmed().toUpper() + QLatin1String(kSuffix));
}

bool dossierExists(const QString& code)
{
    // A blank code would still yield the path ".fin", so it is ruled out before the disk is asked.
    return !code.trimmed().isEmpty() && QFileInfo::exists(dossierFile(code));
}

std::unique_ptr<dao::Database> openDossier(const QString& code)
{
    // An existing file is opened as it stands; tables are created for a new file only. Callers
    // that must not create a dossier test dossierExists first.
    const QString file = dossierFile(code);
    if (QFileInfo::exists(file))
        return dao::OpenDatabase(file);
    QDir().mkpath(folderSetting());
    auto db = dao::CreateDatabase(file);
    createTables(*db);
    // DossierOuvre reads this row and reports a dossier without it as damaged. AppMaitre stays
    // unset here, for the first application that opens the dossier.
    auto rs = db->OpenRecordset(QStringLiteral("Dossier"));
    rs->AddNew();
    (*rs)["Code"] = code.trimmed().toUpper();
    rs->Update();
    return db;
}

QStringList dossierCodes()
{
    QStringList codes;
    const QStringList files = QDir(folderSetting()).entryList({QStringLiteral("*") + QLatin1String(kSuffix)},
                                                              QDir::Files, QDir::Name);
    // Cuts the suffix off by its length: "AB1.fin" has 7 characters, less 4 leaves "AB1".
    for (const QString& f : files)
        codes << f.left(f.size() - int(qstrlen(kSuffix))).toUpper();
    return codes;
}

// The argument has no effect, so two applications using the same provenance, party kind and
// management number reach the same rows.
QString provenanceApplication(const QString&)
{
    return QStringLiteral("E");
}

QString sqlText(const QString& text)
{
    // replace works in place, hence the copy. "L'eau" becomes 'L''eau', outer quotes included.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace finance
