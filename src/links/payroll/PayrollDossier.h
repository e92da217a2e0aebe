#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>

// The open payroll dossier: its database, held exclusively as the payroll
// program itself holds it, and its rubric catalogue.
class PayrollDossier {
public:
    enum class Outcome { NotChosen, Opened, InUse, CannotOpen, NoCatalogue };

    PayrollDossier();
    ~PayrollDossier();

    // Closes what was open, then opens folder\dossier\base+number.mdb.
    // Nothing is tried when the folder, the dossier or the base name is empty.
    Outcome open(const QString& folder, const QString& dossier, const QString& baseName, const QString& number);
    void close();

    bool isOpen() const { return catalogue_ != nullptr; }
    // Reached also when the dossier exists but another program holds it.
    bool reached() const { return reached_; }
    // True with the older `Rubrique` catalogue, whose codes take extensions.
    bool withExtensions() const { return withExtensions_; }
    dao::Database* database() const { return database_.get(); }
    // For a window that reads the dossier while it is held (a list).
    std::shared_ptr<dao::Database> sharedDatabase() const { return database_; }
    dao::Recordset* catalogue() const { return catalogue_.get(); }

private:
    std::shared_ptr<dao::Database> database_;
    std::unique_ptr<dao::Recordset> catalogue_;
    bool reached_ = false;
    bool withExtensions_ = false;
};
