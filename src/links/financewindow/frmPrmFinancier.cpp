/*
 * Edits the company's link to a finance dossier: whether it is on, the dossier's code and the
 * master role. Changes act at once on the state shared through etatFinancier, as the module is
 * loaded and dossiers are opened, renamed or deleted, whereas the DefSteFinancier table is written
 * only by save(). Leaving without saving therefore goes through restoreStoredLink, which brings
 * the live link back to the stored one. former_ is the last code accepted in the field,
 * storedLien_ and storedDossier_ are what the table holds, and updating_ is raised while code sets
 * the boxes so that their handlers stay quiet.
 */
#include "links/financewindow/frmPrmFinancier.h"

#include "core/format/Libelles.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "links/finance/LienFinancierState.h"
#include "links/finance/ModuleFinancier.h"
#include "links/financewindow/ListeDossiersFinanciers.h"
#include "links/programsearch/LocateProgram.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "platform/finance/FinanceDossierStore.h"
#include "security/rights/Works.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kRight = 76;
const QString kCaption = QStringLiteral("Paramétrage Financier");
const QString kTitreLien = QStringLiteral("Lien financier");
const QString kTable = QStringLiteral("DefSteFinancier");

// One hook shared by all windows of this class, created on first use. It lets another module
// supply the transfer without this file including it.
frmPrmFinancier::Conversion& conversionSlot()
{
    static frmPrmFinancier::Conversion conversion;
    return conversion;
}

// True guarantees that objet is not null, which callers rely on when they read its fields right
// after.
bool dossierOuvert()
{
    const financelink::EtatFinancier& e = financelink::etatFinancier();
    return e.objet && !e.objet->Dossier.isEmpty();
}

QString raisonSociale()
{
    auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT RS FROM DefSte"), dao::dbOpenSnapshot);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

} // namespace

// Until a hook is set, ConversionFinanciere does nothing.
void frmPrmFinancier::setConversion(Conversion conversion) { conversionSlot() = std::move(conversion); }

frmPrmFinancier::frmPrmFinancier(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmPrmFinancier"), kCaption, parent)
{
    setErrorCaption(kCaption);
    build();
}

// A window deleted without being closed still ends its work.
frmPrmFinancier::~frmPrmFinancier()
{
    // An exception leaving a destructor would end the program, so errors are dropped here.
    // release() can run a second time after a normal close because its flag is already cleared.
    try {
        release();
    } catch (...) {
    }
}

void frmPrmFinancier::build()
{
    Coche[0] = new ctl::StdCoche(QStringLiteral("Lien financier:"), this);
    Coche[1] = new ctl::StdCoche(QStringLiteral("Maitre / Financier:"), this);
    for (int i = 0; i < 2; ++i) {
        Coche[size_t(i)]->setObjectName(QStringLiteral("Coche%1").arg(i));
        Coche[size_t(i)]->setLayoutDirection(Qt::RightToLeft);
    }
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("A8 Car=m RCH"));
    LienFin = new QLabel(QStringLiteral("Liaison financière installée"), this);
    LienFin->setObjectName(QStringLiteral("LienFin"));

    auto* fields = new QGridLayout;
    fields->addWidget(Coche[0], 0, 0, 1, 2, Qt::AlignLeft);
    fields->addWidget(Coche[1], 1, 0, 1, 2, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("Dossier financier:"), this), 2, 0);
    fields->addWidget(Saisie, 2, 1);
    fields->addWidget(LienFin, 3, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Transférer les données;F11"), 2, this, click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bouton[2]);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The keyboard order goes from the code to Valider, then Quitter, then the transfer, unlike
    // the order on screen.
    setTabOrder(Coche[0], Coche[1]);
    setTabOrder(Coche[1], Saisie);
    setTabOrder(Saisie, Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
    setTabOrder(Bouton[0], Bouton[2]);
    connect(Coche[0], &QCheckBox::toggled, this, [this] {
        // The toggled signal also fires when code changes the box, so without this test showState
        // and Charge would set off the actions of a user's click.
        if (!updating_)
            guard(" (CC)", [this] { linkToggled(); });
    });
    connect(Coche[1], &QCheckBox::toggled, this, [this] {
        if (!updating_)
            guard(" (CC)", [this] { masterToggled(); });
    });
    connect(Saisie, &ctl::StdSais::gotFocus, this, [this] { AfficheEtat(QStringLiteral("F4 : Liste des dossiers")); });
    connect(Saisie, &ctl::StdSais::lostFocus, this, [this] {
        // The code is not judged when the window is closing or no longer active, or when focus
        // goes to Quitter: a user who is leaving must not first be asked to open, rename or delete
        // a dossier.
        if (closing() || !isActiveWindow() || QApplication::focusWidget() == Bouton[0])
            return;
        guard(" (SLF)", [this] { dossierLeft(); });
    });
    connect(Saisie, &ctl::StdSais::searchRequested, this, [this] { searchFocused(Saisie, false); });
}

// Takes the access right, reads the stored link and opens its dossier when the session has the
// link on but no dossier open. If the right is refused or an error occurs, the window closes and
// false is returned.
bool frmPrmFinancier::Charge()
{
    bool ok = security::VerifieDroitAcces(kRight, QStringLiteral("{"));
    // Remembers that the right was obtained, so that release() gives it back only in that case.
    workRegistered_ = ok;
    ok = ok && handleErrors(kCaption + QStringLiteral(" (FL)"), [this] {
        CentreFeuille(this);
        auto rs = companyDatabase()->OpenRecordset(kTable, dao::dbOpenTable);
        if (!rs->Eof()) {
            storedLien_ = (*rs)["Lien"].Value().toBool();
            storedDossier_ = (*rs)["Dossier"].Value().toString().trimmed();
        }
        // Filling the boxes must not run linkToggled, which would load or free the module before
        // the stored values are in place.
        updating_ = true;
        Coche[0]->setValeur(storedLien_ ? 1 : 0);
        Saisie->SetText(storedDossier_);
        updating_ = false;
        former_ = storedDossier_;
        // A dossier already open in the session is left as it is.
        if (!storedDossier_.isEmpty() && financelink::etatFinancier().lien && !dossierOuvert()) {
            if (!financelink::ChargeModuleFinancier([this] { return InvocationRechercheExe(); })
                || !financelink::OuvreDossierFinancier(storedDossier_)) {
                // The field is emptied when the dossier cannot be opened, but storedDossier_ keeps
                // the code, so quit() sees a difference and asks before leaving.
                Saisie->SetText(QString());
                former_.clear();
            }
        }
        showState();
    });
    setLoaded(ok);
    if (!ok)
        close();
    return ok;
}

// The master box and the installed label as the link stands.
void frmPrmFinancier::showState()
{
    // Setting the master box from here would otherwise call masterToggled.
    updating_ = true;
    Coche[1]->setValeur(financelink::EstApplicationMaitre() ? 1 : 0);
    updating_ = false;
    LienFin->setVisible(financelink::etatFinancier().objet != nullptr);
}

// Unticking closes the dossier, frees the module and turns the shared flag off. Ticking loads the
// module first, then opens the code already in the field, if there is one.
void frmPrmFinancier::linkToggled()
{
    financelink::EtatFinancier& e = financelink::etatFinancier();
    if (!Coche[0]->valeur()) {
        // The dossier is closed while the module that opened it is still loaded.
        financelink::FermeDossierFinancier();
        financelink::LibereModuleFinancier();
        e.lien = false;
        showState();
        return;
    }
    e.lien = true;
    if (!financelink::ChargeModuleFinancier([this] { return InvocationRechercheExe(); })) {
        // A failed load undoes the whole request: flag, boxes, code and former_ are cleared
        // together so that the window shows no link that is not there.
        e.lien = false;
        updating_ = true;
        Coche[0]->setValeur(0);
        Coche[1]->setValeur(0);
        Saisie->SetText(QString());
        updating_ = false;
        former_.clear();
        showState();
        DonneFocus(Coche[0]);
        return;
    }
    const QString code = Saisie->Text().trimmed();
    // A code typed while the link was off was merely kept; it is opened now.
    if (!code.isEmpty() && !dossierOuvert())
        openDossier(code);
    showState();
}

// A tick is accepted only if the company already is the master. Otherwise the box is cleared
// again, after naming the current master when the open dossier has one.
void frmPrmFinancier::masterToggled()
{
    if (!Coche[1]->valeur() || financelink::EstApplicationMaitre())
        return;
    const financelink::EtatFinancier& e = financelink::etatFinancier();
    if (dossierOuvert() && !e.objet->AppMaitre.isEmpty())
        AfficheMessage(QStringLiteral("i#La source de ce dossier est déjà définie.")
                           + QStringLiteral("@L'application maître est ") + e.objet->AppMaitre,
                       QStringLiteral("Liaison financière"));
    // Only the finance program gives the master role away.
    updating_ = true;
    Coche[1]->setValeur(0);
    updating_ = false;
}

// Compares the field with former_ and acts on the difference. An unchanged code does nothing, an
// emptied one ends the link, a new one is opened if no dossier is open, and otherwise the user
// chooses between replacing, renaming and cancelling.
void frmPrmFinancier::dossierLeft()
{
    if (ErreurSaisie()) {
        AfficheErreurSaisie(Saisie);
        return;
    }
    const QString nouveau = Saisie->Text().trimmed();
    const QString ancien = former_;
    if (nouveau == ancien)
        return;
    if (nouveau.isEmpty()) {
        // The master is asked to confirm, because for it dropping the link means deleting the
        // dossier; another application merely closes it.
        if (financelink::EstApplicationMaitre()) {
            const QString titre = tables::applicationTitle();
            const int choix = AfficheMessage(
                QStringLiteral("?#Vous avez supprimé le lien entre le dossier ") + QStringLiteral("@de ") + titre
                    + QStringLiteral(" et le dossier ") + ancien + QStringLiteral(" du financier.")
                    + QStringLiteral("@@- Si vous souhaitez conserver les données du dossier financier,")
                    + QStringLiteral("@  vous devez impérativement lui déclarer un nouveau maître.")
                    + QStringLiteral("@  Pour cela allez dans les renseignements généraux du dossier")
                    + QStringLiteral("@  choisi comme maître, et cochez la case Maître. ")
                    + QStringLiteral("@   Vous pourrez ensuite supprimer le lien dans cette option.")
                    + QStringLiteral("@@- Si vous ne souhaitez pas conserver les données, confirmez la suppression "
                                     "du dossier."),
                kTitreLien, QStringLiteral("&Supprimer;+-&Conserver"));
            // If the user keeps the dossier or the deletion fails, the old code returns to the
            // field. former_ still holds it, so leaving the field again raises no question.
            if (choix != 1 || !financelink::SupprimeDossierFinancier()) {
                Saisie->SetText(ancien);
                return;
            }
        } else {
            financelink::FermeDossierFinancier();
        }
        former_.clear();
        showState();
        return;
    }
    if (!dossierOuvert()) {
        openDossier(nouveau);
        return;
    }
    const int choix = AfficheMessage(
        QStringLiteral("?#Vous avez remplacé le dossier ") + ancien + QStringLiteral(" par le dossier ") + nouveau
            + QStringLiteral("@Souhaitez-vous établir le lien avec un autre dossier financier ou renommer le dossier ")
            + ancien + QStringLiteral(" en ") + nouveau + QStringLiteral(" ?")
            + QStringLiteral("@- Si vous établissez un lien avec un autre dossier financier. Les données stockées "
                             "dans le dossier financier ")
            + ancien + QStringLiteral(" seront supprimées.")
            + QStringLiteral("@- Si vous renommez le dossier. Pensez à rétablir les liens avec les autres "
                             "applications.")
            + QStringLiteral("@Votre choix : "),
        kTitreLien, QStringLiteral("R&emplacer;&Renommer;+-Annuler"));
    if (choix == 1) {
        // The old dossier must be gone before the new one is opened; if it cannot be deleted, the
        // link stays where it was.
        if (!financelink::SupprimeDossierFinancier()) {
            Saisie->SetText(ancien);
            return;
        }
        openDossier(nouveau);
    } else if (choix == 2 && financelink::ModifieDossierFinancier(nouveau)) {
        former_ = nouveau;
        showState();
    } else {
        // Reached on cancel and also when the renaming fails, since both must leave the old code
        // in place.
        Saisie->SetText(ancien);
    }
}

// Makes code the current dossier. former_ takes it only on success or while the link is off; a
// failure empties both the field and former_, so the window never keeps showing a code that did
// not open.
void frmPrmFinancier::openDossier(const QString& code)
{
    // Without the link the code is only kept for saving.
    if (!Coche[0]->valeur()) {
        former_ = code;
        return;
    }
    // The module has to be loaded before it can open a dossier; the callback lets the user locate
    // the program.
    if (financelink::ChargeModuleFinancier([this] { return InvocationRechercheExe(); })
        && financelink::OuvreDossierFinancier(code)) {
        former_ = code;
        showState();
        // Only the master is offered the transfer of its own finance data; true marks it as an
        // offer rather than a request.
        if (financelink::EstApplicationMaitre())
            ConversionFinanciere(true);
        return;
    }
    Saisie->SetText(QString());
    former_.clear();
    showState();
}

void frmPrmFinancier::searchFocused(QWidget* focus, bool)
{
    if (focus != Saisie)
        return;
    guard(" (SC)", [this] {
        const QString code = financelink::ListeDossiersFinanciers(this);
        if (code.isEmpty())
            return;
        Saisie->SetText(code);
        // A code picked from the list goes through the same checks as one typed and left.
        dossierLeft();
    });
}

void frmPrmFinancier::Bouton_Click(int index)
{
    // Index 0, Quitter, falls to the last branch. The transfer button passes false because the
    // user asked for it.
    if (index == 1)
        guard(" (DZ)", [this] { save(); });
    else if (index == 2)
        guard(" (BC)", [this] { ConversionFinanciere(false); });
    else
        guard(" (BC)", [this] { quit(); });
}

// False when the link box is ticked on a link that does not work; the user
// then chose to change it or to leave.
bool frmPrmFinancier::checkBeforeSaving()
{
    // With the link off nothing has to work, so a dossier code can be saved without being opened.
    if (!Coche[0]->valeur())
        return true;
    const financelink::EtatFinancier& e = financelink::etatFinancier();
    QString texte;
    // The first text covers a link with no module behind it, the second a loaded module with no
    // dossier open.
    if (!e.lien || !e.objet)
        texte = QStringLiteral("i#Le lien avec ZUVKYB Financier n'est pas") + QStringLiteral("@correctement défini.");
    else if (!dossierOuvert())
        texte = QStringLiteral("i#Le lien avec ZUVKYB Financier n'est pas correctement")
                + QStringLiteral("@établi car le dossier financier n'a pas été défini ou")
                + QStringLiteral("@n'est pas accessible.");
    if (texte.isEmpty())
        return true;
    const int choix = AfficheMessage(texte + QStringLiteral("@@Pour redéfinir le lien, choisissez Modifier")
                                         + QStringLiteral("@Pour annuler le lien, choisissez Quitter"),
                                     QStringLiteral("Lien"), QStringLiteral("+&Modifier;-&Quitter"));
    if (choix == 1) {
        // updating_ is not raised here on purpose of effect: the change runs linkToggled, which
        // closes the dossier and frees the module, so the user starts from a link that is off.
        Coche[0]->setValeur(0);
        DonneFocus(Saisie);
    } else {
        // Nothing saved: the link goes back to what the company holds.
        restoreStoredLink();
        close();
    }
    return false;
}

// Writes the link and the code, then brings the stored copies and the shared flag into line with
// them before closing.
void frmPrmFinancier::save()
{
    if (!checkBeforeSaving())
        return;
    const bool lien = Coche[0]->valeur() != 0;
    const QString dossier = Saisie->Text().trimmed();
    auto rs = companyDatabase()->OpenRecordset(kTable, dao::dbOpenTable);
    // The table is used as a single record: the first row is edited if there is one, otherwise it
    // is created.
    if (rs->Eof())
        rs->AddNew();
    else
        rs->Edit();
    (*rs)["Lien"] = lien;
    (*rs)["Dossier"] = dossier;
    rs->Update();
    // Updated after the write has succeeded, so they keep matching the table if Update throws.
    storedLien_ = lien;
    storedDossier_ = dossier;
    financelink::etatFinancier().lien = lien;
    if (Coche[1]->valeur())
        financelink::DonneRaisonSocialeFinancier(raisonSociale());
    close();
}

void frmPrmFinancier::quit()
{
    // Compares the window with the table, not with former_. With the link on and "ABC" stored, a
    // field reading "ABD" or an unticked box each count as a change, while surrounding spaces do
    // not.
    const bool change = (Coche[0]->valeur() != 0) != storedLien_ || Saisie->Text().trimmed() != storedDossier_;
    if (change) {
        const int choix = AfficheMessage(QStringLiteral("?#Le paramétrage du lien financier a été modifié.")
                                             + QStringLiteral("@Confirmez-vous l'annulation de ce nouveau lien ?"),
                                         QStringLiteral("Quitter"), QStringLiteral("&Oui;+-&Non"));
        if (choix != 1)
            return;
        // The edits have already acted on the live link, so closing the window alone would not
        // cancel them.
        restoreStoredLink();
    }
    close();
}

// Returns the session to the stored link; it does not touch the table or the window's fields.
void frmPrmFinancier::restoreStoredLink()
{
    financelink::EtatFinancier& e = financelink::etatFinancier();
    if (!storedLien_) {
        financelink::LibereModuleFinancier();
        e.lien = false;
        return;
    }
    e.lien = true;
    // A dossier other than the stored one is closed first. With "ABC" stored and "XYZ" open, XYZ
    // is closed and ABC opened below; if ABC is still open, it is left alone.
    if (e.objet && e.objet->Dossier != storedDossier_)
        financelink::FermeDossierFinancier();
    // No callback is passed here, unlike in the other calls, so the program search of this window
    // is not started while the user is leaving.
    if (financelink::ChargeModuleFinancier() && !storedDossier_.isEmpty() && !dossierOuvert())
        financelink::OuvreDossierFinancier(storedDossier_);
}

// Hands the open dossier's database path to the hook. Without an open dossier, a path or a hook,
// it returns silently. demande is true for an offer and false for a request by button.
void frmPrmFinancier::ConversionFinanciere(bool demande)
{
    const financelink::EtatFinancier& e = financelink::etatFinancier();
    if (dossierOuvert() && !e.objet->NomDb.isEmpty() && conversionSlot())
        conversionSlot()(this, e.objet->NomDb, demande);
}

// Serves as the callback of ChargeModuleFinancier. It asks for the finance program and returns
// false, with nothing changed, when none is found.
bool frmPrmFinancier::InvocationRechercheExe()
{
    financelink::EtatFinancier& e = financelink::etatFinancier();
    // The current product decides which executable the file filter names, but both names are
    // accepted, so the search may end on the other product.
    const auto found = locateProgram(
        QStringLiteral("Répertoire d'accès au Financier"),
        e.produit == QLatin1String("ZURIRADA")
            ? QStringLiteral("ZUVKYB Financier Solva|ZURIRADA.Exe|Applications|*.Exe|Tous|*.*")
            : QStringLiteral("ZUVKYB Financier Pradellonier|DAVIDOVE.Exe|Applications|*.Exe|Tous|*.*"),
        {QStringLiteral("DAVIDOVE"), QStringLiteral("ZURIRADA")});
    if (!found)
        return false;
    // The product found replaces the current one, which changes the filter of a later search.
    e.produit = found->product;
    // The program keeps its dossiers beside it.
    finance::setDossiersFolder(files::nativePath(found->folder));
    // Written to the settings as well, since the assignments above affect only the running
    // program.
    EcritParametre(financelink::kSectionFinancier, financelink::kCleRepertoire, found->folder);
    return true;
}

void frmPrmFinancier::release()
{
    if (workRegistered_) {
        // Cleared before the call, so that closing the window and then destroying it ends the
        // registered work once.
        workRegistered_ = false;
        security::TravailExclusifEnCours(kRight);
    }
    AfficheEtat(QString());
}
