#include "catalogues/wholesalerswindow/ImportWindowFrame.h"

#include "core/messages/AfficheMessage.h"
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
    setAttribute(Qt::WA_DeleteOnClose);
}

ImportWindowFrame::~ImportWindowFrame() = default;

void ImportWindowFrame::click(int index, int monnaie, const std::function<void(int)>& propre)
{
    guard(" (BC)", [&] {
        if (index == 0) {
            // Refused while the run goes on.
            close();
        } else if (index == monnaie) {
            euro_ = !euro_;
            afficheMonnaie();
        } else {
            propre(index);
        }
    });
}

void ImportWindowFrame::valideHorsTraitement(const std::function<void()>& valide)
{
    if (enCours())
        QApplication::beep();
    else
        valide();
}

void ImportWindowFrame::afficheMonnaie()
{
    f_.monnaie->setText(tarif_ + (euro_ ? QStringLiteral(" en euros") : QStringLiteral(" en francs")));
}

void ImportWindowFrame::openSuppliers(dao::Database& base)
{
    fournisseurs_ = openTableOnIndex(&base, QStringLiteral("Fournisseur"), QStringLiteral("PrimaryKey"));
}

void ImportWindowFrame::afficheFournisseur(const QString& code)
{
    f_.nomFournisseur->clear();
    if (!code.isEmpty() && ChercheCle(fournisseurs_.get(), QStringLiteral("="), {code}))
        f_.nomFournisseur->setText(fournisseurs_->Fields(QStringLiteral("Nom")).Value().toString());
}

void ImportWindowFrame::verifieFournisseur(const QString& code)
{
    ContexteExistence c;
    c.feuille = this;
    c.champCode = f_.fournisseur;
    c.libelle = f_.nomFournisseur;
    c.table = fournisseurs_.get();
    c.code = code;
    c.codePrecedent = f_.fournisseur->ValeurGotFocus();
    c.champNom = QStringLiteral("Nom");
    VerifieExistence(c, false, false);
}

bool ImportWindowFrame::fournisseurChoisi(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || TypeListe != QLatin1String("FOURNI") || indexBouton != 0)
        return false;
    const QVariant cle = FListe->GetID();
    if (cle.isNull())
        return false;
    f_.fournisseur->SetText(cle.toString());
    return true;
}

bool ImportWindowFrame::sortieVersQuitter() const
{
    return !isActiveWindow() || focusWidget() == f_.quitter;
}

bool ImportWindowFrame::dossierExiste(const QString& dossier) const
{
    const QString t = dossier.trimmed();
    return !t.isEmpty() && QFileInfo(files::nativePath(t)).isDir();
}

void ImportWindowFrame::folderLeft()
{
    if (sortieVersQuitter())
        return;
    ctl::StdSais* s = f_.dossier;
    if (s->Text() == s->ValeurGotFocus() || dossierExiste(s->Text()))
        return;
    AfficheMessage(QStringLiteral("!#Chemin non valide"), windowTitle());
    s->SetText(s->ValeurGotFocus());
    s->setFocus();
}

bool ImportWindowFrame::dossierValide()
{
    if (dossierExiste(f_.dossier->Text()))
        return true;
    AfficheMessage(QStringLiteral("!#Chemin non valide"), windowTitle());
    f_.dossier->setFocus();
    return false;
}

bool ImportWindowFrame::choisitDossier()
{
    const QString choisi =
        frmSeekFile::Recherche(this, false, f_.dossier->Text().trimmed(), QStringLiteral("Répertoire des données"));
    if (choisi.isEmpty())
        return false;
    f_.dossier->SetText(files::folderText(choisi));
    return true;
}

void ImportWindowFrame::release()
{
    fournisseurs_.reset();
    HeldWorkWindow::release();
}

} // namespace wholesalers
