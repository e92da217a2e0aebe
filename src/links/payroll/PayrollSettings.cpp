/*
 * Reads and writes the row of `DefStePaye` that says which payroll folder and dossier the open
 * company works with. Reading and writing both go through openRow(), so a row is there before a
 * field is touched. The folder length check stands apart from writePayrollSettings(), which does
 * not call it; a caller that wants the message has to ask for it first.
 */
#include "links/payroll/PayrollSettings.h"

#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Field.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"

namespace {

// An empty table gets a blank row first. The move to the first row is needed even then, because in
// DAO saving a new record does not make it the current one.
std::unique_ptr<dao::Recordset> openRow()
{
    auto rs = OuvreTable(companyDatabase().get(), {QStringLiteral("DefStePaye"), dao::dbOpenTable});
    if (VerifieTableVide(rs.get())) {
        rs->AddNew();
        EnregistreModif(rs.get());
    }
    LitPremier(rs.get());
    return rs;
}

} // namespace

PayrollSettings readPayrollSettings()
{
    auto rs = openRow();
    PayrollSettings s;
    s.folder = LitValeurChamp(rs.get(), QStringLiteral("Rep")).toString();
    s.dossier = LitValeurChamp(rs.get(), QStringLiteral("Soc")).toString();
    const QString number = LitValeurChamp(rs.get(), QStringLiteral("NumSoc")).toString().trimmed();
    if (!number.isEmpty()) {
        bool numeric = false;
        const int value = number.toInt(&numeric);
        // Numbers are padded to two digits: "7" becomes "07", "123" stays "123", and a text such
        // as "A1" is kept as typed. With `Soc` empty, "7" also gives the dossier "Soc07".
        s.number = numeric ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : number;
        if (s.dossier.isEmpty())
            s.dossier = QStringLiteral("Soc") + s.number;
    }
    return s;
}

int payrollFolderCapacity()
{
    return companyDatabase()->TableDefs()[QStringLiteral("DefStePaye")].Fields()[QStringLiteral("Rep")].Size();
}

QString payrollFolderTooLong(const QString& folder)
{
    const int capacity = payrollFolderCapacity();
    if (folder.size() <= capacity)
        return QString();
    QString text = QStringLiteral("!#Le chemin de ce répertoire compte %1 caractères :@le dossier n'en enregistre pas "
                                  "plus de %2.")
                       .arg(folder.size())
                       .arg(capacity);
    // A company made before the field was widened holds less than the program delivers.
    const schema::DatabaseDecl templates = schema::companyDatabase();
    const int delivered = templates.table(QStringLiteral("DefStePaye"))->field(QStringLiteral("Rep"))->size;
    // If the field held 50 characters and the schema gave 100, a path of 80 would get the
    // reorganisation advice and one of 120 the request for a shorter path.
    if (folder.size() <= delivered)
        return text + QStringLiteral("@@Une réorganisation des fichiers en vérification avancée"
                                     "@(Utilitaires > Réorganisation Fichiers) permet de l'enregistrer.");
    return text + QStringLiteral("@@Choisissez un répertoire de chemin plus court.");
}

int writePayrollSettings(const PayrollSettings& settings)
{
    auto rs = openRow();
    // DAO accepts field changes on an existing row only after Edit().
    rs->Edit();
    rs->Fields(QStringLiteral("Rep")).SetValue(settings.folder);
    rs->Fields(QStringLiteral("Soc")).SetValue(settings.dossier);
    rs->Fields(QStringLiteral("NumSoc")).SetValue(settings.number);
    return EnregistreModif(rs.get());
}
