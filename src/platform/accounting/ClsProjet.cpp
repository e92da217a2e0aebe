/*
 * Stands in for an accounting program using folders on disk: a map gives each product's root
 * folder, a dossier is a subfolder with its own database, and calls are noted in one shared
 * journal. CreateObject yields a ClsProjet only for a product whose folder is set; DossierOuvre
 * must succeed before its three SousObjet exist, and DossierFerme destroys them. A SousObjet
 * serves one table through a map from property to column: LitCree or Existe fills its values, set
 * changes them in memory, Ecrit saves them. It opens the database anew for each read or write and
 * turns runtime errors into false plus MesErreur.
 */
#include "platform/accounting/ClsProjet.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace accountingprogram {

namespace {

// A subfolder counts as a dossier only when it holds this file; DossierOuvre and dossierliste both
// test for it.
const QString kBase = QStringLiteral("Compta.mdb");
const QString kNom = QStringLiteral("Nom.txt");
// A dossier being closed refuses new work.
const QString kCloture = QStringLiteral("Cloture.lck");

// Keys are upper-case product names, so lookups ignore case. The function-local static is built on
// first use, even when that comes from another static initialiser.
QMap<QString, QString>& folders()
{
    static QMap<QString, QString> map;
    return map;
}

// Doubles each apostrophe so that the text stays one SQL literal: l'eau becomes 'l''eau'.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Empty when the product has no folder or the code is empty. Otherwise it ends in a slash, because
// callers append file names directly: root /compta and code D1 give /compta/D1/.
QString dossierFolder(const QString& product, const QString& code)
{
    const QString root = productFolder(product);
    return root.isEmpty() || code.isEmpty() ? QString() : QDir(root).filePath(code) + QLatin1Char('/');
}

// The const members get and dossierliste do not come through here, so they leave no entry.
void record(const QString& call)
{
    callJournal() << call;
}

} // namespace

void setProductFolder(const QString& product, const QString& folder)
{
    if (folder.isEmpty())
        folders().remove(product.toUpper());
    else
        folders()[product.toUpper()] = folder;
}

QString productFolder(const QString& product)
{
    return folders().value(product.toUpper());
}

// Returns the list itself, so a caller can empty it and LitCree can take an entry back.
QStringList& callJournal()
{
    static QStringList calls;
    return calls;
}

// The product's folder must be set first, as the path is built from it. The name is written last,
// so an exception from the database calls leaves no new Nom.txt.
void createDossier(const QString& product, const QString& code, const QString& name)
{
    const QString folder = dossierFolder(product, code);
    QDir().mkpath(folder);
    auto db = dao::CreateDatabase(folder + kBase);
    db->Execute(QStringLiteral("CREATE TABLE PlanCp (Compte TEXT(9), Nom TEXT(30), Tva DOUBLE, Adr1 TEXT(30), "
                               "Adr2 TEXT(30), Cp TEXT(10), Ville TEXT(30), Pays TEXT(30), Tel TEXT(20), "
                               "Fax TEXT(20), Civi TEXT(10), Inter TEXT(30), Email TEXT(60), Ident TEXT(20), "
                               "CodeGest TEXT(10), CodeRgl TEXT(10), Domi TEXT(60), Note MEMO)"));
    db->Execute(QStringLiteral("CREATE TABLE Journaux (Code TEXT(5), Nom TEXT(30), Type TEXT(1), Cmpts TEXT(9))"));
    db->Execute(QStringLiteral("CREATE TABLE PosteAna (Code TEXT(10), Nom TEXT(30))"));
    // The unique primary index keeps one row per code at most, which Ecrit relies on when it
    // chooses between adding and editing.
    const std::pair<const char*, const char*> cles[] = {{"PlanCp", "Compte"}, {"Journaux", "Code"}, {"PosteAna", "Code"}};
    for (const auto& [table, cle] : cles) {
        dao::TableDef def = db->TableDefs()[QString::fromLatin1(table)];
        dao::Index index = def.CreateIndex(QStringLiteral("PrimaryKey"));
        index.SetPrimary(true);
        index.SetUnique(true);
        index.Fields().Append(index.CreateField(QString::fromLatin1(cle)));
        def.Indexes().Append(index);
    }
    db->Close();
    QFile f(folder + kNom);
    if (f.open(QIODevice::WriteOnly))
        f.write(name.toUtf8());
}

SousObjet::SousObjet(QString nomDb, QString table, QString cle, QMap<QString, QString> colonnes)
    : NomDb(std::move(nomDb)), table_(std::move(table)), cle_(std::move(cle)), colonnes_(std::move(colonnes))
{
    // For PlanCp this gives: SELECT PlanCp.Compte, PlanCp.Nom AS Libellé FROM PlanCp ORDER BY
    // PlanCp.Compte.
    ZuvListeSql = QStringLiteral("SELECT ") + table_ + QLatin1Char('.') + cle_ + QStringLiteral(", ") + table_
                  + QStringLiteral(".Nom AS Libellé FROM ") + table_ + QStringLiteral(" ORDER BY ") + table_
                  + QLatin1Char('.') + cle_;
}

// False means either no such row or a database error; only the error changes MesErreur. A found
// row also replaces the values held, and a missing one empties them.
bool SousObjet::Existe(const QString& code)
{
    record(QStringLiteral("Existe ") + code);
    try {
        // A snapshot is enough for reading; Ecrit asks for a dynaset because it has to update the
        // row.
        auto db = dao::OpenDatabase(NomDb);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ") + table_ + QStringLiteral(" WHERE ") + cle_
                                        + QStringLiteral(" = ") + quoted(code),
                                    dao::dbOpenSnapshot);
        const bool found = !rs->Eof();
        valeurs_.clear();
        if (found) {
            for (auto it = colonnes_.cbegin(); it != colonnes_.cend(); ++it)
                valeurs_[it.key()] = rs->Fields(it.value()).Value();
        }
        return found;
    } catch (const runtime::RuntimeError& e) {
        MesErreur = e.description();
        return false;
    }
}

// True for a found and a new record alike; only an empty code gives false. A new record exists in
// memory alone until Ecrit.
bool SousObjet::LitCree(const QString& code)
{
    record(QStringLiteral("LitCree ") + code);
    code_ = code;
    if (!Existe(code)) {
        // Clears again because an Existe that could not open the database keeps the earlier
        // record's values. key() then searches the map backwards, from column to property: Compte
        // gives vCompte.
        valeurs_.clear();
        valeurs_[colonnes_.key(cle_)] = code;
    }
    // Existe records exactly one entry, before it touches the database, so one removal leaves the
    // LitCree entry last even after an error.
    callJournal().removeLast(); // the inner Existe is no call of the caller
    return !code.isEmpty();
}

// The name is not checked against the column map: an unknown property is kept and returned by get,
// but Ecrit passes over it.
void SousObjet::set(const QString& propriete, const QVariant& valeur)
{
    record(propriete + QLatin1Char('=') + valeur.toString());
    valeurs_[propriete] = valeur;
}

QVariant SousObjet::get(const QString& propriete) const
{
    return valeurs_.value(propriete);
}

bool SousObjet::Ecrit()
{
    record(QStringLiteral("Ecrit"));
    // The row is chosen by the key property's current value, so setting vCompte after LitCree
    // directs the write to that other account.
    const QString code = valeurs_.value(colonnes_.key(cle_)).toString();
    if (code.isEmpty()) {
        MesErreur = QStringLiteral("Code absent.");
        return false;
    }
    try {
        auto db = dao::OpenDatabase(NomDb);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ") + table_ + QStringLiteral(" WHERE ") + cle_
                                        + QStringLiteral(" = ") + quoted(code),
                                    dao::dbOpenDynaset);
        // DAO takes field values only after AddNew or Edit, and they are saved by Update.
        if (rs->Eof())
            rs->AddNew();
        else
            rs->Edit();
        for (auto it = colonnes_.cbegin(); it != colonnes_.cend(); ++it) {
            // Properties neither loaded nor set are skipped, so an edited row keeps what it had in
            // those columns.
            if (valeurs_.contains(it.key()))
                rs->Fields(it.value()).SetValue(valeurs_.value(it.key()));
        }
        rs->Update();
        return true;
    } catch (const runtime::RuntimeError& e) {
        MesErreur = e.description();
        return false;
    }
}

ClsProjet::ClsProjet(const QString& product) : product_(product.toUpper())
{
    // A copy taken once. Dossier paths look the folder up at each call, so a later
    // setProductFolder changes those but not RepertExe.
    RepertExe = productFolder(product_);
    TitleExe = product_;
}

ClsProjet::~ClsProjet() = default;

// On failure a dossier opened earlier stays open. On success the three objects are replaced, so
// pointers taken before from Cls_Cmpt, Cls_Jou or Cls_Ana are no longer valid.
bool ClsProjet::DossierOuvre(const QString& dossier)
{
    record(QStringLiteral("DossierOuvre ") + dossier);
    const QString folder = dossierFolder(product_, dossier);
    if (folder.isEmpty() || !QFileInfo(folder + kBase).isFile()) {
        MesErreur = QStringLiteral("Le dossier ") + dossier + QStringLiteral(" n'existe pas.");
        return false;
    }
    Dossier = dossier;
    RepertDossier = folder;
    const QString base = folder + kBase;
    comptes_ = std::make_unique<SousObjet>(
        base, QStringLiteral("PlanCp"), QStringLiteral("Compte"),
        QMap<QString, QString>{{QStringLiteral("vCompte"), QStringLiteral("Compte")},
                               {QStringLiteral("vNom"), QStringLiteral("Nom")},
                               {QStringLiteral("vTva"), QStringLiteral("Tva")},
                               {QStringLiteral("vTAdr1"), QStringLiteral("Adr1")},
                               {QStringLiteral("vTAdr2"), QStringLiteral("Adr2")},
                               {QStringLiteral("vTCp"), QStringLiteral("Cp")},
                               {QStringLiteral("vTVille"), QStringLiteral("Ville")},
                               {QStringLiteral("vTPays"), QStringLiteral("Pays")},
                               {QStringLiteral("vTTel"), QStringLiteral("Tel")},
                               {QStringLiteral("vTFax"), QStringLiteral("Fax")},
                               {QStringLiteral("vTCivi"), QStringLiteral("Civi")},
                               {QStringLiteral("vTInter"), QStringLiteral("Inter")},
                               {QStringLiteral("vTEmail"), QStringLiteral("Email")},
                               {QStringLiteral("vTIdent"), QStringLiteral("Ident")},
                               {QStringLiteral("vTCodeGest"), QStringLiteral("CodeGest")},
                               {QStringLiteral("vTCodeRgl"), QStringLiteral("CodeRgl")},
                               {QStringLiteral("vTDomi"), QStringLiteral("Domi")},
                               {QStringLiteral("vNote"), QStringLiteral("Note")}});
    // Property names are matched with their case, so the journal's type answers to VType, with a
    // capital V, unlike its neighbours.
    journaux_ = std::make_unique<SousObjet>(base, QStringLiteral("Journaux"), QStringLiteral("Code"),
                                            QMap<QString, QString>{{QStringLiteral("vCode"), QStringLiteral("Code")},
                                                                   {QStringLiteral("vNom"), QStringLiteral("Nom")},
                                                                   {QStringLiteral("VType"), QStringLiteral("Type")},
                                                                   {QStringLiteral("vCmpts"), QStringLiteral("Cmpts")}});
    analytique_ = std::make_unique<SousObjet>(base, QStringLiteral("PosteAna"), QStringLiteral("Code"),
                                              QMap<QString, QString>{{QStringLiteral("vCode"), QStringLiteral("Code")},
                                                                     {QStringLiteral("vNom"), QStringLiteral("Nom")}});
    return true;
}

void ClsProjet::DossierFerme()
{
    record(QStringLiteral("DossierFerme"));
    Dossier.clear();
    RepertDossier.clear();
    // From here Cls_Cmpt, Cls_Jou and Cls_Ana return null until the next successful DossierOuvre.
    comptes_.reset();
    journaux_.reset();
    analytique_.reset();
}

QString ClsProjet::dossierliste() const
{
    QStringList entries;
    const QString root = productFolder(product_);
    if (root.isEmpty())
        return QString();
    const QStringList codes = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& code : codes) {
        const QString folder = dossierFolder(product_, code);
        if (!QFileInfo(folder + kBase).isFile())
            continue;
        // A dossier whose name file cannot be read is still listed, as its code followed by a
        // space.
        QFile f(folder + kNom);
        const QString name = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        entries << code + QLatin1Char(' ') + name;
    }
    return entries.join(QChar(255));
}

QString ClsProjet::AjouteTacheCompta()
{
    record(QStringLiteral("AjouteTacheCompta"));
    // The lock file is looked for at each call, so the answer can change while the dossier is
    // open. With no dossier open the answer is empty too.
    if (!RepertDossier.isEmpty() && QFileInfo::exists(RepertDossier + kCloture))
        return QStringLiteral("Le dossier ") + Dossier + QStringLiteral(" est en cours de clôture.");
    return QString();
}

void ClsProjet::EnleveTacheCompta()
{
    record(QStringLiteral("EnleveTacheCompta"));
}

std::unique_ptr<ClsProjet> CreateObject(const QString& className)
{
    const QString product = className.section(QLatin1Char('.'), 0, 0).toUpper();
    // Everything after the first dot must be ClsProjet, in any case: zurozizu.clsprojet gives
    // product ZUROZIZU, while ZUROZIZU.ClsProjet.1 gives null.
    if (className.section(QLatin1Char('.'), 1).compare(QLatin1String("ClsProjet"), Qt::CaseInsensitive) != 0
        || productFolder(product).isEmpty())
        return nullptr;
    return std::make_unique<ClsProjet>(product);
}

} // namespace accountingprogram
