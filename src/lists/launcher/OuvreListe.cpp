#include "lists/launcher/OuvreListe.h"

#include "core/errors/HandleErrors.h"
#include "core/startup/StartState.h"
#include "core/tables/LockedWrite.h"
#include "lists/sql/ListDefinition.h"
#include "lists/window/InitialiseListe.h"
#include "platform/runtime/RuntimeError.h"
#include "company/services/CompanyServices.h"

#include <QApplication>
#include <QWidget>

namespace lists {

namespace {

// Work -2: this workstation browses a list.
constexpr int kListWork = -2;

struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass()
    {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};

} // namespace

void OuvreListe(QWidget* parent, const QString& typeListe, ListOwner* owner, const QString& mode,
                const ListOptions& options)
{
    handleErrors(tables::applicationTitle() + QStringLiteral(" (OAL)"), [&] {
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
        if (options.databaseName)
            def.databaseName = *options.databaseName;
        if (!InitialiseListe(parent, def))
            TravailExclusifEnCours(kListWork);
    });
}

} // namespace lists
