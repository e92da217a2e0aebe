#include "utilities/example/ExampleCompany.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace example {

namespace {

// The open company while the example is written; closed whatever happens.
class OpenExample {
public:
    OpenExample(const QString& path, const QString& settings)
    {
        base_ = OuvreBase({path});
        setCompanyDatabase(base_);
        setCompanySettingsPath(settings);
    }
    ~OpenExample()
    {
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
        FermeBase(base_);
    }
    dao::Database& base() { return *base_; }

private:
    std::shared_ptr<dao::Database> base_;
};

// Writes the example into the copy of the template at `target`.
void fill(const QString& target)
{
    QTemporaryDir settings;
    OpenExample company(target, settings.filePath(QStringLiteral("Ste.ini")));
    // All of it or nothing: a failed build leaves no half-filled example.
    dao::Transaction transaction(company.base());
    // No question may stop the build: a message shown is a fault of the data.
    QStringList shown;
    modal::ScopedResponder<messages::MessageRequest> responder([&shown](const messages::MessageRequest& r) {
        shown << r.text();
        return 1;
    });
    writeCompanySettings();
    writeTaxesAndTerms();
    loadCompanySettings();
    writeFamilies();
    writeSuppliers();
    writeArticles();
    writeCustomers();
    writeEmployees();
    writeWorks();
    writeEstimates();
    writeInvoices();
    if (!shown.isEmpty())
        throw runtime::RuntimeError(3022, shown.join(QLatin1Char('\n')));
    transaction.Commit();
}

} // namespace

void writeExampleCompany(const QString& templateFile, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    if (!QFile::copy(templateFile, target))
        throw runtime::RuntimeError(3044, QStringLiteral("Copie impossible de ") + templateFile);
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    fill(target);
    // Delivered as the templates are, whatever journal the writing took.
    dao::LeaveInRollbackJournal(target);
}

} // namespace example
