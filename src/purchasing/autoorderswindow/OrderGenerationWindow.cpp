/*
 * Carries a run of order generation from the criteria to the created orders, leaving the
 * calculation and the writing to the derived window. The validate button calls prepare(), which
 * fills the work tables, and showOrders() then opens a list on the recap table. That list's
 * buttons come back through FromZUVListe, to show a supplier's detail or to run createOrders(),
 * which calls create(). A derived constructor must call finishBuild() before the window is used,
 * because the supplier and family criteria do not exist until then. The list of orders is held by
 * a guarded pointer, as it can disappear on its own.
 */
#include "purchasing/autoorderswindow/OrderGenerationWindow.h"
#include "core/format/SqlText.h"

#include "purchasing/autoorders/OrderWriting.h"
#include "purchasing/autoorderswindow/CodeSelection.h"
#include "purchasing/batchwindow/frmImpSupGrp.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "security/rights/Works.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OrderGenerationWindow::OrderGenerationWindow(const QString& name, const Words& words, purchasing::OrderWorkTables tables,
                                             QWidget* parent)
    : forms::ToolWindow(name, words.title, parent), words_(words), tables_(std::move(tables))
{
    setErrorCaption(words_.title);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    layout->addLayout(grid_);
}

OrderGenerationWindow::~OrderGenerationWindow() = default;

// Adds a row below the existing ones and names the widgets after its number. An empty grid already
// reports one row, so the first field lands in row 1 as "Saisie1", with "Label1" beside it.
// Passing a null label leaves the third column empty.
ctl::StdSais* OrderGenerationWindow::addField(const QString& caption, const QString& format, QLabel** label)
{
    const int row = grid_->rowCount();
    auto* field = new ctl::StdSais(this);
    field->setObjectName(QStringLiteral("Saisie%1").arg(row));
    field->setEntryFormat(format);
    auto* texte = new QLabel(caption, this);
    texte->setBuddy(field);
    grid_->addWidget(texte, row, 0);
    grid_->addWidget(field, row, 1);
    if (label) {
        *label = new QLabel(this);
        (*label)->setObjectName(QStringLiteral("Label%1").arg(row));
        (*label)->setMinimumWidth(160);
        grid_->addWidget(*label, row, 2);
    }
    return field;
}

// The derived window decides when this runs: rows it adds before the call appear above the
// supplier, those added after it below the family.
void OrderGenerationWindow::finishBuild()
{
    Fournisseur = addField(QStringLiteral("Fournisseur:"), QStringLiteral("A8 Car=M RCH"), &LabelFournisseur);
    Famille = addField(QStringLiteral("Famille Articles:"), QStringLiteral("A15 Car=M RCH"), &LabelFamille);
    fournisseurs_ = new CodeSelection(this, this, Fournisseur, LabelFournisseur,
                                      {QStringLiteral("FOURNI"), QStringLiteral("Sélection des fournisseurs"),
                                       QStringLiteral("Fournisseur"), QStringLiteral("Nom"), QStringLiteral("Tous")});
    familles_ = new CodeSelection(this, this, Famille, LabelFamille,
                                  {QStringLiteral("FAMART"), QStringLiteral("Sélection des familles"),
                                   QStringLiteral("FamilleArticle"), QStringLiteral("Libelle"),
                                   QStringLiteral("Toutes")});
    connect(Fournisseur, &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { fournisseurs_->left(); }); });
    connect(Famille, &ctl::StdSais::lostFocus, this, [this] { guard(" (SLF)", [this] { familles_->left(); }); });
    grid_->setColumnStretch(2, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* captions[] = {"&Quitter;Ech", "&Valider;F2"};
    // The index is what Bouton_Click receives, 0 to quit and 1 to validate; going through 1 first
    // puts the validate button on the left.
    for (int i : {1, 0}) {
        // The button array the key handling presses by the keys shown.
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        // Pressing a button leaves the focus in the field. The criteria read the field's text when
        // asked for their codes, so a code just typed counts even if left() has not run.
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(Bouton[size_t(i)]);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
}

// The result of the rights check is remembered even when the database is absent, because release()
// relies on it.
bool OrderGenerationWindow::chargeCommon()
{
    registered_ = security::VerifieDroitAcces(words_.right);
    if (!registered_ || !companyDatabase())
        return false;
    setLoaded(true);
    return true;
}

void OrderGenerationWindow::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index != 1) {
            close();
            return;
        }
        // A refused or cancelled preparation leaves the window open with its criteria, ready for
        // another try.
        if (!prepare())
            return;
        showOrders();
    });
}

void OrderGenerationWindow::showOrders()
{
    bool any = false;
    // One row is enough to know whether there is anything to show.
    dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT TOP 1 CodeFour FROM ") + tables_.recap,
                  [&](const dao::RowReader&) { any = true; });
    // Clears the progress message that prepare() left on display.
    AfficheEtat(QString());
    if (!any) {
        AfficheMessage(QStringLiteral("i#Aucune commande à effectuer@selon les critères spécifiés."), words_.title);
        return;
    }
    const QString& recap = tables_.recap;
    lists::DefListe def;
    def.typeListe = words_.listType;
    def.table = recap;
    // The work table's name is only known at run time, so it is joined into the text and qualifies
    // its own columns.
    def.sqlDefaut = QStringLiteral("SELECT ") + recap + QStringLiteral(".CodeFour, Fournisseur.Nom, ") + recap
                    + QStringLiteral(".MontantHT  FROM ") + recap + QStringLiteral(" INNER JOIN Fournisseur ON ")
                    + recap + QStringLiteral(".CodeFour = Fournisseur.Code ORDER BY ") + recap
                    + QStringLiteral(".CodeFour");
    // The work tables are this workstation's; the standard view, shared by
    // all, keeps the tables of the one that first opened the list.
    def.forceSqlVueStd = true;
    // Each button's leading number is the indexBouton that FromZUVListe receives: 0 closes, 1
    // creates the orders, 2 opens the detail.
    def.boutons = QStringLiteral("0,&Fermer,Ech,") + QString::number(27) + QStringLiteral(", 2")
                  + QStringLiteral(";1,&Valider,F2,") + QString::number(113) + QStringLiteral(", 1")
                  + QStringLiteral(";2,&Détail,Ent,") + QString::number(13) + QStringLiteral(", 0:")
                  + QString::number(2003);
    def.feuille = this;
    def.titre = words_.listTitle;
    def.simple = true;
    // The list of an earlier validation is closed first, as it shows the recap before it was
    // refilled.
    if (orders_)
        orders_->close();
    lists::InitialiseListe(this, def);
}

// An answer is offered to the supplier criterion, then the family one, and is matched against the
// orders and detail lists only if neither takes it. A negative index is ignored.
void OrderGenerationWindow::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    guard(" (ZL)", [&] {
        if (fournisseurs_->FromZUVListe(FListe, TypeListe, indexBouton)
            || familles_->FromZUVListe(FListe, TypeListe, indexBouton))
            return;
        if (TypeListe.compare(words_.listType, Qt::CaseInsensitive) == 0) {
            // The list is known to this window from its first button answer, not from its opening;
            // ordersList() is null until then.
            orders_ = FListe;
            if (indexBouton == 1) {
                // Keeps the list from unloading while the confirmation is asked and the orders are
                // created; createOrders() lifts this before closing it.
                FListe->setNoUnload(true);
                createOrders();
            } else if (indexBouton == 2) {
                FListe->setNoUnload(true);
                showDetail(FListe);
            }
            return;
        }
        // The detail has nothing to act on, so whichever button answers closes it.
        if (TypeListe.compare(words_.detailType, Qt::CaseInsensitive) == 0)
            FListe->close();
    });
}

void OrderGenerationWindow::showDetail(lists::frmZUVListe* list)
{
    // Without a valid current row there is no supplier to detail.
    if (!list->EnregValide())
        return;
    const QString code = list->valeur(QStringLiteral("CodeFour")).toString();
    lists::DefListe def;
    def.typeListe = words_.detailType;
    def.table = tables_.lignes;
    def.sqlDefaut = QStringLiteral("SELECT ") + words_.detailColumns + QStringLiteral(" FROM ") + tables_.lignes
                    + QStringLiteral(" ORDER BY CodeElem");
    def.forceSqlVueStd = true;
    def.boutons = QStringLiteral("0,&Fermer,Ech,") + QString::number(27) + QStringLiteral(", 2");
    def.feuille = this;
    def.titre = words_.detailTitle + QStringLiteral("[Fournisseur ") + code + QStringLiteral("]");
    // The supplier code comes from the work table, quoted as a text.
    def.wherePrincipal = QStringLiteral("CodeFour = ") + sqlText(code, QLatin1Char('\'')) + QStringLiteral(" ");
    def.simple = true;
    lists::InitialiseListe(this, def);
}

// Refusing the confirmation returns early and leaves the window and the list in place. Once
// accepted, the window closes at the end whether or not orders came out.
void OrderGenerationWindow::createOrders()
{
    if (AfficheMessage(QStringLiteral("?#") + QStringLiteral("Confirmez-vous la création des commandes")
                           + QStringLiteral("@aux fournisseurs affichés ?"),
                       words_.title, QStringLiteral("+&Confirmer;-&Annuler"))
        != 1) {
        AfficheMessage(QStringLiteral("i#Aucune commande générée."), words_.title);
        return;
    }
    // Counted before create() so that the summary can set the number of suppliers listed against
    // the number of orders made; the two differ when a supplier yields no order.
    int listed = 0;
    dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT Count(*) FROM ") + tables_.recap,
                  [&](const dao::RowReader& r) { listed = r.Int(0); });
    AfficheEtat(QStringLiteral("Création des commandes en cours ..."));
    const QStringList codes = create();
    AfficheEtat(QString());
    // The pointer is tested again because the list may have gone in the meantime, and the hold is
    // lifted before closing.
    if (orders_) {
        orders_->setNoUnload(false);
        orders_->close();
    }
    if (codes.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Aucune commande générée."), words_.title);
    } else if (AfficheMessage(purchasing::MessageCommandesGenerees(int(codes.size()), listed, codes.first(),
                                                                   codes.last()),
                              words_.title, QStringLiteral("+&Editer;-&Quitter"))
               == 1) {
        // Opened over the parent, since this window closes just after.
        frmImpSupGrp::ActiveForm(parentWidget(), 10, QStringLiteral("CMDFOU"), codes.first());
    }
    close();
}

void OrderGenerationWindow::searchFocused(QWidget* focus, bool)
{
    guard(" (SR)", [&] {
        // Focus on another widget starts no search.
        if (focus == Fournisseur)
            fournisseurs_->search();
        else if (focus == Famille)
            familles_->search();
    });
}

// Lets go of an orders list still held by setNoUnload, so that it does not outlive the window.
void OrderGenerationWindow::release()
{
    if (orders_) {
        orders_->setNoUnload(false);
        orders_->close();
    }
    // Applies only if the access check in chargeCommon() succeeded.
    if (registered_)
        security::TravailExclusifEnCours(words_.right);
}
