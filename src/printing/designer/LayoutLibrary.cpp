#include "printing/designer/LayoutLibrary.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace printing::designer {

namespace {

const QString kExportTitle = QStringLiteral("Export de paramétrage");
const QString kImportTitle = QStringLiteral("Import de paramétrage(s)");
const QString kParam = QStringLiteral("Param");
const QString kInit = QStringLiteral("Init");

std::unique_ptr<dao::Recordset> openParam(dao::Database& db)
{
    auto rs = db.OpenRecordset(kParam, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("TypNum"));
    return rs;
}

bool seek(dao::Recordset& rs, const QString& type, int number)
{
    rs.Seek(QStringLiteral("="), {type, number});
    return !rs.NoMatch();
}

// The library's `Param` takes the fields and indexes of the local one.
void copyParamDefinition(dao::Database& from, dao::Database& to)
{
    const dao::TableDef source = from.TableDefs()[kParam];
    dao::TableDef copy = to.CreateTableDef(kParam);
    const dao::Fields fields = source.Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const dao::Field f = fields[i];
        dao::Field c = copy.CreateField(f.Name(), f.Type(), f.Size());
        c.SetAttributes(f.Attributes());
        c.SetRequired(f.Required());
        c.SetAllowZeroLength(f.AllowZeroLength());
        copy.Fields().Append(c);
    }
    const dao::Indexes indexes = source.Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Index x = indexes[i];
        if (x.Foreign())
            continue;
        dao::Index c = copy.CreateIndex(x.Name());
        c.SetPrimary(x.Primary());
        c.SetUnique(x.Unique());
        c.SetRequired(x.Required());
        c.SetIgnoreNulls(x.IgnoreNulls());
        const dao::Fields keys = x.Fields();
        for (int k = 0; k < keys.Count(); ++k)
            c.Fields().Append(c.CreateField(keys[k].Name(), keys[k].Attributes()));
        copy.Indexes().Append(c);
    }
    to.TableDefs().Append(copy);
}

void createInit(dao::Database& db)
{
    dao::TableDef init = db.CreateTableDef(kInit);
    init.Fields().Append(init.CreateField(QStringLiteral("Version"), dao::dbByte));
    init.Fields().Append(init.CreateField(QStringLiteral("Logiciel"), dao::dbText, 15));
    db.TableDefs().Append(init);
}

struct Identity {
    bool present = false;
    int version = 0;
    QString program;
};

Identity readIdentity(dao::Database& db)
{
    Identity id;
    if (!db.TableDefs().Contains(kInit))
        return id;
    auto rs = db.OpenRecordset(kInit, dao::dbOpenTable);
    if (rs->Eof())
        return id;
    id.present = true;
    id.version = rs->Fields(QStringLiteral("Version")).Value().toInt();
    id.program = rs->Fields(QStringLiteral("Logiciel")).Value().toString().trimmed();
    return id;
}

bool sameProgram(const Identity& id) { return id.program.compare(libraryProgram(), Qt::CaseInsensitive) == 0; }

// Every field of the current row of `from` into the current row of `to`.
void copyRow(const dao::Recordset& from, dao::Recordset& to)
{
    const dao::Fields target = to.Fields();
    for (int i = 0; i < target.Count(); ++i) {
        const QString name = target[i].Name();
        if (from.Fields().Contains(name))
            to.Fields(name).SetValue(from.Fields(name).Value());
    }
}

void reportFailure(const runtime::RuntimeError& e)
{
    AfficheMessage(QStringLiteral("!#Problème durant l'Import/Export (") + QString::number(e.number()) + QLatin1Char(')'),
                   QStringLiteral("Import/Export de paramétrage"));
}

} // namespace

bool isLibraryFile(const QString& path) { return QFileInfo(path).suffix().compare(QLatin1String("Fep"), Qt::CaseInsensitive) == 0; }

QString libraryProgram() { return QCoreApplication::applicationName().trimmed().left(15); }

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
            copyParamDefinition(*local, *library);
        if (!library->TableDefs().Contains(kInit))
            createInit(*library);
        const Identity id = readIdentity(*library);
        if (id.present && id.version > kLibraryVersion) {
            AfficheMessage(QStringLiteral("!#La bibliothèque sélectionnée comprend des versions@ de paramétrages non "
                                          "compatibles !@Impossible d'effectuer l'export."),
                           kExportTitle);
            return false;
        }
        if (id.present && !sameProgram(id)) {
            AfficheMessage(QStringLiteral("!#La bibliothèque sélectionnée comprend des  paramétrages@d'un autre "
                                          "logiciel !@Impossible d'effectuer l'export."),
                           kExportTitle);
            return false;
        }
        auto target = openParam(*library);
        const bool exists = seek(*target, type, number);
        if (exists && !overwrite())
            return false;
        dao::Transaction transaction(*library);
        if (!id.present) {
            auto init = library->OpenRecordset(kInit, dao::dbOpenTable);
            init->AddNew();
            init->Fields(QStringLiteral("Version")).SetValue(kLibraryVersion);
            init->Fields(QStringLiteral("Logiciel")).SetValue(libraryProgram());
            init->Update();
        }
        if (exists)
            target->Edit();
        else
            target->AddNew();
        copyRow(*source, *target);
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

std::unique_ptr<dao::Database> openLibraryForImport(const QString& path)
{
    try {
        std::unique_ptr<dao::Database> library = dao::OpenDatabase(path);
        const Identity id = readIdentity(*library);
        QString refusal;
        if (!id.present)
            refusal = QStringLiteral("!#Les informations d'initialisation sont absentes@l'import de paramétrage est "
                                     "impossible !");
        else if (id.version > kLibraryVersion)
            refusal = QStringLiteral("!#La version de ces paramétrages n'est pas compatible !@Impossible d'effectuer "
                                     "l'import.");
        else if (!sameProgram(id))
            refusal = QStringLiteral("!#Ces paramétrages ne sont pas exportés par ce logiciel !@Impossible "
                                     "d'effectuer l'import.");
        else if (!library->TableDefs().Contains(kParam) || library->OpenRecordset(kParam, dao::dbOpenTable)->Eof())
            refusal = QStringLiteral("!#La base sélectionnée de comprend pas@de paramétrage(s) à importer !");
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
        copyRow(*source, *target);
        target->Fields(QStringLiteral("TypParam")).SetValue(type);
        target->Fields(QStringLiteral("NumParam")).SetValue(free);
        target->Fields(QStringLiteral("NomParam")).SetValue(name.left(50));
        target->Update();
        target.reset();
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
