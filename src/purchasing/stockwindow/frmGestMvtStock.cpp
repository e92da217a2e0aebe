/*
 * Fills in, checks and saves one stock movement at a time, and filters and deletes rows of the
 * movements list. TraiteFiche loads a movement or starts a new one; adapteSaisie then decides
 * which fields may be used and afficheElement fills what depends on article and supplier. Each
 * field left with a changed text goes through fieldLeft, which marks the form as modified and runs
 * that field's checks. saveRecord finishes the active field first, then runs verifie and hands a
 * Mouvement to EnregistreMouvement. texteFocus_ tells whether a field still has to be handled, and
 * chargement_ is raised while code, not the user, writes into fields.
 */
#include "purchasing/stockwindow/frmGestMvtStock.h"

#include "purchasing/orders/TarifsFournisseur.h"
#include "purchasing/stockmovements/MouvementStock.h"

#include "company/services/CompanyServices.h"
#include "company/settings/DecimalSettings.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ChampsFiche.h"
#include "core/records/FicheListe.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/articles/ArticleTable.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/works/WorkRepricing.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "taxes/labels/AfficheMonnaie.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

const QString kTitreErreurs = QStringLiteral("Entrées/Sorties de stock");
constexpr int kF4 = 115;
// These values index Saisie, kChamps and the captions alike, so a change of order here must be
// made in kChamps too.
enum { Type, Date, Article, Fournisseur, Quantite, Prix, Info };

// The table named here is the article table, not the journal: table_ is searched by article code
// below, while movements are read through LitMouvement.
const lists::RecordFormDefinition kDefinition{.titre = QStringLiteral("Entrées/Sorties"),
    .titreErreurs = kTitreErreurs, .etiquetteChargement = QStringLiteral("Stock"),
    .table = QStringLiteral("ElementArt"), .typeListe = QStringLiteral("MVTSTO"),
    .titreImpression = QStringLiteral("Mouvements de Stock"), .edition = QStringLiteral("LISTMVT"),
    .droitSaisie = 84, .droitSuppression = 85, .droitImpression = 86, .aideSuppression = 883,
    .aideAvantImpression = 884, .positionMemorisee = false, .curseurAttente = false};

struct Champ {
    const char* libelle;
    int type;
    const char* format;
    const char* longFormat;
};

// One row per field, in the order of the enum above. A null long format reaches creeChamp as an
// empty string.
const Champ kChamps[7] = {
    {"Type:", entry::TypeChoice, "&Entrée;&Sortie;#F", nullptr},
    {"Date:", entry::TypeDate, "", "D Obl=N"},
    {"Référence:", entry::TypeText, "20;M;R;S", nullptr},
    {"Fournisseur:", entry::TypeText, "8;M;R;S", nullptr},
    {"Quantité:", entry::TypeNumber, "6.Q;>0;B", nullptr},
    {"Prix:", entry::TypeNumber, "8.P;>0;B", nullptr},
    {"Information:", entry::TypeText, "40;m", nullptr},
};

// The object name matters: openTables has the currency label filled by passing its name, not its
// pointer.
QLabel* namedLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

frmGestMvtStock::frmGestMvtStock(QWidget* parent) : FieldCheckingForm(kDefinition, 7, parent)
{
    setObjectName(QStringLiteral("frmGestMvtStock"));
    setWindowTitle(QStringLiteral("Mouvement de stock"));
    build();
}

frmGestMvtStock::~frmGestMvtStock()
{
    // Called in this destructor because virtual calls made from here still reach this class's
    // overrides; from the base destructor they no longer would.
    detruit();
}

void frmGestMvtStock::build()
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        const Champ& c = kChamps[i];
        creeChamp(i, QStringLiteral("Saisie%1").arg(i), c.type, QString::fromUtf8(c.format),
                  c.longFormat ? QString::fromLatin1(c.longFormat) : QString());
    }
    Label[0] = namedLabel(this, QStringLiteral("Label0"));
    Label[2] = namedLabel(this, QStringLiteral("Label2"));
    LblMonnaie = namedLabel(this, QStringLiteral("LblMonnaie"));
    QLabel* captions[7];
    for (int i = 0; i < 7; ++i)
        captions[i] = forms::fieldCaption(this, QString::fromUtf8(kChamps[i].libelle), i, Saisie[i]);
    // The supplier's caption is kept as Label[1] so that adapteSaisie can grey it for an exit.
    Label[1] = captions[Fournisseur];
    forms::addFieldRow(grid, 0, captions[Type], {Saisie[Type]});
    forms::addFieldRow(grid, 1, captions[Date], {Saisie[Date]});
    forms::addFieldRow(grid, 2, captions[Article], {Saisie[Article], Label[0]});
    forms::addFieldRow(grid, 3, captions[Fournisseur], {Saisie[Fournisseur], Label[2]});
    forms::addFieldRow(grid, 4, captions[Quantite], {Saisie[Quantite]});
    forms::addFieldRow(grid, 5, captions[Prix], {Saisie[Prix], LblMonnaie});
    forms::addFieldRow(grid, 6, captions[Info], {Saisie[Info]});
    grid->setColumnStretch(1, 1);

    auto* bar = new QHBoxLayout;
    ajouteBarreFiche(bar);
    Note->hide();
    bar->addStretch();
    // Bouton[0] quits and Bouton[1] validates. fieldLeft passes the first to sortieAControler and
    // adapteSaisie disables the second, so these positions must not be swapped.
    const char* const buttons[] = {"&Quitter;Ech", "&Valider; F2 "};
    ctl::ajouteBoutons(bar, Bouton, buttons, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bar);
    valideParEntree(Saisie[Info]);
    for (int i = 0; i < 6; ++i)
        setTabOrder(Saisie[i], Saisie[i + 1]);
    setTabOrder(Saisie[Info], Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
}

void frmGestMvtStock::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, QStringLiteral("MVTSTO"), new frmGestMvtStock, mode, QStringLiteral("frmGestMvtStock"));
}

bool frmGestMvtStock::openTables(const std::shared_ptr<dao::Database>& db)
{
    base_ = db;
    taxes::AfficheMonnaie(this, QStringLiteral("LblMonnaie"));
    return true;
}

void frmGestMvtStock::closeTables()
{
    base_.reset();
    filtreFamille_.reset();
}

QString frmGestMvtStock::fieldStatusText(int index) const
{
    if (index == Article)
        return QStringLiteral("F4 : Liste des articles - Shift F4 : Fiche");
    if (index == Fournisseur)
        return QStringLiteral("F4 : Liste des fournisseurs - Shift F4 : Fiche");
    return QString();
}

// Whatever is not exactly "S" counts as an entry, an empty type included, and saveRecord then
// stores it as "E".
bool frmGestMvtStock::entree() const
{
    return Saisie[Type]->Text() != QLatin1String("S");
}

// Showing -----------------------------------------------------------------

void frmGestMvtStock::nouveau()
{
    // The rollback puts the former value back when the scope ends, even through an exception.
    // adapteSaisie raises the flag again inside this scope, and its own rollback returns it to
    // true, not false.
    const QScopedValueRollback<bool> loading(chargement_, true);
    numero_.reset();
    provenance_ = QStringLiteral("M");
    sortieRemplacee_.reset();
    VideTousChampsSaisie(this);
    Saisie[Quantite]->setValeur(0);
    Saisie[Prix]->setValeur(0);
    Saisie[Type]->SetText(QStringLiteral("E"));
    Saisie[Date]->setDateValue(QDate::currentDate());
    Label[0]->clear();
    Label[2]->clear();
    adapteSaisie();
    DonneFocus(Saisie[Type]);
}

// Shows the movement whose number is in `code`. An empty code starts a new movement; a code that
// no longer finds a row also ends up there, after leaving the change or copy mode, so that a later
// save cannot aim at a missing row.
void frmGestMvtStock::TraiteFiche(Operation op, const QString& code)
{
    modifie_ = false;
    stock_ = 0;
    ouvragesMarques_ = false;
    ActivePrecSuiv(this, modeModif_ && liste_);
    const std::optional<purchasing::Mouvement> m =
        code.isEmpty() ? std::nullopt : purchasing::LitMouvement(*base_, code.toLongLong());
    if (!m) {
        if (!code.isEmpty()) {
            modeModif_ = copie_ = false;
            setMode(kCreer);
            ActivePrecSuiv(this, false);
        }
        nouveau();
        return;
    }
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        // A copy keeps the values but not the number, so mouvement() reports none and the copy is
        // saved as a new movement.
        numero_ = op == Copie ? std::nullopt : std::optional<qint64>(code.toLongLong());
        provenance_ = m->Provenance;
        sortieRemplacee_.reset();
        // Remembers what the stored exit took from the stock, before the user edits the fields;
        // verifie adds it back when it checks the new quantity.
        if (modeModif_ && m->TypeMvt == QLatin1String("S"))
            sortieRemplacee_ = std::make_pair(m->CodeElem, m->Quantite);
        Saisie[Type]->SetText(m->TypeMvt);
        Saisie[Date]->setDateValue(m->Date);
        Saisie[Article]->SetText(m->CodeElem);
        Saisie[Fournisseur]->SetText(m->Fournisseur);
        Saisie[Quantite]->setValeur(m->Quantite);
        Saisie[Prix]->setValeur(m->PA);
        Saisie[Info]->SetText(m->Info);
        // False keeps the stored price just loaded; true would replace it with today's tariff or
        // average price.
        afficheElement(false);
    }
    adapteSaisie();
    // The type is disabled when changing or copying, so the date is the first field that can take
    // the focus. It is disabled itself when the movement is locked.
    if (Saisie[Date]->isEnabled())
        DonneFocus(Saisie[Date]);
}

// Enables everything first and then narrows it, so the order of the steps counts. For an exit
// entered by hand and now being changed, type, supplier and price end up disabled, leaving date,
// article, quantity and information. A movement of another origin has all its fields and the
// validate button disabled, after a message.
void frmGestMvtStock::adapteSaisie()
{
    const bool verrouille = modeModif_ && provenance_ != QLatin1String("M");
    if (verrouille)
        AfficheMessage(QStringLiteral("i#Vous ne pouvez modifier que les mouvements@créés manuellement (par cette "
                                      "option)."),
                       QStringLiteral("Information"));
    for (ctl::StdSais* champ : std::as_const(Saisie))
        champ->setEnabled(!verrouille);
    Bouton[1]->setEnabled(!verrouille);
    // The type stays as loaded when changing or copying; it can be chosen for a new movement only.
    if (modeModif_ || copie_)
        Saisie[Type]->setEnabled(false);
    const bool e = entree();
    Label[1]->setStyleSheet(e ? QStringLiteral("color: #000080;") : QStringLiteral("color: grey;"));
    // An exit has no supplier: the code is emptied here and the name label reads "Stock" instead.
    if (!e) {
        const QScopedValueRollback<bool> loading(chargement_, true);
        Saisie[Fournisseur]->SetText(QString());
        Label[2]->setText(QStringLiteral("Stock"));
    }
    Saisie[Fournisseur]->setEnabled(!verrouille && e);
    Saisie[Prix]->setEnabled(!verrouille && e);
}

// Refreshes what hangs on the article and supplier codes now in the fields. With `proposePrix` the
// price field is overwritten as well, so callers pass true after a user's change and false when
// showing a stored movement.
void frmGestMvtStock::afficheElement(bool proposePrix)
{
    const QString article = Saisie[Article]->Text().trimmed();
    const QString fournisseur = Saisie[Fournisseur]->Text().trimmed();
    Label[0]->setText(article.isEmpty() ? QString() : LitValeurChamp(table_.get(), QStringLiteral("Unite")).toString());
    if (!article.isEmpty() && !ChercheCle(table_.get(), QStringLiteral("="), {article}))
        Label[0]->clear();
    // Without a supplier the label is blank for an entry and "Stock" for an exit. A code that
    // finds no supplier leaves it blank.
    if (fournisseur.isEmpty()) {
        Label[2]->setText(entree() ? QString() : QStringLiteral("Stock"));
    } else {
        auto fournisseurs = base_->OpenTable(QStringLiteral("Fournisseur"), QStringLiteral("Code"),
                                             QStringLiteral("="), {fournisseur});
        Label[2]->setText(fournisseurs->NoMatch() ? QString()
                                                  : fournisseurs->Fields(QStringLiteral("Nom")).Value().toString());
    }
    const QScopedValueRollback<bool> loading(chargement_, true);
    if (entree()) {
        // An article without a tariff at the given supplier gets an empty price field rather than
        // 0, so no price is suggested. Entries return here without reading the stock.
        if (proposePrix) {
            const std::optional<double> prix = purchasing::PrixEntree(*base_, article, fournisseur);
            prix ? Saisie[Prix]->setValeur(*prix) : Saisie[Prix]->SetText(QString());
        }
        return;
    }
    // An exit takes the article's average price. Since adapteSaisie disables the price field for
    // exits, a new exit gets its price from here, and an article without stock row leaves it
    // empty.
    const purchasing::StockArticle s = purchasing::LitStockArticle(*base_, article);
    stock_ = s.stock;
    if (proposePrix)
        s.ligne ? Saisie[Prix]->setValeur(s.pamp) : Saisie[Prix]->SetText(QString());
}

// Fields ------------------------------------------------------------------

void frmGestMvtStock::fieldLeft(int index)
{
    // Asked first, with the quit button, so that a field being abandoned need not pass its checks.
    if (!sortieAControler(Bouton[0]))
        return;
    ctl::StdSais* champ = Saisie[index];
    if (!saisieAcceptee(champ))
        return;
    // Passing through a field without changing it must not mark the form as modified, ask the
    // tariff question again or overwrite a price.
    if (champ->Text() == texteFocus_)
        return;
    handleErrors(kTitreErreurs + QStringLiteral(" (SLF)"), [&] {
        modifie_ = true;
        switch (index) {
        case Type:
            // adapteSaisie goes first: it empties the supplier when the type becomes an exit, and
            // afficheElement reads that field.
            adapteSaisie();
            afficheElement(true);
            break;
        case Article:
            articleQuitte();
            break;
        case Fournisseur:
            fournisseurQuitte();
            break;
        case Prix:
            prixQuitte();
            break;
        default:
            break;
        }
        // Set last, because the checks above receive texteFocus_ as the previous text. From here
        // on the same text counts as handled.
        texteFocus_ = champ->Text();
    });
}

// Accepts an empty code, which verifie refuses at save time. Otherwise the code has to pass the
// existence check and belong to an article of type "F". Returns false after a refusal, which
// ownListAnswered uses to decide whether the text counts as handled.
bool frmGestMvtStock::articleQuitte()
{
    ctl::StdSais* champ = Saisie[Article];
    const QString code = champ->Text().trimmed();
    if (!code.isEmpty()) {
        ContexteExistence c = records::existenceContext(
            records::kArticleTable, table_.get(),
            {.form = this, .codeField = champ, .code = code, .previous = texteFocus_});
        if (!VerifieExistence(c)) {
            refuse(Article);
            return false;
        }
        // The code is read from the field again, since the existence check was given the field
        // itself and not just its text.
        if (ChercheCle(table_.get(), QStringLiteral("="), {champ->Text().trimmed()})
            && LitValeurChamp(table_.get(), QStringLiteral("Type")).toString() != QLatin1String("F")) {
            AfficheMessage(QStringLiteral("!#Les mouvements de stocks ne concernent que les@articles de type "
                                          "Fourniture !"),
                           kTitreErreurs);
            refuse(Article);
            return false;
        }
    }
    afficheElement(true);
    return true;
}

// The supplier is optional, so an empty code skips the check. The price is proposed again in both
// cases: from the supplier's tariff, or from the article once the supplier is removed.
bool frmGestMvtStock::fournisseurQuitte()
{
    ctl::StdSais* champ = Saisie[Fournisseur];
    if (!champ->Text().trimmed().isEmpty()) {
        auto fournisseurs = records::kSupplierTable.open(base_.get());
        ContexteExistence c = records::existenceContext(records::kSupplierTable, fournisseurs.get(),
                                                        {.form = this,
                                                         .codeField = champ,
                                                         .label = Label[2],
                                                         .code = champ->Text().trimmed(),
                                                         .previous = texteFocus_});
        if (!VerifieExistence(c)) {
            refuse(Fournisseur);
            return false;
        }
    }
    afficheElement(true);
    return true;
}

// A price typed for a supplier may become, or update, its tariff.
void frmGestMvtStock::prixQuitte()
{
    const QString article = Saisie[Article]->Text().trimmed();
    const QString fournisseur = Saisie[Fournisseur]->Text().trimmed();
    // A tariff needs both an article and a supplier, and an exit has no supplier.
    if (article.isEmpty() || fournisseur.isEmpty() || !entree())
        return;
    const double prix = Saisie[Prix]->valeur();
    // No tariff yet: the user may add one, and either answer ends here, so the update question
    // below is asked for an existing tariff only. An accepted tariff is written at once, not
    // together with the movement.
    if (!purchasing::TarifFournisseur(*base_, fournisseur, article)) {
        if (AfficheMessage(QStringLiteral("?#Aucun tarif n'a été défini pour ce fournisseur.@@Souhaitez-vous ajouter "
                                          "ce tarif fournisseur@à la liste des tarifs de cet article ?"),
                           QStringLiteral("Tarif"), QStringLiteral("+&Oui;-&Non"))
            == 1)
            purchasing::AjouteTarifFour(*base_, fournisseur, article, prix, 0);
        return;
    }
    // Answer 1 is the first button, here "Oui". ouvragesMarques_ is passed along because this is
    // the one place in the class where it can become true; saveRecord then recalculates the works.
    if (AfficheMessage(QStringLiteral("?#Souhaitez-vous mettre à jour le tarif@de cet article chez ce fournisseur ?"),
                       QStringLiteral("Tarif"), QStringLiteral("+&Oui;-&Non"))
        == 1)
        purchasing::MajTarifNetFour(*base_, fournisseur, article, prix, ouvragesMarques_);
}

void frmGestMvtStock::recherche(int index, bool shift)
{
    guard(" (SR)", [&] {
        if (index != Article && index != Fournisseur)
            return;
        // With Shift the record behind the code is opened; without it the list is, and the choice
        // comes back through ownListAnswered.
        if (shift) {
            const bool estArticle = index == Article;
            // Declared outside the `if` because the context below holds a bare pointer to it,
            // which must stay valid until VerifieExistence returns.
            std::unique_ptr<dao::Recordset> fournisseurs;
            if (!estArticle)
                fournisseurs = records::kSupplierTable.open(base_.get());
            ContexteExistence c = records::existenceContext(
                estArticle ? records::kArticleTable : records::kSupplierTable,
                estArticle ? table_.get() : fournisseurs.get(),
                {.mode = kExistenceOpen,
                 .form = this,
                 .codeField = Saisie[index],
                 .label = estArticle ? nullptr : Label[2],
                 .code = Saisie[index]->Text().trimmed()});
            VerifieExistence(c);
            return;
        }
        lists::ListOptions options;
        // Offers only the articles that articleQuitte would accept.
        if (index == Article)
            options.condition = QStringLiteral("Type LIKE 'F'");
        lists::OuvreListe(this, index == Article ? QStringLiteral("ELEMART") : QStringLiteral("FOURNI"), this,
                          QStringLiteral("Recherche"), options);
    });
}

bool frmGestMvtStock::ownKey(int key, int shift, QKeyEvent*)
{
    // Masking out bit 1 leaves zero for F4 alone or with Shift: 0 and 1 pass, while 2 or 3 leave 2
    // and are refused. The key then counts as handled even in a field without search, where
    // recherche does nothing.
    if (key != kF4 || (shift & ~1) != 0 || champActif_ < 0)
        return false;
    recherche(champActif_, shift == 1);
    return true;
}

void frmGestMvtStock::ownListAnswered(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    const bool articles = TypeListe.compare(QLatin1String("ELEMART"), Qt::CaseInsensitive) == 0;
    // This button filters the article list by family and picks nothing. filtreFamille_ outlives
    // the call, so the filter can keep its state until closeTables.
    if (articles && indexBouton == 13) {
        FiltreListeFamille(F, indexBouton, filtreFamille_, QStringLiteral("FAMART"));
        return;
    }
    if (indexBouton != 0 || !F || !F->EnregValide())
        return;
    // recherche opens two lists only, so one that is not the article list is the supplier list.
    const int index = articles ? Article : Fournisseur;
    Saisie[index]->SetText(F->GetID().toString());
    modifie_ = true;
    // A picked code passes the same checks as a typed one. Recording it in texteFocus_ on success
    // keeps fieldLeft from running them a second time.
    if (articles ? articleQuitte() : fournisseurQuitte())
        texteFocus_ = Saisie[index]->Text();
    DonneFocus(Saisie[index]);
}

// List buttons ------------------------------------------------------------

void frmGestMvtStock::listButton(lists::frmZUVListe* F, int indexBouton)
{
    if (indexBouton == 6 || indexBouton == 7)
        filtreType(F);
}

// Reads both boxes whichever one was clicked. Both ticked or both clear means no restriction, so
// the empty condition is set; otherwise the list keeps the one type ticked, "E" or "S".
void frmGestMvtStock::filtreType(lists::frmZUVListe* F)
{
    bool entrees = false;
    bool sorties = false;
    for (ctl::StdCoche* box : F->findChildren<ctl::StdCoche*>(QStringLiteral("Coche"))) {
        const int index = box->property("Index").toInt();
        if (index == 6)
            entrees = box->valeur();
        else if (index == 7)
            sorties = box->valeur();
    }
    if (entrees == sorties)
        F->AddWhere(QString());
    else
        F->AddWhere(QStringLiteral("instr(\"") + (entrees ? QLatin1Char('E') : QLatin1Char('S'))
                    + QStringLiteral("\",TypeMvt)"));
}

// Each movement goes with the stock it moved: both or neither.
void frmGestMvtStock::deleteChosen(lists::frmZUVListe* F)
{
    if (!F)
        return;
    // Only the first button deletes; every other answer leaves list and stock alone.
    if (AfficheMessage(QStringLiteral("?#Attention : la suppression implique@la mise à jour du stock correspondant.@@"
                                      "(Pour ne pas mettre à jour le stock, utiliser le module de purge)"),
                       QStringLiteral("Suppression"), QStringLiteral("&Supprimer;+-&Quitter"), 883)
        != 1)
        return;
    handleErrors(QStringLiteral("Suppression de mouvement de stock (SMvt)"), [&] {
        const QStringList numeros = chosenCodes(F);
        const auto db = companyDatabase();
        if (!db || numeros.isEmpty())
            return;
        // The list is read again afterwards: it never stands on a deleted row.
        for (const QString& numero : numeros) {
            // Each movement has its own transaction, so a failure undoes none of the earlier ones.
            // With three chosen and the second failing, the first stays deleted and the third is
            // not tried.
            tables::LockedTransaction transaction(*db);
            // The stock comes first: RetireMouvement gets just the number and needs the row still
            // there to know what it moved.
            if (!transaction.started() || !purchasing::RetireMouvement(*db, numero.toLongLong()))
                break;
            // Converting to a number and back means that only a number can enter the SQL text.
            db->Execute(QStringLiteral("DELETE FROM ElementMvtStock WHERE NumLig = ") + QString::number(numero.toLongLong()));
            if (transaction.commit() != 0)
                break;
        }
        // Reached after a break as well, since some of the rows may already be gone.
        F->DeselectionGlobale(false);
        F->RegénèreRcs();
    });
}

// Saving ------------------------------------------------------------------

bool frmGestMvtStock::refuseMouvement(const QString& texte, int champ)
{
    AfficheMessage(texte, kTitreErreurs);
    DonneFocus(Saisie[champ]);
    return false;
}

// Checks what the single fields cannot: an article and a quantity are present and, for an exit,
// the stock covers it. The stock is read afresh instead of using stock_, which dates from the last
// display.
bool frmGestMvtStock::verifie()
{
    const QString article = Saisie[Article]->Text().trimmed();
    if (article.isEmpty())
        return refuseMouvement(QStringLiteral("!#La zone 'Référence' doit être renseignée !"), Article);
    const double quantite = Saisie[Quantite]->valeur();
    if (quantite == 0)
        return refuseMouvement(QStringLiteral("!#La quantité mouvementée@ne peut pas être nulle !"), Quantite);
    if (entree())
        return true;
    // The exit being changed gives its quantity back first.
    double disponible = purchasing::LitStockArticle(*base_, article).stock;
    // With 4 in stock and a stored exit of 3, up to 7 may go out: 6 passes, 8 is refused. If the
    // article was changed, the old quantity returns to another article's stock and must not count
    // here.
    if (sortieRemplacee_ && sortieRemplacee_->first == article)
        disponible += sortieRemplacee_->second;
    // Taking out exactly what is available is allowed. The message quotes the available quantity
    // unless it is zero, which has its own wording.
    if (quantite > disponible) {
        if (disponible != 0)
            return refuseMouvement(QStringLiteral("!#La quantité sortie est supérieure à la@quantité actuelle de ce "
                                                  "stock (")
                                       + FormateNombre(disponible, NombreDecimales("Q")) + QStringLiteral(") !"),
                                   Quantite);
        return refuseMouvement(QStringLiteral("!#Vous ne pouvez pas effectuer de@sortie de stock sur cet article.@@"
                                              "La quantité en stock actuelle de@cet article est nulle."),
                               Quantite);
    }
    // A zero price is questioned for exits only; entries have already returned above.
    if (Saisie[Prix]->valeur() == 0
        && AfficheMessage(QStringLiteral("?#Le prix de cette sortie est nul !@Confirmez-vous ce mouvement ?"),
                          kTitreErreurs, QStringLiteral("&Oui;+-&Non"))
               != 1) {
        DonneFocus(Saisie[Prix]);
        return false;
    }
    return true;
}

bool frmGestMvtStock::saveRecord(bool depuisValider)
{
    // The field being typed in is left first: its checks and questions come before the save.
    if (champActif_ >= 0 && Saisie[champActif_]->hasFocus() && Saisie[champActif_]->Text() != texteFocus_) {
        // If the text still differs afterwards, fieldLeft stopped before handling it, and the save
        // must not go on with an unchecked value.
        fieldLeft(champActif_);
        if (Saisie[champActif_]->Text() != texteFocus_)
            return false;
    }
    // An unchanged movement is not written again, which spares taking it out of the stock and
    // putting it back.
    if (modeModif_ && !modifie_) {
        afterSave(depuisValider);
        return true;
    }
    if (!verifie())
        return false;
    purchasing::Mouvement m;
    m.TypeMvt = entree() ? QStringLiteral("E") : QStringLiteral("S");
    m.Date = Saisie[Date]->dateValue();
    m.CodeElem = Saisie[Article]->Text().trimmed();
    m.Fournisseur = entree() ? Saisie[Fournisseur]->Text().trimmed() : QString();
    m.Quantite = Saisie[Quantite]->valeur();
    m.PA = Saisie[Prix]->valeur();
    m.Info = Saisie[Info]->Text();
    // The number is passed only when changing, so that the old movement is replaced; without it a
    // new one is added. On failure the form keeps its contents, and the error has already been
    // reported.
    if (!purchasing::EnregistreMouvement(*base_, m, modeModif_ ? numero_ : std::nullopt))
        return false;
    // Done once the movement is stored, then cleared so that the next save does not recalculate
    // again.
    if (ouvragesMarques_) {
        RecalculeOuvrage();
        ouvragesMarques_ = false;
    }
    relitListeApresEnregistrement();
    afterSave(depuisValider);
    return true;
}

void frmGestMvtStock::Bouton_Click(int Index)
{
    quitteOuValide(Index, " (BC)");
}

// Keeps the user in the same field from one movement to the next. If that field is disabled for
// the new one, the focus stays where TraiteFiche put it.
void frmGestMvtStock::afterNext(int, int)
{
    if (champActif_ >= 0 && Saisie[champActif_]->isEnabled())
        DonneFocus(Saisie[champActif_]);
}
