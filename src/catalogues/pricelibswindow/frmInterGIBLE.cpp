/*
 * Lets the user import one trade of the Gible library through the window shared by the price
 * libraries. Opening builds the form, then the shared loading decides whether it may be shown. The
 * trade typed in the added field is required before the import, which receives it together with
 * the OEM conversion flag read from the settings.
 */
#include "catalogues/pricelibswindow/frmInterGIBLE.h"

#include "catalogues/pricelibs/ImportGible.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>

namespace {

const QString kGibleSettings = QStringLiteral("Biblio");
const QString kAnsi = QStringLiteral("Conversion Ansi Gible");

// The OEM conversion of every line: on unless the setting says otherwise.
bool oemConversion()
{
    QString v = LitParametreDossier(kGibleSettings, kAnsi).trimmed().toUpper();
    // A blank setting counts as yes and is stored as "OUI"; a word outside the four below, such as
    // "NON", turns the conversion off.
    if (v.isEmpty()) {
        EcritParametreDossier(kGibleSettings, kAnsi, QStringLiteral("OUI"));
        return true;
    }
    return v == QLatin1String("O") || v == QLatin1String("OUI") || v == QLatin1String("YES") || v == QLatin1String("Y");
}

} // namespace

frmInterGIBLE::frmInterGIBLE(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterGIBLE"), QStringLiteral("Interface Gible"), QStringLiteral("Gible"), 4,
                      false},
                     parent)
{
    setErrorCaption(QStringLiteral("Interface GIBLE (CAPEB)"));
    Corps = creeCorps();
}

frmInterGIBLE* frmInterGIBLE::Ouvre(QWidget* parent)
{
    auto* f = new frmInterGIBLE(parent);
    return openedOver(parent, f, f->charge(), f->Corps);
}

bool frmInterGIBLE::avantImport()
{
    if (Corps->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez saisir un corps d'état."), windowTitle());
        Corps->setFocus();
        return false;
    }
    return true;
}

bool frmInterGIBLE::verifieDossier()
{
    // The blank folder is told first, so the shared check runs only on a folder that was entered.
    return repertoireSaisi() && frmInterBiblio::verifieDossier();
}

void frmInterGIBLE::importe(pricelibs::ImportBiblio& run)
{
    run.biblio(QString());
    pricelibs::ImporteGible(run, Corps->Text(), oemConversion());
}
