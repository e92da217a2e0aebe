/*
 * Registers the menu entry that opens the layout designer on the open company's layouts. The
 * database is fetched at the call, not at registration, so it belongs to the company open at that
 * moment.
 */
#include "shell/start/LayoutDesignerEntry.h"

#include "company/lifecycle/BasesSociete.h"
#include "core/forms/FormOpening.h"
#include "core/messages/NotAvailable.h"
#include "printing/designerwindow/frmParam.h"
#include "printing/layouts/HeadingsFile.h"
#include "shell/menus/EntryPoints.h"
#include "shell/start/CommandLine.h"

#include <QLabel>

namespace shell {

void installLayoutDesigner()
{
    menus::registerEntryPoint(QStringLiteral("frmParam"), [](const menus::EntryCall& c) {
        const std::shared_ptr<dao::Database> layouts = baseEditions();
        if (!layouts) {
            AfficheNonDisponible(QStringLiteral("Paramétrage"));
            return;
        }
        auto* designer = new frmParam(layouts.get(), printing::headingsFilePath(), c.parent);
        // Deletion at close ends the connection below, and with it the lambda's shared hold on the
        // database.
        designer->setAttribute(Qt::WA_DeleteOnClose);
        // The layouts' database stays open as long as the designer.
        QObject::connect(designer, &QObject::destroyed, [layouts] {});
        designer->debugMode = developerFlag();
        // Without a parent the designer opens with neither icon bar nor second panel set.
        if (c.parent) {
            designer->setBarreIcone(c.parent->findChild<QWidget*>(QStringLiteral("PanIcones")));
            designer->setSecondPanel(c.parent->findChild<QLabel*>(QStringLiteral("PanMes2")));
        }
        OuvreFeuille(c.parent, designer);
    });
}

} // namespace shell
