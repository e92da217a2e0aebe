/*
 * Adds a compulsory labour article to the common library import window. The base class drives the
 * run: its valide() calls verifieDossier() here, then importe(), which hands the article code to
 * the Anabase import.
 */
#include "catalogues/pricelibswindow/frmInterAnabase.h"

#include "catalogues/pricelibs/ImportAnabase.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdSais.h"

frmInterAnabase::frmInterAnabase(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterAnabase"), QStringLiteral("Interface Anabase (FFB)"),
                      QStringLiteral("AnaBase"), 7, true},
                     parent)
{
    creeMainOeuvre(0, QStringLiteral("Main d'oeuvre associée:"), QStringLiteral("F4 : Liste des articles"));
}

frmInterAnabase* frmInterAnabase::Ouvre(QWidget* parent)
{
    auto* f = new frmInterAnabase(parent);
    return openedOver(parent, f, f->charge(), f->Prefixe);
}

// The checks run from folder to labour code and stop at the first failure, so the user sees one
// message at a time. A code made of blanks counts as missing.
bool frmInterAnabase::verifieDossier()
{
    if (!repertoireSaisi() || !frmInterBiblio::verifieDossier())
        return false;
    if (!MainOeuvre->Text().trimmed().isEmpty())
        return true;
    AfficheMessage(QStringLiteral("!#Vous devez indiquer le code@de la main d'oeuvre associée."), windowTitle());
    MainOeuvre->setFocus();
    return false;
}

void frmInterAnabase::importe(pricelibs::ImportBiblio& run)
{
    // Done before the import starts, with a null name.
    run.biblio(QString());
    pricelibs::ImporteAnabase(run, MainOeuvre->Text().trimmed());
}
