/*
 * Gives import windows their common handling of supplier, folder, currency and buttons. The
 * derived window hands over its widgets through setFrameFields before calling the methods that use
 * them. The supplier recordset is opened by openSuppliers, serves the name display and the code
 * check, and is dropped by release. The currency lives in one flag, which the button flips and the
 * label shows.
 */
#include "catalogues/wholesalerswindow/ImportWindowFrame.h"

#include "core/messages/AfficheMessage.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "dialogs/filesearch/frmSeekFile.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/files/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace wholesalers {

ImportWindowFrame::ImportWindowFrame(const QString& name, const QString& title, const QString& tarif, QWidget* parent)
    : HeldWorkWindow(name, title, parent), tarif_(tarif)
{
    // Closing destroys the window, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

ImportWindowFrame::~ImportWindowFrame() = default;

void ImportWindowFrame::click(int index, int currencyButton, const std::function<void(int)>& own)
{
    guard(" (BC)", [&] {
        if (index == 0) {
            // Refused while the run goes on.
            close();
        } else if (index == currencyButton) {
            // Only the flag and the label change here; nothing is stored.
            euro_ = !euro_;
            afficheMonnaie();
        } else {
            own(index);
        }
    });
}

void ImportWindowFrame::validateUnlessRunning(const std::function<void()>& valide)
{
    if (enCours())
        QApplication::beep();
    else
        valide();
}

void ImportWindowFrame::afficheMonnaie()
{
    f_.currency->setText(tarif_ + (euro_ ? QStringLiteral(" en euros") : QStringLiteral(" en francs")));
}

void ImportWindowFrame::openSuppliers(dao::Database& base)
{
    suppliers_ = openTableOnIndex(&base, QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"));
}

void ImportWindowFrame::showSupplier(const QString& code)
{
    // Cleared first, so an unknown code cannot leave the previous supplier's name on show.
    f_.supplierName->clear();
    if (!code.isEmpty() && ChercheCle(suppliers_.get(), QStringLiteral("="), {code}))
        f_.supplierName->setText(suppliers_->Fields(QStringLiteral("Nom")).Value().toString());
}

void ImportWindowFrame::checkSupplier(const QString& code)
{
    // The value the field had on entry goes along as the one to fall back on.
    ContexteExistence c = records::existenceContext(records::kSupplierTable, suppliers_.get(),
                                                    {.form = this,
                                                     .codeField = f_.supplier,
                                                     .label = f_.supplierName,
                                                     .code = code,
                                                     .previous = f_.supplier->ValeurGotFocus(),
                                                     .withRecordForm = false});
    VerifieExistence(c, false, false);
}

bool ImportWindowFrame::supplierPicked(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || TypeListe != QLatin1String("FOURNI") || indexBouton != 0)
        return false;
    // A null identifier leaves the field as it was.
    const QVariant cle = FListe->GetID();
    if (cle.isNull())
        return false;
    f_.supplier->SetText(cle.toString());
    return true;
}

bool ImportWindowFrame::leavingForQuit() const
{
    // Lets a field's check be skipped when the user is on the way out; otherwise a wrong entry
    // would raise a message in answer to Quitter.
    return !isActiveWindow() || focusWidget() == f_.quit;
}

bool ImportWindowFrame::dossierExiste(const QString& dossier) const
{
    // A blank folder counts as missing.
    const QString t = dossier.trimmed();
    return !t.isEmpty() && QFileInfo(files::nativePath(t)).isDir();
}

void ImportWindowFrame::folderLeft()
{
    if (leavingForQuit())
        return;
    ctl::StdSais* s = f_.folder;
    // An untouched field is not tested, so a folder already missing on entry raises no message
    // here; folderChecked tests it whatever its history.
    if (s->Text() == s->ValeurGotFocus() || dossierExiste(s->Text()))
        return;
    AfficheMessage(QStringLiteral("!#Chemin non valide"), windowTitle());
    s->SetText(s->ValeurGotFocus());
    s->setFocus();
}

bool ImportWindowFrame::folderChecked()
{
    if (dossierExiste(f_.folder->Text()))
        return true;
    AfficheMessage(QStringLiteral("!#Chemin non valide"), windowTitle());
    f_.folder->setFocus();
    return false;
}

bool ImportWindowFrame::chooseFolder()
{
    const QString choisi =
        frmSeekFile::Recherche(this, false, f_.folder->Text().trimmed(), QStringLiteral("Répertoire des données"));
    // A cancelled search keeps the current folder.
    if (choisi.isEmpty())
        return false;
    f_.folder->SetText(files::folderText(choisi));
    return true;
}

void ImportWindowFrame::release()
{
    // The recordset goes before the base class does its own release.
    suppliers_.reset();
    HeldWorkWindow::release();
}

} // namespace wholesalers
