/*
 * Moves layout records between the local database and library files, one record at a time. Both
 * directions seek the source record by type and number, check the library's identity, and copy the
 * fields inside a transaction on the database written to. For an import, openLibraryForImport does
 * the checks and hands over the open library, which importLayout then reads. Runtime errors are
 * caught in each of the three operations, shown to the user and turned into a failure result.
 */
#include "printing/designer/LayoutLibrary.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace printing::designer {

namespace {

const QString kExportTitle = QStringLiteral("Export de paramétrage");
const QString kImportTitle = QStringLiteral("Import de paramétrage(s)");
const QString kParam = QStringLiteral("Param");
const QString kInit = QStringLiteral("Init");

// Seek works only on a table-type recordset with a current index, so both are set up here before
// any search.
std::unique_ptr<dao::Recordset> openParam(dao::Database& db)
{
    auto rs = db.OpenRecordset(kParam, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("TypNum"));
    return rs;
}

// A successful search also makes the record found the current one, which the callers rely on when
// they copy from it or edit it.
bool seek(dao::Recordset& rs, const QString& type, int number)
{
    rs.Seek(QStringLiteral("="), {type, number});
    return !rs.NoMatch();
}

void createParam(dao::Database& from, dao::Database& to)
{
    to.TableDefs().Append(paramDefinitionCopy(from, to, kParam, true));
}

void reportFailure(const runtime::RuntimeError& e)
{
    AfficheMessage(QStringLiteral("!#Problème durant l'Import/Export (") + QString::number(e.number()) + QLatin1Char(')'),
                   QStringLiteral("Import/Export de paramétrage"));
}

} // namespace

// Only the part after the last dot counts, in any case: "a.b.FEP" is accepted.
bool isLibraryFile(const QString& path) { return QFileInfo(path).suffix().compare(QLatin1String("Fep"), Qt::CaseInsensitive) == 0; }

// True only once the record is committed. `local` must not be null. Each refusal shows a message,
// except a declined overwrite, which returns false quietly.
bool exportLayout(dao::Database* local, const QString& path, const QString& type, int number,
                  const std::function<bool()>& overwrite)
{
    try {
        auto source = openParam(*local);
        if (!seek(*source, type, number)) {
            AfficheMessage(QStringLiteral("!#Le paramétrage courant a été supprimé !@Impossible d'effectuer l'export."),
                           kExportTitle);
            return false;
        }
        std::unique_ptr<dao::Database> library =
            QFileInfo::exists(path) ? dao::OpenDatabase(path) : dao::CreateDatabase(path);
        if (!library->TableDefs().Contains(kParam))
            createParam(*local, *library);
        // The identity is read from this table just below, so the table has to exist first.
        if (!library->TableDefs().Contains(kInit))
            createIdentityTable(*library, kInit);
        // A library without an identity is accepted here and given one in the transaction, whereas
        // an import refuses it.
        const LibraryIdentity id = readLibraryIdentity(*library, kInit);
        if (id.present && id.tooNew()) {
            AfficheMessage(QStringLiteral("!#La bibliothèque sélectionnée comprend des versions@ de paramétrages non "
                                          "compatibles !@Impossible d'effectuer l'export."),
                           kExportTitle);
            return false;
        }
        if (id.present && !id.ours()) {
            AfficheMessage(QStringLiteral("!#La bibliothèque sélectionnée comprend des  paramétrages@d'un autre "
                                          "logiciel !@Impossible d'effectuer l'export."),
                           kExportTitle);
            return false;
        }
        auto target = openParam(*library);
        const bool exists = seek(*target, type, number);
        // Asked only when the record exists, and before the transaction starts, so none is held
        // open while waiting for the answer.
        if (exists && !overwrite())
            return false;
        dao::Transaction transaction(*library);
        if (!id.present) {
            writeLibraryIdentity(*library, kInit);
        }
        // Edit rewrites the record the search stopped on. Either call must come before the fields
        // are copied, and Update after, or the values are not saved.
        if (exists)
            target->Edit();
        else
            target->AddNew();
        copyRowFields(*source, *target);
        target->Update();
        target.reset();
        transaction.Commit();
        AfficheMessage(QStringLiteral("i#Paramétrage exporté avec succès."), kExportTitle);
        return true;
    } catch (const runtime::RuntimeError& e) {
        reportFailure(e);
        return false;
    }
}

// Returns the open library, owned by the caller, or null after a message. The caller must keep it
// alive while importLayout uses it.
std::unique_ptr<dao::Database> openLibraryForImport(const QString& path)
{
    try {
        std::unique_ptr<dao::Database> library = dao::OpenDatabase(path);
        const LibraryIdentity id = readLibraryIdentity(*library, kInit);
        QString refusal;
        // The first refusal that applies is the one shown. A missing identity comes first, because
        // the version and origin tests depend on it.
        if (!id.present)
            refusal = QStringLiteral("!#Les informations d'initialisation sont absentes@l'import de paramétrage est "
                                     "impossible !");
        else if (id.tooNew())
            refusal = QStringLiteral("!#La version de ces paramétrages n'est pas compatible !@Impossible d'effectuer "
                                     "l'import.");
        else if (!id.ours())
            refusal = QStringLiteral("!#Ces paramétrages ne sont pas exportés par ce logiciel !@Impossible "
                                     "d'effectuer l'import.");
        else if (!library->TableDefs().Contains(kParam) || library->OpenRecordset(kParam, dao::dbOpenTable)->Eof())
            refusal = QStringLiteral("!#La base sélectionnée de comprend pas@de paramétrage(s) à importer !");
        // Returning null also closes the library, as the local pointer owns it.
        if (!refusal.isEmpty()) {
            AfficheMessage(refusal, kImportTitle);
            return nullptr;
        }
        return library;
    } catch (const runtime::RuntimeError& e) {
        reportFailure(e);
        return nullptr;
    }
}

// Returns the number given to the imported layout, or 0 on failure. `number` only finds the record
// in the library; the local number is chosen here.
int importLayout(dao::Database* library, dao::Database* local, const QString& type, int number, const QString& name,
                 int maximum)
{
    try {
        auto source = openParam(*library);
        if (!seek(*source, type, number)) {
            AfficheMessage(QStringLiteral("!#Ce paramétrage vient d'être supprimé.@Import impossible !"),
                           QStringLiteral("Import de paramétrage"));
            return 0;
        }
        // The free number is taken inside the transaction that writes it.
        tables::LockedTransaction transaction(*local);
        if (!transaction.started())
            return 0;
        auto target = openParam(*local);
        int free = 0;
        // Takes the lowest free number: with 1, 2 and 4 in use it is 3. A maximum below 1 skips
        // the loop and ends in the refusal below.
        for (int n = 1; n <= maximum && free == 0; ++n)
            if (!seek(*target, type, n))
                free = n;
        if (free == 0) {
            AfficheMessage(QStringLiteral("!#Les paramétrages n° 1 à ") + QString::number(maximum)
                               + QStringLiteral(" du type \"") + type
                               + QStringLiteral("\" existent tous.@Le paramétrage n'a pas été importé."),
                           kImportTitle);
            return 0;
        }
        target->AddNew();
        // The copy brings the source's own number and name along, so the three fields below must
        // be set after it.
        copyRowFields(*source, *target);
        target->Fields(QStringLiteral("TypParam")).SetValue(type);
        target->Fields(QStringLiteral("NumParam")).SetValue(free);
        // The name is cut to 50 characters.
        target->Fields(QStringLiteral("NomParam")).SetValue(name.left(50));
        target->Update();
        target.reset();
        // Zero means success; the message and the new number are given only after that.
        if (transaction.commit() != 0)
            return 0;
        AfficheMessage(QStringLiteral("i#Paramétrage(s) importé(s) avec succès."), kImportTitle);
        return free;
    } catch (const runtime::RuntimeError& e) {
        reportFailure(e);
        return 0;
    }
}

} // namespace printing::designer
