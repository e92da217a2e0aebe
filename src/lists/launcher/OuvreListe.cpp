/*
 * Opens a list window from a type code: checks that a database is at hand, registers the work,
 * builds the definition, lays the caller's options over it and hands it to InitialiseListe. The
 * order matters, since canOpen judges the definition as the options have left it. It all runs
 * inside handleErrors.
 */
#include "lists/launcher/OuvreListe.h"

#include "platform/files/Paths.h"
#include "core/errors/HandleErrors.h"
#include "core/startup/StartState.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "lists/sql/ListDefinition.h"
#include "lists/sql/ListSources.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "lists/window/InitialiseListe.h"
#include "platform/runtime/RuntimeError.h"
#include "company/services/CompanyServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace lists {

namespace {

// Work -2: this workstation browses a list.
constexpr int kListWork = -2;

// Held as a local, so the pointer comes back on each way out of the block, a thrown error
// included.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass()
    {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

// A list needs its database and the tables and fields its SQL names: one
// whose subsystem is not in this version yet says so in words instead of
// the engine's error.
bool canOpen(const DefListe& def)
{
    if (def.table.isEmpty())
        return true;
    // The sources are tried in order: the caller's open database, then one given by name, then the
    // company's. The first one present decides alone.
    if (def.database) {
        if (missingSources(def.database.get(), def.sqlDefaut).isEmpty())
            return true;
        AfficheNonDisponible(tables::applicationTitle());
        return false;
    }
    if (!def.databaseName.isEmpty()) {
        // For a database given by name, the file's existence is the whole test; its tables are not
        // looked at here.
        if (QFileInfo::exists(files::nativePath(def.databaseName)))
            return true;
        AfficheNonDisponible(tables::applicationTitle());
        return false;
    }
    const std::shared_ptr<dao::Database> db = companyDatabase();
    if (!db || !missingSources(db.get(), def.sqlDefaut).isEmpty()) {
        AfficheNonDisponible(tables::applicationTitle());
        return false;
    }
    return true;
}

} // namespace

void OuvreListe(QWidget* parent, const QString& typeListe, ListOwner* owner, const QString& mode,
                const ListOptions& options)
{
    handleErrors(tables::applicationTitle() + QStringLiteral(" (OAL)"), [&] {
        // A list that brings its own database, or the CODEP list with its own file, can open while
        // no company is open.
        const bool ownDatabase = options.databaseName.has_value() || options.database
                                 || typeListe.toUpper() == QLatin1String("CODEP");
        if (!ownDatabase && !companyDatabase()) {
            AfficheMessage(QStringLiteral("!#Aucun dossier n'est ouvert."), tables::applicationTitle());
            return;
        }
        // Registered before anything is opened; a refusal ends the call here without a message
        // from this function.
        if (!AjouteTravail(kListWork))
            return;
        Hourglass pointer;
        const bool parentIsList = parent && parent->objectName().toUpper() == QLatin1String("FRMZUVLISTE");
        DefListe def = listDefinition(typeListe, mode, parentIsList, options.condition.has_value());
        if (def.typeListe == QLatin1String("CODEP"))
            def.databaseName = startup::dataDirectory() + QStringLiteral("Cedex.MDB");
        def.feuille = owner;
        if (options.condition)
            def.wherePrincipal = *options.condition;
        if (options.titre)
            def.titre = *options.titre;
        if (options.nomFeuille)
            def.nomFeuille = *options.nomFeuille;
        if (options.simple)
            def.simple = *options.simple;
        // Applied after the CODEP path is set, so a name from the caller replaces that one as
        // well.
        if (options.databaseName)
            def.databaseName = *options.databaseName;
        // Assigned even when the caller gave none: a null pointer sends canOpen on to the name,
        // then to the company's database.
        def.database = options.database;
        if (!canOpen(def) || !InitialiseListe(parent, def))
            TravailExclusifEnCours(kListWork);
    });
}

} // namespace lists
