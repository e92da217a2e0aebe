/*
 * Lets the user enter one supplier order at a time, held in `commande_`, through header fields and
 * a grid with a single moving editor. CodeAGerer creates the window, ChargeFeuilleCommande opens
 * the base and the companion windows, then ChargeCommande reserves and displays an order,
 * read-only when it is held elsewhere. A header field is written to the order when it is left,
 * `valeurs_` keeping the last accepted texts; a cell has to be accepted before the focus, a save
 * or a move goes on. `enCharge_`, `parque_`, `dansGrille_` and `quitter_` tell the focus and close
 * handlers how to treat an event.
 */
#include "purchasing/orderwindow/frmCdeFour.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "dialogs/addressfields/Completions.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/ExistenceTables.h"
#include "core/records/VerifieExistence.h"
#include "core/records/frmSupplement.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "library/articles/ArticleTable.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/win/Beep.h"
#include "purchasing/orders/OrderPrintAnswers.h"
#include "purchasing/orderwindow/GrilleDessinee.h"
#include "purchasing/orderwindow/frmDestCdeFour.h"
#include "purchasing/orderwindow/frmPiedCdeFour.h"
#include "security/rights/Works.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Commande fournisseur");
const QString kCreer = QStringLiteral("Commande Fournisseur [Créer]");

// `colonne` is the layout column of the label; the entry field takes the next one.
struct ChampEntete {
    const char* libelle;  // on the row's first field only
    const char* format;
    int ligne;
    int colonne;
};

// The position in this table is the field's index in `Saisie` and `valeurs_`, so the rows must
// stay in the order of the field constants.
const ChampEntete kEntete[frmCdeFour::kChamps] = {
    {"Commande :", "A8 Car=M RCH Sel=-1", 0, 0},
    {"Date:", "D RCH Obl=N", 0, 2},
    {"Fournisseur:", "A8 Car=M RCH Sel=-1", 1, 0},
    {"Adresse liv.:", "A50 Car=m", 2, 0},
    {"", "A50", 3, 0},
    {"CP/Ville liv.:", "A15 Car=m Sel=-1", 4, 0},
    {"", "A25 Car=m", 4, 2},
    {"Information:", "A40 Car=m", 5, 0},
    {"", "A40", 6, 0},
    {"Suivi:", "A8 Car=M RCH Sel=-1", 7, 0},
    {"Calcul en Euro:", "M \"&Oui;&Non;\" Rch=F", 8, 0},
};

QString hint(int index)
{
    switch (index) {
    case frmCdeFour::kCode:
        return QStringLiteral("F4 : Liste des commandes - F11 : Code libre");
    case frmCdeFour::kDate:
        return QStringLiteral("F4 : Calendrier");
    case frmCdeFour::kFournisseur:
        return QStringLiteral("F4 : Liste des fournisseurs, Shift F4 : Fiche");
    case frmCdeFour::kSuivi:
        return QStringLiteral("F4 : Liste des suivis");
    default:
        return QString();
    }
}

// DAO allows an index to be set and sought on a table-type recordset, not on a dynaset or
// snapshot, hence dbOpenTable.
std::unique_ptr<dao::Recordset> tableSurCode(dao::Database& base, const QString& table)
{
    auto rs = base.OpenRecordset(table, dao::dbOpenTable);
    rs->SetIndex(QStringLiteral("Code"));
    return rs;
}

} // namespace

frmCdeFour::frmCdeFour(QWidget* parent) : forms::ToolWindow(QStringLiteral("frmCdeFour"), kTitre, parent)
{
    setErrorCaption(kTitre);
    build();
}

// `destinations_` is created without a parent, so Qt does not delete it along with this window as
// it does `pied_` and `supplement_`. Deleting a null pointer is harmless if it was not created.
frmCdeFour::~frmCdeFour() { delete destinations_.data(); }

// A valid but blank code opens nothing. `Op` 1 loads the order given; another value starts a new
// order and ignores the code.
frmCdeFour* frmCdeFour::CodeAGerer(QWidget* FParent, int Op, const QVariant& Code)
{
    if (Code.isValid() && Code.toString().trimmed().isEmpty())
        return nullptr;
    auto* form = new frmCdeFour(FParent);
    form->parent_ = FParent;
    bool charge = form->ChargeFeuilleCommande();
    // Loading an order uses the recordset and the companion windows set up by
    // ChargeFeuilleCommande(), so it must not run when that failed.
    if (charge)
        charge = form->ChargeCommande(Op == 1 ? Code.toString() : QString());
    if (charge && Op != 1)
        form->setWindowTitle(kCreer);
    return openedOver(FParent, form, charge, form->Saisie[kCode]);
}

void frmCdeFour::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    // The numbers are shares of the width and add up to 100 here. The position of a column is the
    // `col` the callbacks receive; the article search relies on the reference being column 0.
    Grille = new GrilleDessinee({{QStringLiteral("Référence"), 14},
                                 {QStringLiteral("Libellé"), 34},
                                 {QStringLiteral("Quantité"), 9, true},
                                 {QStringLiteral("Unité"), 6},
                                 {QStringLiteral("Prix Achat"), 10, true},
                                 {QStringLiteral("Rem %"), 7, true},
                                 {QStringLiteral("Montant"), 12, true},
                                 {QStringLiteral("TVA"), 8}},
                                this);
    BarreScroll = new QScrollBar(Qt::Vertical, this);
    BarreScroll->setObjectName(QStringLiteral("BarreScroll"));
    Grille->setScrollBar(BarreScroll);
    Grille->texte = [this](int ligne, int col) { return texteCellule(ligne, col); };
    Grille->grise = [this](int ligne) { return ligneGrise(ligne); };
    Grille->clic = [this](int ligne, int col) { guard(" (GMD)", [&] { clicGrille(ligne, col); }); };
    // As a child of the grid, the editor takes the rectangles of GrilleDessinee::cellule() without
    // conversion.
    Cellule = new ctl::StdSais(Grille);
    Cellule->setObjectName(QStringLiteral("Cellule"));
    Cellule->hide();
    // An event filter sees a key before the editor does, which lets the window take the keys that
    // leave a cell.
    Cellule->installEventFilter(this);
    connect(Cellule, &ctl::StdSais::searchRequested, this, [this] { searchFocused(Cellule, false); });
    auto* grid = new QHBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(Grille, 1);
    grid->addWidget(BarreScroll);
    layout->addLayout(grid, 1);
    layout->addWidget(buildButtons());
}

QWidget* frmCdeFour::buildHeader()
{
    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kChamps; ++i) {
        const ChampEntete& c = kEntete[i];
        auto* sais = new ctl::StdSais(header);
        sais->setObjectName(QStringLiteral("Saisie"));
        sais->setProperty("Index", i);
        sais->setEntryFormat(QString::fromUtf8(c.format));
        Saisie[size_t(i)] = sais;
        const QString libelle = QString::fromUtf8(c.libelle);
        if (!libelle.isEmpty())
            g->addWidget(new QLabel(libelle, header), c.ligne, c.colonne);
        g->addWidget(sais, c.ligne, c.colonne + 1);
        // The index is captured by value because the signal arrives long after the loop has ended.
        connect(sais, &ctl::StdSais::gotFocus, this, [this, i] { guard(" (SGF)", [&] { fieldEntered(i); }); });
        connect(sais, &ctl::StdSais::lostFocus, this, [this, i] { guard(" (SLF)", [&] { champQuitte(i); }); });
        connect(sais, &ctl::StdSais::searchRequested, this, [this, sais] { searchFocused(sais, false); });
    }
    // These two fields show the name behind their code, in a label that spans the two columns to
    // the right of the field.
    for (int i : {int(kFournisseur), int(kSuivi)}) {
        Label[size_t(i)] = new QLabel(header);
        Label[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i));
        g->addWidget(Label[size_t(i)], kEntete[i].ligne, 2, 1, 2);
    }
    // A one-pixel field where appliqueLectureSeule() puts the focus when a read-only order is
    // displayed.
    Focus = new ctl::StdSais(header);
    Focus->setObjectName(QStringLiteral("Focus"));
    Focus->setFixedSize(1, 1);
    g->addWidget(Focus, 8, 3);
    connect(Focus, &ctl::StdSais::gotFocus, this, [this] { guard(" (FGF)", [&] { focusParque(); }); });
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return header;
}

QWidget* frmCdeFour::buildButtons()
{
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    // The position of a caption is the number Bouton_Click() receives, so the order must match the
    // button constants.
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "Supplément;F3", "&Suivis;F11", "&Fiche;F7"};
    for (int i = 0; i < 5; ++i) {
        Bouton[i] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this,
                                      [this](int n) { guard(" (BC)", [&] { Bouton_Click(n); }); });
        // Pressing the button leaves the focus in the field being edited, so that field gets no
        // lostFocus; Bouton_Click() makes up for it when validating.
        Bouton[i]->setFocusPolicy(Qt::NoFocus);
    }
    const char* const precSuiv[] = {"Commande précédente", "Commande suivante"};
    for (int i = 0; i < 2; ++i) {
        PrecSuiv[size_t(i)] = new ctl::StdBout(QString::fromUtf8(precSuiv[i]), bar);
        PrecSuiv[size_t(i)]->setObjectName(QStringLiteral("PrecSuiv"));
        PrecSuiv[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this,
                [this, i] { guard(" (PSC)", [&] { PRECSUIV_CLICK(i); }); });
    }
    Note = new ctl::StdBout(QStringLiteral("Note (F12)"), bar);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setFocusPolicy(Qt::NoFocus);
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (NC)", [&] { openNote(); }); });
    // Captions without a key get no room of their own from the button.
    for (ctl::StdBout* b : {PrecSuiv[0], PrecSuiv[1], Note})
        b->setMinimumWidth(b->sizeHint().width() + 2 * fontMetrics().averageCharWidth());
    h->addWidget(PrecSuiv[0]);
    h->addWidget(PrecSuiv[1]);
    h->addWidget(Note);
    h->addStretch();
    for (int i : {kFiche, kSuivis, kSupplement, kValider, kQuitter})
        h->addWidget(Bouton[i]);
    return bar;
}

// `charge` turns true at the end of the guarded block, so a failure part way leaves it false.
// closeEvent() then finds the window not loaded and asks nothing about saving.
bool frmCdeFour::ChargeFeuilleCommande()
{
    bool charge = false;
    guard(" (CFC)", [&] {
        base_ = companyDatabase();
        if (!base_)
            throw runtime::RuntimeError(3420, QStringLiteral("Objet incorrect ou n'est plus défini"));
        commande_ = std::make_unique<purchasing::CommandeFournisseur>(*base_);
        // These callbacks let the order reach the windows it has no pointer to: the destinations
        // of a line and the supplement fields. The second one tests `supplement_`, which is
        // created further down.
        commande_->ouvreDestinations = [this](qint32 id, const QString& article, double quantite) {
            editeDestinations(id, article, quantite);
        };
        commande_->ecritSupplements = [this](dao::Recordset& rs) {
            if (supplement_)
                EcritChampsFiche(&rs, supplement_->RubSup, dernierSupplement_);
        };
        // Stays open until release(), as the supplement form is given a pointer to it and
        // ChargeCommande() seeks in it for each code.
        commandes_ = tableSurCode(*base_, QStringLiteral("CmdFou"));
        // A window of its own: the order window is disabled while it shows.
        destinations_ = new frmDestCdeFour;
        pied_ = new frmPiedCdeFour(this);
        supplement_ = new frmSupplement(this);
        supplement_->InitForm(this, commandes_.get(), Bouton[kSupplement], dernierSupplement_);
        address::completeAddress(Saisie[kCP], Saisie[kVille]);
        // Starting values for the empty window; afficheEntete() replaces them once an order is
        // loaded.
        Saisie[kEuro]->SetText(companyParameters().DossierEuro ? QStringLiteral("O") : QStringLiteral("N"));
        Saisie[kDate]->setDateValue(QDate::currentDate());
        resize(sizeHint());
        LitPositionFiche(this);
        charge = true;
    });
    setLoaded(charge);
    return charge;
}

// The order held by another workstation may be viewed: its working
// quantities are the other workstation's, and stay as they are.
bool frmCdeFour::ChargeCommande(const QString& codeDonne)
{
    // The previous order is dropped and its reservation freed before the new code is reserved. The
    // result is false when the user declines to view an order held elsewhere, or when loading
    // fails; the callers within the window then close it.
    bool charge = false;
    // While this is set, champQuitte() returns at once, so refilled fields are not taken for
    // typing.
    enCharge_ = true;
    guard(" (CC)", [&] {
        // Destinations added to the order left and never committed go, as
        // when the window quits without saving.
        if (commande_->lectureSeule.isEmpty() && !commande_->entete.Code.isEmpty())
            commande_->AbandonneModifications();
        releaseReservation();
        // The grid state is reset before the order changes: with `dansGrille_` still set,
        // fieldEntered() would try to leave a cell of the order that is gone.
        Cellule->hide();
        dansGrille_ = false;
        ligne_ = -1;
        col_ = 0;
        // Typing " cf12 " looks for "CF12". A code not found is not reserved at this point;
        // EnregistreCommande() tries to reserve it after the save.
        const QString code = codeDonne.trimmed().toUpper();
        const bool existe = !code.isEmpty() && ChercheCle(commandes_.get(), QStringLiteral("="), {code});
        QString lectureSeule;
        if (existe) {
            // An empty answer means the reservation was obtained; otherwise the answer is the text
            // to show the user.
            const QString detenteur = security::ReserveDocument(kOption, code);
            if (!detenteur.isEmpty()) {
                if (AfficheMessage(QStringLiteral("i#") + detenteur, QStringLiteral("Réseau"),
                                   QStringLiteral("+&Visualiser;-&Annuler"))
                    != 1)
                    return;
                // This text doubles as the read-only flag: empty means the order can be changed,
                // and when it is not, it is also what the status line and the message display.
                lectureSeule = QStringLiteral("Cette commande ne peut pas être modifiée (réseau)");
            } else {
                reserve_ = code;
            }
        }
        commande_->ChargeCommande(code, lectureSeule.isEmpty());
        commande_->lectureSeule = lectureSeule;
        afficheEntete();
        // The seek is repeated so that `commandes_` stands on this order's record when the
        // supplement fields are read, whatever moved it since the first one.
        if (existe && ChercheCle(commandes_.get(), QStringLiteral("="), {code}))
            AfficheChampsFiche(commandes_.get(), supplement_->RubSup, dernierSupplement_);
        else
            supplement_->ReInitForm(dernierSupplement_);
        afficheCaption();
        destinations_->FromCdeFour(this, commande_->entete.Code);
        Grille->setPremiereLigne(0);
        rafraichitGrille();
        PrecSuiv[0]->setEnabled(true);
        PrecSuiv[1]->setEnabled(true);
        appliqueLectureSeule();
        charge = true;
    });
    // Reset outside the guarded block, so that giving up or failing does not leave champQuitte()
    // switched off.
    enCharge_ = false;
    return charge;
}

void frmCdeFour::afficheEntete()
{
    const purchasing::EnteteCommande& e = commande_->entete;
    Saisie[kCode]->SetText(e.Code);
    Saisie[kDate]->setDateValue(e.DateCmd);
    Saisie[kFournisseur]->SetText(e.CodeFou);
    Saisie[kAdr]->SetText(e.AdrLivr);
    Saisie[kSuiteAdr]->SetText(e.SuiteAdrLivr);
    Saisie[kCP]->SetText(e.CPLivr);
    Saisie[kVille]->SetText(e.VilleLivr);
    Saisie[kInfo]->SetText(e.Info);
    Saisie[kInfoSuite]->SetText(e.InfoSuite);
    Saisie[kSuivi]->SetText(e.CodeSuivi);
    Saisie[kEuro]->SetText(e.CalculEuro ? QStringLiteral("O") : QStringLiteral("N"));
    // Read back from the fields and not copied from the header, so that a text reformatted by its
    // field does not look like a change in champQuitte().
    for (int i = 0; i < kChamps; ++i)
        valeurs_[size_t(i)] = Saisie[size_t(i)]->Text();
    // Cleared first, so that the name of the previous order's supplier does not remain when the
    // new code is empty or not found.
    Label[kFournisseur]->setText(QString());
    Label[kSuivi]->setText(QString());
    if (!e.CodeFou.isEmpty()) {
        auto f = tableSurCode(*base_, QStringLiteral("Fournisseur"));
        if (ChercheCle(f.get(), QStringLiteral("="), {e.CodeFou}))
            Label[kFournisseur]->setText(LitValeurChamp(f.get(), QStringLiteral("Nom")).toString());
    }
    if (!e.CodeSuivi.isEmpty()) {
        auto s = tableSurCode(*base_, QStringLiteral("Suivi"));
        if (ChercheCle(s.get(), QStringLiteral("="), {e.CodeSuivi}))
            Label[kSuivi]->setText(LitValeurChamp(s.get(), QStringLiteral("Libelle")).toString());
    }
}

void frmCdeFour::afficheCaption()
{
    const QString code = commande_->entete.Code;
    if (!commande_->existe) {
        setWindowTitle(kCreer);
        supplement_->setTitre(QStringLiteral("Supplément Commande F. [Créer]"));
        return;
    }
    // The name comes from the label, so afficheEntete() has to run first. With code 12 and a label
    // of "ABC  ", the caption ends in [12 - ABC].
    const QString nom = Label[kFournisseur]->text();
    QString fin = nom;
    while (fin.endsWith(QLatin1Char(' ')))
        fin.chop(1);
    setWindowTitle(QStringLiteral("Commande Fournisseur [") + code + QStringLiteral(" - ") + fin + QLatin1Char(']'));
    supplement_->setTitre(QStringLiteral("Supplément Commande F. [") + code + QStringLiteral(" - ") + fin
                          + QLatin1Char(']'));
}

void frmCdeFour::appliqueLectureSeule()
{
    const bool modifiable = commande_->lectureSeule.isEmpty();
    activeChamps();
    for (QWidget* w : supplement_->RubSup)
        w->setEnabled(modifiable);
    if (!modifiable) {
        AfficheEtat(commande_->lectureSeule);
        // Announces that the focus is about to be moved by the window itself, so focusParque()
        // stays silent this once.
        parque_ = true;
        Focus->setFocus();
    }
}

// While the code is empty nothing else may be entered; a read-only order
// leaves only its code.
void frmCdeFour::activeChamps()
{
    const bool code = !texte(kCode).isEmpty();
    const bool modifiable = commande_ && commande_->lectureSeule.isEmpty();
    // Starts at 1 to leave the code enabled, so another order can still be called up from a
    // read-only one.
    for (int i = 1; i < kChamps; ++i)
        Saisie[size_t(i)]->setEnabled(code && modifiable);
    // Comes after the loop because it narrows what the loop has just set: the euro choice also
    // needs the order's consent.
    Saisie[kEuro]->setEnabled(code && modifiable && commande_->DeviseModifiable());
    // Depends on the code alone, so the lines of a read-only order can still be browsed.
    Grille->setEnabled(code);
    Note->setEnabled(code);
    Bouton[kFiche]->setEnabled(false);
    Bouton[kSuivis]->setEnabled(false);
}

QString frmCdeFour::texte(int index) const { return Saisie[size_t(index)]->Text().trimmed(); }

// Tells two arrivals of the focus apart: the one announced by `parque_` passes without a word,
// while a later one on a read-only order goes back to the code and shows why nothing can be
// entered.
void frmCdeFour::focusParque()
{
    if (parque_) {
        parque_ = false;
        return;
    }
    if (commande_->lectureSeule.isEmpty())
        return;
    Saisie[kCode]->setFocus();
    AfficheMessage(QStringLiteral("i#") + commande_->lectureSeule, QStringLiteral("Information"));
}

void frmCdeFour::fieldEntered(int index)
{
    // Coming from the grid, the cell must be accepted first; when it is refused the focus goes
    // back to the editor and the header field is not entered.
    if (dansGrille_ && !quitteGrille()) {
        Cellule->setFocus();
        return;
    }
    Bouton[kFiche]->setEnabled(false);
    Bouton[kSuivis]->setEnabled(false);
    AfficheEtat(commande_->lectureSeule.isEmpty() ? hint(index) : commande_->lectureSeule);
}

// Acts when the text differs from the last accepted one, so merely passing through a field does
// not mark the order as changed. A refused value puts the former text back; an accepted one goes
// to the header and becomes the new reference.
void frmCdeFour::champQuitte(int index)
{
    if (enCharge_ || closing())
        return;
    ctl::StdSais* sais = Saisie[size_t(index)];
    QString& avant = valeurs_[size_t(index)];
    if (sais->Text() == avant)
        return;
    if (ErreurSaisie() != 0) {
        AfficheErreurSaisie(sais);
        sais->SetText(avant);
        return;
    }
    const QString valeur = sais->Text().trimmed();
    switch (index) {
    // The code is not a value of the current order but a request for another one, so it returns
    // before `modifie` is set.
    case kCode:
        leaveCode();
        return;
    case kFournisseur:
        // An empty supplier is refused here, whereas verifieSuivi() accepts an empty code.
        if (valeur.isEmpty() || !verifieFournisseur(valeur)) {
            sais->SetText(avant);
            return;
        }
        break;
    case kSuivi:
        if (!verifieSuivi(valeur)) {
            sais->SetText(avant);
            return;
        }
        break;
    default:
        break;
    }
    entete(index, valeur);
    // Kept untrimmed, because the comparison at the top uses the untrimmed text.
    avant = sais->Text();
    commande_->modifie = true;
}

void frmCdeFour::leaveCode()
{
    const QString code = texte(kCode);
    // Recorded before loading, so that leaving the field again with the same text does not load
    // the order a second time.
    valeurs_[kCode] = Saisie[kCode]->Text();
    // Emptying the code locks the other entries but leaves the loaded order in memory.
    if (code.isEmpty()) {
        activeChamps();
        return;
    }
    if (!ChargeCommande(code))
        close();
}

void frmCdeFour::entete(int index, const QString& valeur)
{
    purchasing::EnteteCommande& e = commande_->entete;
    switch (index) {
    case kDate: {
        int j = 0, m = 0, a = 0;
        // The date is taken from the field's own parsing and not from `valeur`; when that reports
        // no date, the header gets a null one.
        e.DateCmd = Saisie[kDate]->Date(j, m, a) ? QDate(a, m, j) : QDate();
        break;
    }
    case kFournisseur: e.CodeFou = valeur; break;
    case kAdr: e.AdrLivr = valeur; break;
    case kSuiteAdr: e.SuiteAdrLivr = valeur; break;
    case kCP: e.CPLivr = valeur; break;
    case kVille: e.VilleLivr = valeur; break;
    case kInfo: e.Info = valeur; break;
    case kInfoSuite: e.InfoSuite = valeur; break;
    case kSuivi:
        e.CodeSuivi = valeur;
        break;
    case kEuro:
        e.CalculEuro = valeur == QLatin1String("O");
        // The totals hold their own copy of the flag, so both have to change together.
        commande_->totaux.euro = e.CalculEuro;
        break;
    default:
        break;
    }
}

bool frmCdeFour::verifieFournisseur(const QString& code)
{
    auto table = records::kSupplierTable.open(base_.get());
    ContexteExistence c = records::existenceContext(records::kSupplierTable, table.get(),
                                                    {.form = this,
                                                     .codeField = Saisie[kFournisseur],
                                                     .label = Label[kFournisseur],
                                                     .code = code,
                                                     .previous = valeurs_[kFournisseur]});
    // A positive answer from VerifieExistence() is not enough: the code as it was typed must also
    // be found in the table.
    return VerifieExistence(c) && ChercheCle(table.get(), QStringLiteral("="), {code});
}

bool frmCdeFour::verifieSuivi(const QString& code)
{
    // An order may go without this code; its label is cleared so that the former name does not
    // stay.
    if (code.isEmpty()) {
        Label[kSuivi]->setText(QString());
        return true;
    }
    auto table = records::kJobSiteTable.open(base_.get());
    ContexteExistence c = records::existenceContext(records::kJobSiteTable, table.get(),
                                                    {.form = this,
                                                     .codeField = Saisie[kSuivi],
                                                     .label = Label[kSuivi],
                                                     .code = code,
                                                     .previous = valeurs_[kSuivi]});
    return VerifieExistence(c) && ChercheCle(table.get(), QStringLiteral("="), {code});
}

// Opens the list or calendar that fits the field. A choice made in a list comes back through
// FromZUVListe(). With Shift, the supplier field alone reacts, by opening the supplier's record.
void frmCdeFour::searchFocused(QWidget* focus, bool shift)
{
    guard(" (FKD)", [&] {
        if (focus == Cellule) {
            // In the grid the search serves the reference column of a modifiable order, and offers
            // the articles whose `Type` is F.
            if (col_ == 0 && !shift && commande_->lectureSeule.isEmpty()) {
                lists::ListOptions options;
                options.condition = QStringLiteral("Type LIKE 'F'");
                lists::OuvreListe(this, QStringLiteral("ELEMART"), this, QStringLiteral("Recherche"), options);
            }
            return;
        }
        if (focus == Saisie[kFournisseur] && shift) {
            auto table = records::kSupplierTable.open(base_.get());
            ContexteExistence c = records::existenceContext(
                records::kSupplierTable, table.get(),
                {.mode = kExistenceOpen, .form = this, .codeField = Saisie[kFournisseur], .code = texte(kFournisseur)});
            VerifieExistence(c);
            return;
        }
        if (shift)
            return;
        if (focus == Saisie[kDate])
            frmCalendrier::PopupCalendrier(this, Saisie[kDate]);
        else if (focus == Saisie[kCode])
            lists::OuvreListe(this, QStringLiteral("CMDFOU"), this, QStringLiteral("Recherche"));
        else if (focus == Saisie[kFournisseur])
            lists::OuvreListe(this, QStringLiteral("FOURNI"), this, QStringLiteral("Recherche"));
        else if (focus == Saisie[kSuivi])
            lists::OuvreListe(this, QStringLiteral("SUIVI"), this, QStringLiteral("Recherche"));
    });
}

// Receives the choice made in a list and tells the lists apart by their type. The family button is
// handled before `id` is tested, so it works without a selected row.
void frmCdeFour::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe)
        return;
    guard(" (DD)", [&] {
        const QString type = TypeListe.toUpper();
        const QVariant id = FListe->GetID();
        if (type == QLatin1String("ELEMART") && indexBouton == kBoutonFamille) {
            FiltreListeFamille(FListe, indexBouton, familles_, QStringLiteral("FAMART"));
            return;
        }
        if (indexBouton != 0 || id.isNull())
            return;
        if (type == QLatin1String("CMDFOU")) {
            if (!ChargeCommande(id.toString()))
                close();
        } else if (type == QLatin1String("FOURNI") || type == QLatin1String("SUIVI")) {
            const int index = type == QLatin1String("FOURNI") ? kFournisseur : kSuivi;
            // The text is set and champQuitte() called directly, so a chosen code goes through the
            // same checks as a typed one.
            Saisie[size_t(index)]->setFocus();
            Saisie[size_t(index)]->SetText(id.toString());
            champQuitte(index);
        } else if (type == QLatin1String("ELEMART") && dansGrille_ && col_ == 0) {
            Cellule->SetText(id.toString());
            // The chosen article is validated like a typed reference; accepted or not, the focus
            // returns to the editor.
            if (valideCellule())
                placeCellule();
            Cellule->setFocus();
        }
    });
}

void frmCdeFour::ModifUtil()
{
    if (commande_)
        commande_->modifie = true;
}

// A false value is ignored: one form reporting no change must not erase a change made elsewhere.
void frmCdeFour::FlagModif(bool modifie)
{
    if (commande_ && modifie)
        commande_->modifie = true;
}

void frmCdeFour::Bouton_Click(int Index)
{
    switch (Index) {
    case kQuitter:
        if (quitte()) {
            // Tells closeEvent() that the question about saving is settled, so it is not asked
            // twice.
            quitter_ = true;
            close();
        }
        break;
    case kValider: {
        // Neither the F2 key nor the button takes the focus, so the field being typed in has not
        // been left; champQuitte() is called for it here. Leaving the code may load another order
        // and, on failure, close the window, in which case nothing more is done.
        if (QWidget* f = focusWidget(); f != Cellule)
            for (int i = 0; i < kChamps; ++i)
                if (f == Saisie[size_t(i)]) {
                    champQuitte(i);
                    if (closing())
                        return;
                }
        if (dansGrille_ && !valideCellule())
            return;
        // Read before the save, which can turn a new order into an existing one. An order that
        // already existed closes the window at the end, while a new one makes room for the next
        // blank order.
        const bool existait = commande_->existe;
        if (!EnregistreCommande(true))
            return;
        supplement_->hide();
        // When the footer window answers false, editing resumes at the current cell; the order has
        // already been saved by then.
        if (!pied_->AffichPied(this)) {
            placeCellule();
            return;
        }
        if (existait) {
            quitter_ = true;
            close();
        } else if (ChargeCommande(QString())) {
            Saisie[kCode]->setFocus();
        } else {
            close();
        }
        break;
    }
    case kSupplement:
        if (supplement_ && dernierSupplement_ >= 0)
            supplement_->Ouvre();
        break;
    case kSuivis:
        ouvreSuivis();
        break;
    case kFiche:
        ouvreFicheArticle();
        break;
    default:
        break;
    }
}

// False when the order was not saved: the window stays as it is.
bool frmCdeFour::EnregistreCommande(bool validation)
{
    // A read-only order is not saved. Validating it goes straight to printing, and the false
    // result stops the caller from going on as after a save.
    if (!commande_->lectureSeule.isEmpty()) {
        if (validation)
            ImpressionCdeFour();
        return false;
    }
    using purchasing::Enregistrement;
    switch (commande_->EnregistreCommande(validation)) {
    case Enregistrement::Enregistre:
        // A proposed code may have been taken meanwhile: the order is saved
        // under the one that was free.
        if (Saisie[kCode]->Text().trimmed() != commande_->entete.Code) {
            Saisie[kCode]->SetText(commande_->entete.Code);
            valeurs_[kCode] = commande_->entete.Code;
            destinations_->FromCdeFour(this, commande_->entete.Code);
        }
        // Covers an order that had no reservation while it was being entered. If it cannot be
        // obtained, `reserve_` stays empty and there is nothing to free later.
        if (reserve_.isEmpty() && security::ReserveDocument(kOption, commande_->entete.Code).isEmpty())
            reserve_ = commande_->entete.Code;
        afficheCaption();
        activeChamps();
        rafraichitGrille();
        return true;
    // Having nothing to save counts as success, so that the callers carry on.
    case Enregistrement::RienAFaire:
        return true;
    case Enregistrement::CodeManquant:
        Saisie[kCode]->setFocus();
        return false;
    case Enregistrement::FournisseurManquant:
        Saisie[kFournisseur]->setFocus();
        return false;
    default:
        return false;
    }
}

// True when the window may go; without saving, destinations never
// committed go with it.
bool frmCdeFour::quitte()
{
    // A window without an order, or with a read-only one, has nothing to save or to drop.
    const bool modifiable = commande_ && commande_->lectureSeule.isEmpty();
    if (!modifiable)
        return true;
    // Text still in the editor has not reached the order, so `modifie` does not reflect it;
    // comparing with the text at entry does.
    const bool celluleChangee = dansGrille_ && Cellule->Text() != texteEntree_;
    if (commande_->modifie || celluleChangee) {
        const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                     QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
        // Answers 1 and 2 are Oui and Non; anything else keeps the window open.
        if (r != 1 && r != 2)
            return false;
        if (r == 1) {
            if (dansGrille_ && !valideCellule())
                return false;
            // After Oui the window goes if the save succeeds; a refused cell or save keeps it open
            // with the entries intact.
            return EnregistreCommande(false);
        }
    }
    // Reached after Non, and also when no change was flagged.
    commande_->AbandonneModifications();
    return true;
}

// Index 0 moves to the previous code and 1 to the next. With CF1, CF2 and CF3 in the table, going
// back from CF2 sorts the lower codes downwards and takes CF1. From an order not yet in the table,
// back goes to the last code and forward to the first.
void frmCdeFour::PRECSUIV_CLICK(int Index)
{
    if (dansGrille_ && !quitteGrille())
        return;
    const bool existe = commande_->existe;
    if (existe && !EnregistreCommande(false))
        return;
    const QString code = commande_->entete.Code;
    QString sql;
    if (existe)
        sql = Index == 0 ? QStringLiteral("SELECT TOP 1 Code FROM CmdFou WHERE Code < %1 ORDER BY Code DESC")
                         : QStringLiteral("SELECT TOP 1 Code FROM CmdFou WHERE Code > %1 ORDER BY Code");
    else
        sql = Index == 0 ? QStringLiteral("SELECT TOP 1 Code FROM CmdFou ORDER BY Code DESC")
                         : QStringLiteral("SELECT TOP 1 Code FROM CmdFou ORDER BY Code");
    // Quotes inside the code are doubled so that it stays one SQL literal: A"1 is sent as "A""1".
    if (existe)
        sql = sql.arg(QLatin1Char('"') + QString(code).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    auto rs = base_->OpenRecordset(sql, dao::dbOpenSnapshot);
    // No order lies in that direction, so the current one stays displayed.
    if (rs->Eof()) {
        win::Beep();
        return;
    }
    if (!ChargeCommande(rs->Fields(0).Value().toString()))
        close();
}

void frmCdeFour::openNote()
{
    if (texte(kCode).isEmpty())
        return;
    // The memo works on a copy, which replaces the order's note when the memo is accepted and the
    // order is modifiable.
    QString note = commande_->entete.note;
    const bool lecture = !commande_->lectureSeule.isEmpty();
    if (OuvreMemo(1, this, Note, note,
                  QStringLiteral("Note [Commande Fournisseur ") + commande_->entete.Code + QLatin1Char(']'), lecture)
        && !lecture) {
        commande_->entete.note = note;
        commande_->modifie = true;
    }
}

void frmCdeFour::ouvreFicheArticle()
{
    // The cell is validated first so that `tampon()` holds the reference just typed and not the
    // one before it.
    if (!dansGrille_ || !valideCellule())
        return;
    const QString reference = commande_->tampon().CodeElem;
    if (reference.isEmpty()) {
        win::Beep();
        return;
    }
    AfficheEtat(QStringLiteral("Fiche ..."));
    auto table = records::kArticleTable.open(base_.get());
    ContexteExistence c = records::existenceContext(records::kArticleTable, table.get(),
                                                    {.mode = kExistenceOpen, .form = this, .code = reference});
    VerifieExistence(c);
}

void frmCdeFour::ouvreSuivis()
{
    if (!dansGrille_ || !Bouton[kSuivis]->isEnabled() || !valideCellule())
        return;
    const purchasing::LigneCommande& l = commande_->tampon();
    // Destinations need a quantity other than 0 and a line that has an article; a line of type N
    // is accepted without one.
    if ((l.CodeElem.isEmpty() && l.TypeLig != QLatin1String("N")) || l.Qte == 0) {
        win::Beep();
        return;
    }
    supplement_->hide();
    destinations_->ActiveScroll(this, l.ID, l.CodeElem, l.Qte);
}

// Proposes a code for a modifiable order that is not yet in the table, then follows the path of a
// typed code through leaveCode().
void frmCdeFour::codeLibre()
{
    if (commande_->existe || !commande_->lectureSeule.isEmpty())
        return;
    Saisie[kCode]->SetText(commande_->ProposeCode());
    leaveCode();
}

void frmCdeFour::releaseReservation()
{
    if (reserve_.isEmpty())
        return;
    security::SupprimeTravail(kOption, reserve_);
    // Cleared once freed, so a second call, from release() after ChargeCommande() for instance,
    // does nothing.
    reserve_.clear();
}

// The companion windows are tested one by one because loading may have stopped before they were
// created.
void frmCdeFour::release()
{
    releaseReservation();
    EcritPositionFiche(this);
    if (destinations_)
        destinations_->hide();
    if (pied_)
        pied_->hide();
    if (supplement_)
        supplement_->hide();
    commandes_.reset();
    AfficheEtat(QString());
}

// Asks through quitte() unless a button has settled the matter, the window is already closing, or
// it did not finish loading. If the guarded call fails, `part` stays false and the close is
// refused, unless that failure has itself started closing the window.
void frmCdeFour::closeEvent(QCloseEvent* e)
{
    if (!quitter_ && !closing() && loaded()) {
        bool part = false;
        guard(" (QU)", [&] { part = quitte(); });
        if (!part && !closing()) {
            e->ignore();
            return;
        }
        quitter_ = true;
    }
    forms::ToolWindow::closeEvent(e);
}

void frmCdeFour::resizeEvent(QResizeEvent* e)
{
    forms::ToolWindow::resizeEvent(e);
    // Column widths and visible rows follow the window's size, so the editor has to be put back
    // over its cell.
    if (dansGrille_)
        placeCellule();
}

void frmCdeFour::keyPressEvent(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    QWidget* f = focusWidget();
    if (e->key() == Qt::Key_F12 && mods == Qt::NoModifier) {
        guard(" (KD)", [&] { openNote(); });
        return;
    }
    if (e->key() == Qt::Key_F11 && mods == Qt::NoModifier && f == Saisie[kCode]) {
        guard(" (KD)", [&] { codeLibre(); });
        return;
    }
    // In the cell editor these two keys are left alone here; elsewhere they move to the
    // neighbouring order.
    if ((e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) && f != Cellule) {
        guard(" (KD)", [&] { PRECSUIV_CLICK(e->key() == Qt::Key_PageUp ? 0 : 1); });
        return;
    }
    // From the last header fields, `kInfo` onwards, the down arrow enters the grid at its first
    // cell, as a press there would.
    if (e->key() == Qt::Key_Down && mods == Qt::NoModifier && f && f != Cellule) {
        for (int i = kInfo; i < kChamps; ++i)
            if (f == Saisie[size_t(i)]) {
                guard(" (KD)", [&] { clicGrille(0, 0); });
                return;
            }
    }
    forms::ToolWindow::keyPressEvent(e);
}
