/*
 * Runs the window that writes one set of values into many articles or works. ActiveForm checks
 * access, loads the field catalogue and builds the controls; the user then settles a scope and
 * adds fields, each with its own entry. From there majAuto hands the scope to majAutomatique,
 * while majManuelle goes through it item by item, with current and new values side by side.
 * choisis_, Texte and Saisie share one index, and table_ stands on the current item. closeEvent
 * sets fermeture_ to stop late handlers before libere gives back what was taken.
 */
#include "library/globalupdatewindow/frmMAJGlobal.h"

#include "company/settings/DecimalSettings.h"
#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Dates.h"
#include "core/format/Libelles.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "library/families/CodesFamille.h"
#include "library/globalupdate/FieldDisplay.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/works/TravauxBibliotheque.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryFormat.h"
#include "platform/win/Beep.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

struct Reglage {
    int genre;
    QString format;
    QString initiale;
};

Reglage reglage(const ChampMaj& c)
{
    if (c.type == 1)
        return {entry::TypeChoice, QStringLiteral("&Oui;&Non;#F"), QStringLiteral("N")};
    if (c.type >= 2 && c.type <= 7)
        return {entry::TypeNumber, TraduitDecimalesFormat(c.format), QStringLiteral("0")};
    if (c.type == 8)
        return {entry::TypeDate, c.format, QString()};
    if (c.type == kTypeChoix) {
        // The starting letter is the one after the first '&': a format of "&Neuf;&Usé" starts on
        // "N", and one without '&' starts empty.
        const qsizetype at = c.format.indexOf(QLatin1Char('&'));
        return {entry::TypeChoice, c.format + QStringLiteral(";#F"), at >= 0 ? c.format.mid(at + 1, 1) : QString()};
    }
    if (c.type == kTypeCompte)
        return {entry::TypeAccount, c.format + QStringLiteral(";F"), QString()};
    // A column with a known size puts it before its format: size 20 and format "M" give "20;M".
    if (c.taille > 0)
        return {entry::TypeText, QStringLiteral("%1;%2").arg(c.taille).arg(c.format), QString()};
    return {entry::TypeText, c.format, QString()};
}

// The widest an entry field may be, so that it stays inside its area.
constexpr int kLargeurMax = 420;

// Fixes the width from a sample text for the column. New entries and read-only current values both
// go through here, so a pair comes out equally wide.
void regle(ctl::StdSais* saisie, const ChampMaj& c, const Reglage& r)
{
    saisie->setTypeChamp(r.genre);
    saisie->setFormat(r.format);
    const QString exemple = echantillonLargeur(c, r.format);
    // The frame and the search icon come on top of the text.
    const int cadre = 12 + saisie->height() - saisie->contentsRect().height();
    // A sample 100 pixels wide, in a field 24 high with 20 inside its frame, gives cadre 16 and a
    // width of 126; anything over 420 is cut to 420.
    const int largeur = saisie->fontMetrics().horizontalAdvance(exemple) + 10 + cadre;
    saisie->setFixedWidth(qMin(largeur, kLargeurMax));
}

bool estFamille(const ChampMaj& c)
{
    return c.colonne.compare(QLatin1String("Famille"), Qt::CaseInsensitive) == 0;
}

const QColor kBleuFonce(0, 0, 128);

} // namespace

frmMAJGlobal::frmMAJGlobal(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMAJGlobal"));
    setAttribute(Qt::WA_DeleteOnClose);
}

// Covers a window destroyed without a close event. After a normal close libere runs again here,
// but finds inscrit_ false and selection_ null, so neither is released twice.
frmMAJGlobal::~frmMAJGlobal()
{
    libere();
}

// Runs a handler's body under handleErrors and closes the window when that reports failure. The
// tag added to the title tells which action failed, and fermeture_ keeps a failure during closing
// from starting another close.
template <class Body>
void frmMAJGlobal::guard(const char* tag, Body&& body)
{
    if (!handleErrors([&] { return titre_ + QLatin1String(tag); }, std::forward<Body>(body)) && !fermeture_)
        close();
}

// Returns false, with nothing shown, when access is refused, there is no company database or the
// catalogue can't be loaded. The order counts: construit fills the list of fields from catalogue_,
// and CodeSaisi exists only after construit.
bool frmMAJGlobal::ActiveForm(const QString& typeListe)
{
    typeListe_ = typeListe;
    const bool ouvrages = typeListe == QLatin1String("ELEMOUV");
    travail_ = ouvrages ? 35 : 30;
    if (!VerifieDroitAcces(travail_, TravauxBibliotheque()))
        return false;
    // Noted only after access is granted, so that libere calls TravailExclusifEnCours just for
    // work that was let in.
    inscrit_ = true;
    titre_ = QStringLiteral("Modifications globales des ") + motMaj(typeListe);
    setWindowTitle(titre_);
    setProperty("HelpContext", ouvrages ? 25 : 22);
    dao::Database* base = companyDatabase().get();
    if (!base)
        return false;
    // guard returns nothing, so this flag is what tells a body that ran to its end from one that
    // failed.
    bool charge = false;
    guard(" (DCM)", [&] {
        const QString table = tableMaj(typeListe);
        table_ = openTableOnIndex(base, table, QStringLiteral("Code"));
        QString description = descriptionMaj(typeListe);
        LitRubSup(*base, table, description);
        catalogue_ = construitCatalogue(*base, table, description);
        charge = true;
    });
    if (!charge)
        return false;
    construit(ouvrages);
    show();
    CentreFeuille(this);
    CodeSaisi->setFocus();
    return true;
}

// Needs catalogue_ and typeListe_ set beforehand. The move buttons, the Libelle field and the
// frame of current values are created hidden, for passeEnManuel to show.
void frmMAJGlobal::construit(bool ouvrages)
{
    auto* haut = new QGridLayout;
    TxtCode = new QLabel(ouvrages ? QStringLiteral("Ouvrages:") : QStringLiteral("Articles:"), this);
    TxtCode->setObjectName(QStringLiteral("TxtCode"));
    haut->addWidget(TxtCode, 0, 0);
    CodeSaisi = new ctl::StdSais(this);
    CodeSaisi->setObjectName(QStringLiteral("CodeSaisi"));
    CodeSaisi->setFormat(QStringLiteral("20;M;R;S"));
    // The code keeps its place while "Tous" stands over it.
    QSizePolicy policy = CodeSaisi->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    CodeSaisi->setSizePolicy(policy);
    haut->addWidget(CodeSaisi, 0, 1);
    LabelCode = new QLabel(this);
    LabelCode->setObjectName(QStringLiteral("LabelCode"));
    haut->addWidget(LabelCode, 0, 2);
    haut->setColumnStretch(2, 1);
    // In no layout: placeTxtTous lays it over the code field, and eventFilter turns a click on it
    // into focus on the code.
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    TxtTous->setAutoFillBackground(true);
    TxtTous->installEventFilter(this);
    TxtTous->hide();
    TxtLib = new QLabel(QStringLiteral("Libellé:"), this);
    Libelle = new QLineEdit(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setReadOnly(true);
    Libelle->setFocusPolicy(Qt::NoFocus);
    haut->addWidget(TxtLib, 1, 0);
    haut->addWidget(Libelle, 1, 1, 1, 2);
    TxtLib->hide();
    Libelle->hide();
    CodeSaisi->setStatusTip(QStringLiteral("F4 : Sélection des ") + motMaj(typeListe_));
    CodeSaisi->installEventFilter(this);
    connect(CodeSaisi, &ctl::StdSais::gotFocus, this, [this] {
        AfficheEtat(CodeSaisi->statusTip());
        placeTxtTous(false);
    });
    connect(CodeSaisi, &ctl::StdSais::lostFocus, this, [this] { guard(" (LF)", [this] { codeQuitte(); }); });
    connect(CodeSaisi, &ctl::StdSais::searchRequested, this, [this] { choisitElements(); });

    ListeChmp = new QListWidget(this);
    ListeChmp->setObjectName(QStringLiteral("ListeChmp"));
    // Rows and catalogue places part ways once an entry without a name is skipped: with entry 1
    // unnamed, rows 0 and 1 stand for entries 0 and 2. A row must therefore go through listes_
    // before it reaches catalogue_.
    for (int i = 0; i < catalogue_.size(); ++i) {
        if (catalogue_.at(i).nom.isEmpty())
            continue;
        ListeChmp->addItem(catalogue_.at(i).nom);
        listes_.append(i);
    }
    ListeChmp->installEventFilter(this);
    connect(ListeChmp, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(3); });
    auto* gauche = new QVBoxLayout;
    titreListe_ = new QLabel(QStringLiteral("Liste des champs :"), this);
    gauche->addWidget(titreListe_);
    gauche->addWidget(ListeChmp);

    const char* const legendes[] = {"&Quitter; Ech", "&Manuelle; F2", "&Automatique; F3", "Aj&outer >>",
                                    "<< &Enlever"};
    // The place in this array is the number Bouton_Click receives, so reordering it changes what
    // each button does. The order on screen is set by the layouts.
    for (int i = 0; i < 5; ++i) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(legendes[i]), i, this, [this](int n) { Bouton_Click(n); });
    }
    auto* milieu = new QVBoxLayout;
    milieu->addStretch();
    milieu->addWidget(Bouton[3]);
    milieu->addWidget(Bouton[4]);
    milieu->addStretch();

    FrameOld = new QGroupBox(QStringLiteral("Valeurs actuelles"), this);
    FrameOld->setObjectName(QStringLiteral("FrameOld"));
    grilleOld_ = new QGridLayout(FrameOld);
    grilleOld_->setRowStretch(kChampsMaj, 1);
    FrameOld->hide();
    FrameSaisie = new QGroupBox(QStringLiteral("Valeur des champs :"), this);
    FrameSaisie->setObjectName(QStringLiteral("FrameSaisie"));
    grille_ = new QGridLayout(FrameSaisie);
    grille_->setRowStretch(kChampsMaj, 1);

    auto* centre = new QHBoxLayout;
    centre->addLayout(gauche);
    centre->addLayout(milieu);
    centre->addWidget(FrameOld, 1);
    centre->addWidget(FrameSaisie, 1);
    auto* bas = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        PrecSuiv[size_t(i)] = new ctl::StdBout(i == 0 ? QStringLiteral("<") : QStringLiteral(">"), this);
        PrecSuiv[size_t(i)]->setObjectName(QStringLiteral("PrecSuiv"));
        PrecSuiv[size_t(i)]->setProperty("Index", i);
        PrecSuiv[size_t(i)]->hide();
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
        bas->addWidget(PrecSuiv[size_t(i)]);
    }
    bas->addStretch();
    for (int i : {1, 2, 0})
        bas->addWidget(Bouton[size_t(i)]);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addLayout(centre, 1);
    tout->addLayout(bas);
    if (ListeChmp->count() > 0)
        ListeChmp->setCurrentRow(0);
}

// Only ever enlarges the window: at 800 by 500 with a hint of 700 by 600 it becomes 800 by 600.
// The layout is activated first so that the hint counts the controls just added.
void frmMAJGlobal::grandit()
{
    if (QLayout* l = layout())
        l->activate();
    const QSize voulu = size().expandedTo(sizeHint());
    if (voulu != size())
        resize(voulu);
}

// Adds the field of the current row, or goes to its entry if it was added before. choisis_, Texte
// and Saisie are appended together, since one place must mean the same field in all three.
void frmMAJGlobal::ajouteChamp()
{
    const int ligne = ListeChmp->currentRow();
    if (ligne < 0)
        return;
    const int n = listes_.at(ligne);
    if (const qsizetype deja = choisis_.indexOf(n); deja >= 0) {
        Saisie.at(deja)->setFocus();
        return;
    }
    const ChampMaj& c = catalogue_.at(n);
    const Reglage r = reglage(c);
    auto* texte = new QLabel(c.nom + QStringLiteral(" :"), FrameSaisie);
    auto* saisie = new ctl::StdSais(FrameSaisie);
    saisie->setObjectName(QStringLiteral("Saisie"));
    saisie->setProperty("Index", n);
    regle(saisie, c, r);
    const bool tva = c.colonne.compare(QLatin1String("CodeTVA"), Qt::CaseInsensitive) == 0;
    saisie->SetText(tva ? QString::number(TauxTvaDefaut()) : r.initiale);
    // Tab from an entry goes to the next one, then to "Automatique", never
    // to "Quitter", whose focus would skip the field's check.
    QWidget::setTabOrder(Saisie.isEmpty() ? static_cast<QWidget*>(ListeChmp) : Saisie.last(), saisie);
    QWidget::setTabOrder(saisie, Bouton[2]);
    const int rang = int(choisis_.size());
    grille_->addWidget(texte, rang, 0);
    grille_->addWidget(saisie, rang, 1, Qt::AlignLeft);
    // The layout would show them only later: too late for the focus.
    texte->show();
    saisie->show();
    choisis_.append(n);
    Texte.append(texte);
    Saisie.append(saisie);
    // Fields linked to the same table share one recordset, opened with the first of them and kept
    // until libere, even if the field is removed.
    if (!c.tableLiee.isEmpty() && !liees_.count(c.tableLiee))
        liees_[c.tableLiee] = openTableOnIndex(companyDatabase().get(), c.tableLiee, QStringLiteral("Code"));
    if (estFamille(c))
        saisie->setStatusTip(QStringLiteral("F4 : Liste des familles"));
    else if (!c.tableLiee.isEmpty())
        saisie->setStatusTip(QStringLiteral("F4 : Liste des ") + c.nom + QStringLiteral("s"));
    saisie->installEventFilter(this);
    // dernier_ is where the focus returns after a refused question or a move to another item.
    connect(saisie, &ctl::StdSais::gotFocus, this, [this, saisie] {
        dernier_ = saisie;
        AfficheEtat(saisie->statusTip());
    });
    connect(saisie, &ctl::StdSais::lostFocus, this,
            [this, saisie] { guard(" (LF)", [this, saisie] { saisieQuittee(saisie); }); });
    connect(saisie, &ctl::StdSais::searchRequested, this,
            [this, saisie] { guard(" (LF)", [this, saisie] { chercheDansSaisie(saisie); }); });
    // While fields are chosen the code is no longer left by tabbing.
    CodeSaisi->setFocusPolicy(Qt::ClickFocus);
    grandit();
    saisie->setFocus();
}

void frmMAJGlobal::enleveChamp()
{
    const int ligne = ListeChmp->currentRow();
    if (ligne < 0)
        return;
    const int n = listes_.at(ligne);
    const qsizetype place = choisis_.indexOf(n);
    if (place < 0) {
        AfficheMessage(QStringLiteral("i#Le champs '") + catalogue_.at(n).nom + QStringLiteral("' n'est pas présent."),
                       QStringLiteral("Information"));
        return;
    }
    // All three lists lose the same place: with fields at 0, 1 and 2, removing 1 brings the last
    // to place 1 and grid row 1.
    delete Texte.takeAt(place);
    delete Saisie.takeAt(place);
    choisis_.removeAt(place);
    // The pairs below move up one place.
    for (qsizetype i = place; i < choisis_.size(); ++i) {
        grille_->addWidget(Texte.at(i), int(i), 0);
        grille_->addWidget(Saisie.at(i), int(i), 1, Qt::AlignLeft);
    }
    if (choisis_.isEmpty())
        CodeSaisi->setFocusPolicy(Qt::StrongFocus);
}

// Two ways of answering: the family chooser returns its code here, while other lists open and
// answer later through FromZUVListe, which finds the entry in recherche_.
void frmMAJGlobal::chercheDansSaisie(ctl::StdSais* saisie)
{
    const qsizetype place = Saisie.indexOf(saisie);
    if (place < 0 || !saisie->isEnabled())
        return;
    const ChampMaj& c = catalogue_.at(choisis_.at(place));
    if (estFamille(c)) {
        const QString code = ChoisitFamille(
            this, typeListe_ == QLatin1String("ELEMOUV") ? QStringLiteral("FAMOUV") : QStringLiteral("FAMART"));
        if (!code.isEmpty())
            saisie->SetText(code);
        DonneFocus(saisie);
        return;
    }
    if (!c.liste.isEmpty()) {
        recherche_ = saisie;
        lists::OuvreListe(this, c.liste, this, QStringLiteral("Recherche"));
    }
}

// Checks an entry that loses the focus: first its format, then, for a linked column, that the code
// exists. Either failure puts back the text the entry had when it got the focus.
void frmMAJGlobal::saisieQuittee(ctl::StdSais* saisie)
{
    const qsizetype place = Saisie.indexOf(saisie);
    // No check when the window is closing or another one is in front, nor when the focus went to
    // Quitter, so a wrong entry does not hold up leaving. Blank text is accepted as it is.
    if (place < 0 || fermeture_ || !isActiveWindow() || Bouton[0]->hasFocus() || saisie->Text().trimmed().isEmpty())
        return;
    QString erreur;
    saisie->GetMessageErreur(erreur);
    if (!erreur.isEmpty()) {
        saisie->SetText(saisie->ValeurGotFocus());
        AfficheErreurSaisie(saisie, erreur);
        return;
    }
    const ChampMaj& c = catalogue_.at(choisis_.at(place));
    const auto lie = liees_.find(c.tableLiee);
    if (lie == liees_.end() || !lie->second)
        return;
    QString code = saisie->Text().trimmed();
    if (estFamille(c)) {
        // The cleaned code goes back into the entry, so that the text written later is the one
        // looked up.
        code = NettoieCode(code);
        saisie->SetText(code);
    }
    if (ChercheCle(lie->second.get(), QStringLiteral("="), {code}))
        return;
    saisie->SetText(saisie->ValeurGotFocus());
    AfficheErreurSaisie(saisie, QStringLiteral("!#Code inconnu !@@Appuyez sur la touche 'F4', ou@cliquez sur "
                                               "l'icône de recherche@pour consulter la liste."));
}

void frmMAJGlobal::codeQuitte()
{
    if (manuel_ || fermeture_)
        return;
    const QString code = CodeSaisi->Text().trimmed();
    const bool change = code != CodeSaisi->ValeurGotFocus().trimmed();
    if (code.isEmpty()) {
        // A field that was already blank may stand for a selection, so label and marks go only
        // when a code has just been erased.
        if (change) {
            LabelCode->clear();
            marques_.clear();
        }
        placeTxtTous(true);
        return;
    }
    if (!change)
        return;
    if (!ChercheCle(table_.get(), QStringLiteral("="), {code})) {
        AfficheMessage(QStringLiteral("!#Code inconnu !"), titre_);
        CodeSaisi->SetText(CodeSaisi->ValeurGotFocus());
        return;
    }
    // A code that exists takes the place of the marked items. The search has put table_ on it, so
    // its label can be read from there.
    marques_.clear();
    LabelCode->setText(LitValeurChamp(table_.get(), QStringLiteral("LibelleStd")).toString());
}

// Swaps the code field and the word laid over it. The word shows only outside manual mode and with
// a blank code; otherwise the field comes back even when montre is true.
void frmMAJGlobal::placeTxtTous(bool montre)
{
    if (!montre || manuel_ || !CodeSaisi->Text().trimmed().isEmpty()) {
        TxtTous->hide();
        CodeSaisi->show();
        return;
    }
    // With a blank code the label alone tells all items from a selection, the same rule
    // genrePortee applies.
    TxtTous->setText(LabelCode->text().isEmpty() ? QStringLiteral("Tous") : QStringLiteral("Sélection"));
    TxtTous->setGeometry(CodeSaisi->geometry());
    CodeSaisi->hide();
    TxtTous->raise();
    TxtTous->show();
}

void frmMAJGlobal::choisitElements()
{
    if (manuel_)
        return;
    if (selection_) {
        OuvreFeuille(this, selection_);
        return;
    }
    lists::ListOptions options;
    options.titre = QStringLiteral("Sélection des ") + motMaj(typeListe_);
    lists::OuvreListe(this, typeListe_, this, QStringLiteral("Selection"), options);
}

// Receives the buttons of two kinds of list. One of another type than typeListe_ is a search for
// an entry and fills recherche_; in the selection list, 0 drops the choice, 1 takes it and 10 to
// 13 filter by family.
void frmMAJGlobal::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    if (TypeListe != typeListe_) {
        // The search list of a linked entry field: its key, checked as typed.
        const QVariant cle = FListe->GetID();
        if (indexBouton == 0 && recherche_ && !cle.isNull()) {
            recherche_->SetText(cle.toString());
            DonneFocus(recherche_);
        }
        return;
    }
    if (indexBouton >= 10 && indexBouton <= 13) {
        FiltreListeFamille(FListe, indexBouton, filtreFamille_,
                           indexBouton == 13 && typeListe_ == QLatin1String("ELEMOUV") ? QStringLiteral("FAMOUV")
                                                                                        : QStringLiteral("FAMART"));
        return;
    }
    if (indexBouton == 0) {
        CodeSaisi->SetText(QString());
        LabelCode->clear();
        marques_.clear();
        FListe->setNoUnload(false);
        selection_ = nullptr;
        if (TxtTous->isVisible())
            placeTxtTous(true);
        return;
    }
    if (indexBouton != 1 || FListe->NbrTotal() == 0)
        return;
    marques_.clear();
    const long long marquees = FListe->NbrSelect();
    // One mark or none comes down to a single code, from the marked row or the row the list stands
    // on, and the scope becomes Code instead of a selection of one.
    if (marquees <= 1) {
        if (marquees == 1)
            FListe->MoveFirst();
        const QString code = FListe->GetID().toString();
        if (!code.isEmpty() && ChercheCle(table_.get(), QStringLiteral("="), {code})) {
            CodeSaisi->SetText(code);
            LabelCode->setText(LitValeurChamp(table_.get(), QStringLiteral("LibelleStd")).toString());
        }
    } else {
        // From the first row on, as many keys are read as there are marks: 3 marks give 3 keys in
        // marques_, in the order the walk will follow.
        FListe->MoveFirst();
        QStringList codes;
        for (long long i = 0; i < marquees; ++i) {
            const QVariant id = FListe->GetID();
            marques_.append(id);
            codes << id.toString();
            FListe->MoveNext();
        }
        // A blank code with a label is how genrePortee recognises a selection; a code left here
        // would win over the marks.
        CodeSaisi->SetText(QString());
        LabelCode->setText(LibelleMarques(codes));
        FListe->MoveFirst();
    }
    // The list is kept, hidden, for choisitElements to bring back.
    FListe->setNoUnload(true);
    LibereFeuille(FListe);
    FListe->hide();
    // Back to the code field the list answered.
    activateWindow();
    placeTxtTous(false);
    CodeSaisi->setFocus();
    selection_ = FListe;
}

// Asks for at least one field, then fixes the kind of scope in portee_. It has to run before
// portee(), which reads portee_ as it stands.
bool frmMAJGlobal::VerifieChoix()
{
    if (choisis_.isEmpty()) {
        AfficheMessage(
            QStringLiteral("!#Vous devez sélectionner au moins un champ@pour effectuer une mise à jour globale !"),
            titre_);
        ListeChmp->setCurrentRow(0);
        ListeChmp->setFocus();
        return false;
    }
    portee_ = genrePortee(CodeSaisi->Text().trimmed(), LabelCode->text());
    return true;
}

// The code comes from the field itself, which shows the current item once manual mode is on, so
// the scope must be built before passeEnManuel.
GlobalUpdateScope frmMAJGlobal::portee() const
{
    GlobalUpdateScope p;
    p.genre = portee_;
    p.code = CodeSaisi->Text().trimmed();
    p.cles = marques_;
    return p;
}

QList<ValeurMaj> frmMAJGlobal::valeurs() const
{
    QList<ValeurMaj> v;
    for (qsizetype i = 0; i < choisis_.size(); ++i) {
        const ChampMaj& c = catalogue_.at(choisis_.at(i));
        const ctl::StdSais* s = Saisie.at(i);
        // A date field shows two digits of the year: its date goes with all four.
        const QDate date = c.type == dao::dbDate ? s->dateValue() : QDate();
        v.append({c, date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : s->Text()});
    }
    return v;
}

// Asks for confirmation, runs the pass and closes the window if it was not stopped. In manual mode
// the scope was settled earlier, so VerifieChoix is not called again.
void frmMAJGlobal::majAuto()
{
    const QString mot = motMaj(typeListe_);
    QString question = QStringLiteral("?#Confirmez-vous la mise à jour automatique");
    int aide = 0;
    if (manuel_) {
        question += QStringLiteral("@des ") + mot + QStringLiteral(" suivants ?");
    } else {
        if (!VerifieChoix())
            return;
        const QString code = CodeSaisi->Text().trimmed();
        if (portee_ == GlobalUpdateScope::Code)
            question += QStringLiteral("@du code '") + code + QStringLiteral("' ?");
        else if (portee_ == GlobalUpdateScope::Tous)
            question += QStringLiteral("@de tous les ") + mot + QStringLiteral(" ?");
        else
            question += QStringLiteral("@des ") + mot + QStringLiteral(" sélectionnés ?");
        aide = 758;
    }
    if (AfficheMessage(question, titre_, QStringLiteral("&Oui;+-&Non"), aide) != 1) {
        if (dernier_)
            dernier_->setFocus();
        return;
    }
    AfficheEtat(QStringLiteral("Mise à jour en cours ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BilanMaj bilan;
    // In manual mode the pass is given the walk already under way, which stands on the item on
    // screen; otherwise a new walk covers the scope. The move buttons are off meanwhile, as they
    // use the same walk and table.
    if (manuel_) {
        for (ctl::StdBout* b : PrecSuiv)
            b->setEnabled(false);
        bilan = majAutomatique(*companyDatabase(), table_.get(), *parcours_, valeurs(), typeListe_, titre_, true);
    } else {
        GlobalUpdateWalk parcours(table_.get(), portee());
        bilan = majAutomatique(*companyDatabase(), table_.get(), parcours, valeurs(), typeListe_, titre_);
    }
    QApplication::restoreOverrideCursor();
    AfficheEtat(QString());
    if (!bilan.arrete) {
        close();
        return;
    }
    // Stopped: the item reached is shown and the moves come back.
    if (manuel_) {
        for (ctl::StdBout* b : PrecSuiv)
            b->setEnabled(true);
        // The pass has moved table_, so the code to come back to is read anew.
        codeCourant_ = LitValeurChamp(table_.get(), QStringLiteral("Code")).toString();
        afficheElement();
    }
}

// The same button starts manual mode and then validates each item. Starting needs a walk that
// reaches a first item; the window closes if there is none.
void frmMAJGlobal::majManuelle()
{
    if (manuel_) {
        // "Valider": the item shown, then the next one as Page Down brings it.
        majElement(table_.get(), valeurs(), typeListe_);
        GereTouchePrecSuiv(this, 34, 0);
        return;
    }
    if (!VerifieChoix())
        return;
    parcours_ = std::make_unique<GlobalUpdateWalk>(table_.get(), portee());
    if (!parcours_->premier()) {
        AfficheMessage(QStringLiteral("!#Aucun enregistrement à modifier n'est valable !"), titre_);
        close();
        return;
    }
    // Kept as the starting point for each item: a value changed for one is not carried to the
    // next, since afficheElement puts these back.
    aAppliquer_ = valeurs();
    passeEnManuel();
    codeCourant_ = LitValeurChamp(table_.get(), QStringLiteral("Code")).toString();
    afficheElement();
    focusApresDeplacement();
}

// Turns the window from choosing to applying. The list and the add and remove buttons go, so
// choisis_ no longer changes and the current values built here keep matching it place by place.
void frmMAJGlobal::passeEnManuel()
{
    manuel_ = true;
    setProperty("HelpContext", typeListe_ == QLatin1String("ELEMOUV") ? 841 : 755);
    for (QWidget* w : {static_cast<QWidget*>(titreListe_), static_cast<QWidget*>(ListeChmp),
                       static_cast<QWidget*>(Bouton[3]), static_cast<QWidget*>(Bouton[4]),
                       static_cast<QWidget*>(TxtTous)})
        w->hide();
    for (QWidget* w : {static_cast<QWidget*>(PrecSuiv[0]), static_cast<QWidget*>(PrecSuiv[1]),
                       static_cast<QWidget*>(TxtLib), static_cast<QWidget*>(Libelle),
                       static_cast<QWidget*>(FrameOld), static_cast<QWidget*>(CodeSaisi)})
        w->show();
    TxtCode->setText(QStringLiteral("Référence:"));
    CodeSaisi->setEnabled(false);
    FrameOld->setTitle(QStringLiteral("Valeurs actuelles"));
    FrameSaisie->setTitle(QStringLiteral("Nouvelles valeurs"));
    Bouton[1]->setText(QStringLiteral("&Valider;F2"));
    for (qsizetype i = 0; i < choisis_.size(); ++i) {
        const ChampMaj& c = catalogue_.at(choisis_.at(i));
        auto* texte = new QLabel(Texte.at(i)->text(), FrameOld);
        auto* ancien = new ctl::StdSais(FrameOld);
        ancien->setObjectName(QStringLiteral("SaisieOld"));
        ancien->setProperty("Index", choisis_.at(i));
        regle(ancien, c, reglage(c));
        ancien->setReadOnly(true);
        ancien->setFocusPolicy(Qt::NoFocus);
        QPalette pal = ancien->palette();
        pal.setColor(QPalette::Text, kBleuFonce);
        ancien->setPalette(pal);
        grilleOld_->addWidget(texte, int(i), 0);
        grilleOld_->addWidget(ancien, int(i), 1, Qt::AlignLeft);
        TexteOld.append(texte);
        SaisieOld.append(ancien);
    }
    grandit();
}

// Fills the window from the record table_ stands on, so the table must be moved first. The new
// values are reset to aAppliquer_, and the current ones are read afresh.
void frmMAJGlobal::afficheElement()
{
    guard(" (TVZ)", [this] {
        for (qsizetype i = 0; i < Saisie.size() && i < aAppliquer_.size(); ++i) {
            // A date goes back whole: its two-digit text would lose the century.
            const ValeurMaj& v = aAppliquer_.at(i);
            const QVariant date = v.champ.type == dao::dbDate ? ValideDate(v.saisie) : QVariant();
            if (date.isNull())
                Saisie.at(i)->SetText(v.saisie);
            else
                Saisie.at(i)->setDateValue(date.toDate());
        }
        CodeSaisi->SetText(LitValeurChamp(table_.get(), QStringLiteral("Code")).toString());
        Libelle->setText(LitValeurChamp(table_.get(), QStringLiteral("LibelleStd")).toString());
        for (qsizetype i = 0; i < SaisieOld.size(); ++i) {
            const ChampMaj& c = catalogue_.at(choisis_.at(i));
            SaisieOld.at(i)->SetText(texteActuel(c, LitValeurChamp(table_.get(), c.colonne)));
        }
    });
}

// Keeps the user in the same column from item to item; the first entry that can take the focus
// serves when none was used.
void frmMAJGlobal::focusApresDeplacement()
{
    if (dernier_ && dernier_->isEnabled() && dernier_->isVisible()) {
        dernier_->setFocus();
        return;
    }
    for (ctl::StdSais* s : Saisie)
        if (s->isEnabled() && s->isVisible()) {
            s->setFocus();
            return;
        }
}

// Index 0 goes back, any other goes on. Moving writes nothing to the record, and text typed for
// the item left is replaced when afficheElement refills the entries.
void frmMAJGlobal::PRECSUIV_CLICK(int Index)
{
    if (!manuel_ || !parcours_ || fermeture_)
        return;
    guard(" (TVZ)", [&] {
        const bool trouve = Index == 0 ? parcours_->precedent() : parcours_->suivant();
        if (trouve) {
            codeCourant_ = LitValeurChamp(table_.get(), QStringLiteral("Code")).toString();
        } else {
            // None there: the item shown stays the current one.
            win::Beep();
            // A failed move may have left table_ off the item, so it is searched again by its
            // code. Otherwise the values shown and written next could belong to another item.
            ChercheCle(table_.get(), QStringLiteral("="), {codeCourant_});
        }
    });
    // guard closes the window on a failure, and libere has then closed table_, which
    // afficheElement would read.
    if (fermeture_)
        return;
    afficheElement();
    focusApresDeplacement();
}

// The actions listed belong to buttons 1 to 4, in that order; 0, Quitter, has none here. A press
// while another window is in front is ignored.
void frmMAJGlobal::Bouton_Click(int index)
{
    if (fermeture_ || !isActiveWindow())
        return;
    ctl::pressButton(this, index,
                     {[this] { guard(" (MAJM)", [this] { majManuelle(); }); },
                      [this] { guard(" (MAJA)", [this] { majAuto(); }); },
                      [this] { guard(" (CGE)", [this] { ajouteChamp(); }); },
                      [this] { guard(" (DCGE)", [this] { enleveChamp(); }); }});
}

bool frmMAJGlobal::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TxtTous && e->type() == QEvent::MouseButtonPress) {
        placeTxtTous(false);
        if (CodeSaisi->isEnabled())
            DonneFocus(CodeSaisi);
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the numeric keypad carries KeypadModifier, so that flag is left out of the
        // test.
        const bool simple = (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (watched == ListeChmp && simple) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Bouton_Click(3);
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                Bouton_Click(4);
                return true;
            }
            // Up from the first row, or with no row, leads to the code field, which is shown first
            // because a hidden one can't take the focus.
            if (k->key() == Qt::Key_Up && ListeChmp->currentRow() <= 0) {
                placeTxtTous(false);
                CodeSaisi->setFocus();
                return true;
            }
        }
        // Delete in a blank code field gives up a selection: with label and marks gone, the scope
        // is all items again.
        if (watched == CodeSaisi && k->key() == Qt::Key_Delete && CodeSaisi->Text().trimmed().isEmpty()) {
            LabelCode->clear();
            marques_.clear();
        }
        // Leaving the field chosen in the list with Enter moves the list on.
        if (simple && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // A control that isn't an entry gives place -1 and is passed over. With the field of
            // row 2 in a list of 5, the list goes to row 3; on the last row it stays.
            const qsizetype place = Saisie.indexOf(qobject_cast<ctl::StdSais*>(watched));
            const int ligne = ListeChmp->currentRow();
            if (!manuel_ && place >= 0 && ligne >= 0 && listes_.value(ligne) == choisis_.at(place)
                && ligne + 1 < ListeChmp->count())
                ListeChmp->setCurrentRow(ligne + 1);
        }
    }
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move) && watched == CodeSaisi)
        TxtTous->setGeometry(CodeSaisi->geometry());
    return QWidget::eventFilter(watched, e);
}

// F4 searches for the control that has the focus, and the page keys are passed on as 33 and 34,
// the second being the number majManuelle uses after validating.
void frmMAJGlobal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        QWidget* focus = focusWidget();
        if (focus == CodeSaisi)
            choisitElements();
        else if (auto* s = qobject_cast<ctl::StdSais*>(focus); s && Saisie.contains(s))
            guard(" (LF)", [this, s] { chercheDansSaisie(s); });
    } else if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
        GereTouchePrecSuiv(this, e->key() == Qt::Key_PageUp ? 33 : 34, 0);
    } else {
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, 0);
    }
    // Esc included: it goes no further than the buttons.
    e->accept();
}

// fermeture_ is set before anything is released, because closing the list can still bring events
// to the handlers, which test it and return.
void frmMAJGlobal::closeEvent(QCloseEvent* e)
{
    if (!fermeture_) {
        fermeture_ = true;
        libere();
    }
    QWidget::closeEvent(e);
}

// Called from closeEvent and again from the destructor. The members are emptied as they are
// released, so a second call finds little to do.
void frmMAJGlobal::libere()
{
    // Whatever fails here, the window still goes.
    try {
        liees_.clear();
        if (selection_) {
            // The hold set by FromZUVListe is lifted before the close, as the list is no longer
            // wanted for reuse.
            selection_->setNoUnload(false);
            selection_->close();
        }
        selection_ = nullptr;
        filtreFamille_.reset();
        // The walk points at table_'s recordset without owning it, so it goes before the table is
        // closed.
        parcours_.reset();
        FermeRecordset(table_);
        if (inscrit_)
            TravailExclusifEnCours(travail_);
        inscrit_ = false;
    } catch (...) {
    }
    LibereFeuille(this);
}
