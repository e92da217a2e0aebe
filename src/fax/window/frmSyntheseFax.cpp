/*
 * Builds the window that gives the outcome of a mailing and fills it on request. The constructor
 * lays out two count labels, the list of rejects and a button that closes the window, with no
 * result in them yet. ActiveForm reads the summary for this workstation, puts it in those widgets
 * and opens the window; without a database or a summary it stops before touching them.
 */
#include "fax/window/frmSyntheseFax.h"
#include "fax/window/FaxWindowParts.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/ListTabStops.h"
#include "core/taskfile/Postes.h"
#include "fax/FaxService.h"
#include "fax/MailingSummary.h"
#include "platform/ctl/StdBout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

frmSyntheseFax::frmSyntheseFax(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmSyntheseFax"));
    setWindowTitle(QStringLiteral("Résultat du Mailing"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    TextEnvoi = new QLabel(this);
    TextEnvoi->setObjectName(QStringLiteral("TextEnvoi"));
    TextRejet = new QLabel(this);
    TextRejet->setObjectName(QStringLiteral("TextRejet"));
    grid->addWidget(new QLabel(QStringLiteral("Nombre d'envois:"), this), 0, 0);
    grid->addWidget(TextEnvoi, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nombre de rejets:"), this), 1, 0);
    grid->addWidget(TextRejet, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Liste des rejets"), this));
    ListRejet = new QListWidget(this);
    ListRejet->setObjectName(QStringLiteral("ListRejet"));
    setListTabStops(ListRejet, {40, 100});
    layout->addWidget(ListRejet);
    auto* buttons = new QHBoxLayout;
    Bouton = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int) { close(); });
    buttons->addStretch();
    buttons->addWidget(Bouton);
    layout->addLayout(buttons);
}

// The work runs in a lambda, so its early returns leave handleErrors and not this method; `shown`
// turns true only after the window has been opened.
bool frmSyntheseFax::ActiveForm()
{
    bool shown = false;
    handleErrors([] { return QStringLiteral("Résultat du Mailing (FL)"); }, [&] {
        dao::Database* db = fax::faxDatabase();
        if (!db)
            return;
        const auto summary = fax::mailingSummary(*db, IdentifiantPoste());
        if (!summary)
            return;
        TextEnvoi->setText(summary->sentText);
        TextRejet->setText(summary->rejectText);
        // addItems appends, so rejects left by an earlier opening have to go first.
        ListRejet->clear();
        ListRejet->addItems(summary->rejects);
        // The size must follow the new texts before the window is centred.
        adjustSize();
        CentreFeuille(this);
        OuvreFeuille(forms::mainWindow(), this, Bouton);
        shown = true;
    });
    return shown;
}

void frmSyntheseFax::keyPressEvent(QKeyEvent* event)
{
    faxwindow::formKey(this, event);
}
