/*
 * Lets the user choose parties by family, code, sector and extra filter, then prints one edition
 * per party or hands the selection to a timed fax run. Edt_Prepare is the centre: it checks the
 * layout, builds the query into query_, and either loops over printParty or starts run_ and the
 * timer. The edition engine calls back through FROMZUVIMPR for the query, which partyCode_ narrows
 * to one party while that party prints. Charge must have built run_ and the criteria context
 * before validation, and release undoes both. The open window and the clock are shared statics.
 */
#include "fax/window/frmMailingFax.h"

#include "company/files/DataDirectory.h"
#include "company/lifecycle/BasesSociete.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/taskfile/Postes.h"
#include "core/tables/Tables.h"
#include "fax/FaxService.h"
#include "fax/FaxServices.h"
#include "fax/window/frmSyntheseFax.h"
#include "lists/criteria/FrmFiltre.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "printing/engine/PrintEngine.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// kType must stay the type under which the layouts are stored: printParty and the criteria context
// both pass it on.
const QString kTitre = QStringLiteral("Mailing Fax");
const QString kType = QStringLiteral("MAILFAX");
const QString kTous = QStringLiteral("Tous");
const QString kToutes = QStringLiteral("Toutes");
constexpr int kInterval = 15000;

// One clock for the whole program, empty until setClock fills it; being a function-local static,
// it is built on first use.
std::function<QDateTime()>& mailingClock()
{
    static std::function<QDateTime()> c;
    return c;
}

// With no clock set, the system time is used, so the fax run works without any preparation.
QDateTime now() { return mailingClock() ? mailingClock()() : QDateTime::currentDateTime(); }

// The open mailing window, which a second one may end.
QPointer<frmMailingFax>& openWindow()
{
    // A QPointer turns null by itself when the window is destroyed, so testing it before use is
    // enough.
    static QPointer<frmMailingFax> w;
    return w;
}

// The three selection lists: type, rows, and the column of `Tiers` their
// identifiers are values of (the view has no key of its own).
struct SelectionList {
    const char* type;
    const char* sql;
    const char* column;
};
// The order must follow kFamilles, kTiers, kSecteurs (0, 1, 2), because the field index is used
// directly as the index here. For example field 1 opens the "TIERS" list and takes its "Code"
// column.
const SelectionList kLists[] = {
    {"FAMILLETIERS", "SELECT DISTINCT FamilleTiers FROM Tiers ORDER BY FamilleTiers", "FamilleTiers"},
    {"TIERS", "SELECT Code, Nom, Fax, FamilleTiers, Secteur FROM Tiers ORDER BY Code", "Code"},
    {"SECTEURTIERS", "SELECT DISTINCT Secteur FROM Tiers ORDER BY Secteur", "Secteur"},
};

// The marked lines' identifiers in list order, else the current line's.
QStringList chosenIdentifiers(lists::frmZUVListe* list, const QString& column)
{
    QStringList ids;
    // Nothing marked still gives one identifier, so a user can validate the line under the cursor
    // without marking it. With three marked lines the loop below gives three identifiers instead.
    if (list->NbrSelect() == 0) {
        ids << list->valeur(column).toString();
        return ids;
    }
    for (bool more = list->moveToFirst(); more; more = list->moveToNext())
        ids << list->valeur(column).toString();
    return ids;
}

} // namespace

frmMailingFax::frmMailingFax(QWidget* parent)
    : printing::EditionWindowFrame(QStringLiteral("frmMailingFax"), kTitre, parent)
{
    setKeys({Qt::KeyboardModifierMask, true});
    build();
}

frmMailingFax::~frmMailingFax() = default;

void frmMailingFax::setClock(std::function<QDateTime()> c) { mailingClock() = std::move(c); }

// Creates the controls in an order that later steps depend on: the criteria first, then the browse
// button beside the last one, then the layout list, whose signal is connected to a criterion that
// must already exist.
void frmMailingFax::build()
{
    criteriaGrid();
    auto text = [this](int index, const char* caption, const char* format) {
        Saisie[size_t(index)] = addCriterion({index, QString::fromUtf8(caption), entry::TypeText,
                                              QString::fromUtf8(format), -1, -1, true});
    };
    text(kFamilles, "Familles Tiers:", "A255 RCH");
    text(kTiers, "Tiers:", "A255 RCH");
    text(kSecteurs, "Secteurs:", "A255 RCH");
    Saisie[kDate] = addCriterion({kDate, QStringLiteral("Date d'envoi:"), entry::TypeDate, QStringLiteral("D Obl=N")});
    Saisie[kHeure] = addCriterion({kHeure, QStringLiteral("Heure:"), entry::TypeDate, QStringLiteral("D HM Obl=N")});
    Saisie[kSortie] = addCriterion({kSortie, QStringLiteral("Sortie sur :"), entry::TypeChoice,
                                    QStringLiteral("&Imprimante Soignée;Imprimante &Rapide;&Télécopie;")});
    Saisie[kGenre] = addCriterion({kGenre, QStringLiteral("Document :"), entry::TypeChoice,
                                   QStringLiteral("&Word;&Paramétrage des éditions;")});
    Saisie[kDocument] = addCriterion({kDocument, QStringLiteral("Fichier :"), entry::TypeText, QStringLiteral("A50 Car=m"),
                                      -1, -1, true});
    BoutonParcourir = new ctl::StdBout(QStringLiteral("..."), this);
    BoutonParcourir->setObjectName(QStringLiteral("BoutonParcourir"));
    // The row is the last one of the grid at this moment, so this has to stay after the "Fichier
    // :" criterion and before anything else adds a row.
    criteriaGrid()->addWidget(BoutonParcourir, criteriaGrid()->rowCount() - 1, 2);
    connect(BoutonParcourir, &QPushButton::clicked, this, [this] { guard(" (BC)", [&] { browse(); }); });
    buildLayoutList();

    auto* filters = new QHBoxLayout;
    auto filterButton = [this, filters](const QString& caption, const QString& name) {
        auto* b = new ctl::StdBout(caption, this);
        b->setObjectName(name);
        filters->addWidget(b);
        return b;
    };
    BtFiltre = filterButton(QStringLiteral("&Filtre;F6"), QStringLiteral("BtFiltre"));
    BtSave = filterButton(QStringLiteral("&Sauver;F7"), QStringLiteral("BtSave"));
    BtLoad = filterButton(QStringLiteral("&Charger;F8"), QStringLiteral("BtLoad"));
    filters->addStretch();
    frameLayout()->addLayout(filters);
    connect(BtFiltre, &QPushButton::clicked, this, [this] { guard(" (BC)", [&] { lists::OuvreFiltreEdition(criteres_); }); });
    connect(BtSave, &QPushButton::clicked, this, [this] { guard(" (BC)", [&] { lists::SauveCriteres(criteres_); }); });
    connect(BtLoad, &QPushButton::clicked, this, [this] { guard(" (BC)", [&] { lists::RestaureCriteres(criteres_); }); });

    // Position matters: button 0 quits and button 1 validates in Bouton_Click, and setInputEnabled
    // disables button 1 alone of the two.
    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
    // The timer is only prepared here. Edt_Prepare starts it once a fax run has been requested,
    // and its first tick comes a full interval later.
    Timer = new QTimer(this);
    Timer->setInterval(kInterval);
    connect(Timer, &QTimer::timeout, this, [this] { Timer_Timer(); });
}

void frmMailingFax::buildLayoutList()
{
    auto* caption = new QLabel(QStringLiteral("Paramétrage:"), this);
    caption->setObjectName(QStringLiteral("TxtParam"));
    lstParam = new QListWidget(this);
    lstParam->setObjectName(QStringLiteral("lstParam"));
    lstParam->setMinimumHeight(90);
    // The filter lets eventFilter take the arrow and Enter keys before the list handles them
    // itself.
    lstParam->installEventFilter(this);
    caption->setBuddy(lstParam);
    frameLayout()->addWidget(caption);
    frameLayout()->addWidget(lstParam);
    connect(Saisie[kGenre], &ctl::StdSais::textChanged, this, [this] { genreChanged(); });
}

frmMailingFax* frmMailingFax::Ouvre(QWidget* parent)
{
    auto* form = new frmMailingFax(parent);
    return openedOver(parent, form, form->Charge());
}

// Prepares the window inside load and returns false when the user declines to cancel a mailing
// that is already running. Defaults, fax run and criteria context are set up in that order, and
// the window registers itself last.
bool frmMailingFax::Charge()
{
    return load(" (FL)", [&] {
        fillLayouts();
        // Answer 1, "Oui", closes the other mailing window and cancels this workstation's mailing
        // faxes; another answer stops the opening. Without a fax database there is nothing to
        // cancel and loading goes on.
        if (faxState().mailingRunning) {
            if (AfficheMessage(QStringLiteral("i#Procedure de mailing en cours.@Souhaitez-vous l'annuler!"), kTitre,
                               QStringLiteral("&Oui;+-&Non"))
                != 1)
                return false;
            if (openWindow() && openWindow() != this)
                openWindow()->close();
            if (dao::Database* db = fax::faxDatabase())
                fax::cancelMailingFaxes(*db, IdentifiantPoste(), company::RepertoireDonnees());
        }
        Saisie[kFamilles]->SetText(kToutes);
        Saisie[kTiers]->SetText(kTous);
        Saisie[kSecteurs]->SetText(kToutes);
        Saisie[kSortie]->SetText(QStringLiteral("T"));
        Saisie[kGenre]->SetText(QStringLiteral("P"));
        // Called outright so that the enabled state is right even if setting the text above did
        // not count as a change.
        genreChanged();
        fax::FaxMailingRun::Services s;
        // The callback reads query_ when the run calls it, not now. query_ is still empty at this
        // point, and Edt_Prepare has to fill it before requesting the run. With no company
        // database the run gets an empty list.
        s.parties = [this] {
            const std::shared_ptr<dao::Database> db = companyDatabase();
            return db ? fax::partiesOf(*db, query_) : QList<fax::Party>();
        };
        // The output is fixed to fax here, whatever the Sortie field says, since the run is
        // requested for that output alone.
        s.print = [this](const fax::Party& party) { return printParty(party, QLatin1Char(printing::kOutputFax)); };
        s.faxDatabase = [] { return fax::faxDatabase(); };
        s.now = now;
        s.poste = IdentifiantPoste();
        run_ = std::make_unique<fax::FaxMailingRun>(std::move(s));
        criteres_.FormeParent = this;
        criteres_.BoutonFiltre = BtFiltre;
        criteres_.TypeEdition = kType;
        criteres_.TableEdition = QStringLiteral("Tiers");
        criteres_.ChampsSauves = QStringLiteral("/0/1/2/");
        // Done at load as well as in Edt_Prepare, because the selection lists query Tiers and can
        // be opened before anything is printed.
        if (const std::shared_ptr<dao::Database> db = companyDatabase())
            fax::prepareTiers(*db);
        lists::InitialiseCriteres(criteres_);
        CentreFeuille(this);
        // Registered at the very end, so an opening stopped by the question above never replaces
        // the window already recorded.
        openWindow() = this;
        return true;
    });
}

// Shows each layout as "number - name" but keeps the number itself in the item's user data, which
// chosenLayout reads back, so the caption can change freely. Without an editions database the list
// stays empty and checkLayout then refuses to print.
void frmMailingFax::fillLayouts()
{
    lstParam->clear();
    const std::shared_ptr<dao::Database> editions = baseEditions();
    if (!editions)
        return;
    for (const fax::MailingLayout& l : fax::mailingLayouts(*editions)) {
        auto* item = new QListWidgetItem(QString::number(l.number) + QStringLiteral(" - ") + l.name, lstParam);
        item->setData(Qt::UserRole, l.number);
    }
    // Selecting the first layout lets the user validate without touching the list.
    if (lstParam->count() > 0)
        lstParam->setCurrentRow(0);
}

// Tests the first letter of the choice, in either case: "W" enables the file name and browse
// button and disables the layouts, and anything else does the reverse. So the "P" set by Charge
// leaves the layout list usable.
void frmMailingFax::genreChanged()
{
    const bool word = Saisie[kGenre]->Text().startsWith(QLatin1Char('W'), Qt::CaseInsensitive);
    lstParam->setEnabled(!word);
    Saisie[kDocument]->setEnabled(word);
    BoutonParcourir->setEnabled(word);
}

void frmMailingFax::browse()
{
    OpenFileRequest request;
    request.title = QStringLiteral("Ouvrir un fichier Microsoft Word...");
    request.initialFile = QStringLiteral("*.doc");
    request.filter = QStringLiteral("Documents Word|*.doc|Tous les fichiers|*.*");
    const auto chosen = modal::Seam<OpenFileRequest>::ask(request);
    // A cancelled dialog, or a typed name that does not exist, leaves the field as it was.
    if (chosen && QFile::exists(*chosen)) {
        Saisie[kDocument]->SetText(*chosen);
        Saisie[kDocument]->setFocus();
    }
}

void frmMailingFax::criterionLeft(int index)
{
    // Focus also moves while the window loads or closes, and the fields must not be refilled then.
    if (closing() || !loaded())
        return;
    guard(" (SLF)", [&] {
        // Concerns the three selection fields alone. One left blank or with nothing but spaces
        // gets its "all" word back: "Tous" for the parties, "Toutes" for families and sectors.
        if (index > kSecteurs || !Saisie[size_t(index)]->Text().trimmed().isEmpty())
            return;
        Saisie[size_t(index)]->SetText(index == kTiers ? kTous : kToutes);
    });
}

void frmMailingFax::criterionSearched(int index)
{
    if (index <= kSecteurs)
        guard(" (SLF)", [&] { openSelection(index); });
}

// Finds which of the three selection fields has the focus and opens its list; for another widget
// nothing happens.
void frmMailingFax::searchFocused(QWidget* focus, bool)
{
    for (int index = kFamilles; index <= kSecteurs; ++index)
        if (focus == Saisie[size_t(index)])
            criterionSearched(index);
}

void frmMailingFax::openSelection(int index)
{
    // Remembered because the list answers later through FromZUVListe, which needs the field to
    // fill and the column to read.
    selectionField_ = index;
    lists::DefListe def;
    def.typeListe = QString::fromLatin1(kLists[index].type);
    def.table = QStringLiteral("Tiers");
    def.sqlDefaut = QString::fromLatin1(kLists[index].sql);
    def.boutons = QStringLiteral("0,&Fermer,Ech,27, 2;1,&Valider,Ent,13, 1");
    def.multiSelect = true;
    def.feuille = this;
    def.titre = QStringLiteral("Sélection");
    def.simple = true;
    lists::InitialiseListe(this, def);
}

// Receives the button pressed in the selection list. Button 1 writes the chosen identifiers into
// the field recorded by openSelection; both it and the other buttons then close the list. A
// missing list, a negative button or no recorded field is ignored.
void frmMailingFax::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0 || selectionField_ < 0)
        return;
    Q_UNUSED(TypeListe);
    guard(" (ZL)", [&] {
        if (indexBouton == 1) {
            const QStringList codes =
                chosenIdentifiers(FListe, QString::fromLatin1(kLists[selectionField_].column));
            const fax::JoinedCodes joined = fax::joinCodes(codes);
            // joinCodes may keep fewer codes than were chosen. The user is told how many remain
            // before the shortened text goes into the field.
            if (joined.cut)
                AfficheMessage(QStringLiteral("!#Seules ") + QString::number(joined.kept)
                                   + QStringLiteral("sélection ont été retenues."),
                               QStringLiteral("Validation"));
            Saisie[size_t(selectionField_)]->SetText(joined.text);
        }
        FListe->close();
    });
}

// Answers the edition engine. A "MYSQL" value request gets the query of the party being printed,
// or the whole selection when partyCode_ is null; a print-again request restarts Edt_Prepare with
// the first letter of its argument. An unrecognised message gets 0.
QVariant frmMailingFax::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer = 0;
    guard(" (I)", [&] {
        if (Msg == printing::EditionValueRequest && ARG.value(0).toString().compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0)
            answer = partyCode_.isNull() ? query_ : fax::onePartyQuery(query_, partyCode_, partyFamille_);
        else if (Msg == 8)
            answer = QString();
        else if (Msg == printing::EditionPrintAgain)
            Edt_Prepare(ARG.value(0).toString().left(1).at(0));
    });
    return answer;
}

// Gives 0 when no line is current, which is why checkLayout tests the current item first.
int frmMailingFax::chosenLayout() const
{
    const QListWidgetItem* item = lstParam->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool frmMailingFax::checkLayout()
{
    if (!lstParam->currentItem()) {
        AfficheMessage(QStringLiteral("!#Il n'existe aucun paramétrage, vous devez en créer un.@")
                           + QStringLiteral("Pour cela rendez vous dans le paramétrage des éditions."),
                       QStringLiteral("Validation"));
        return false;
    }
    // The layouts are read again because the list dates from the opening and one may have been
    // deleted since. With no editions database the loop runs over an empty list and the choice is
    // refused.
    const std::shared_ptr<dao::Database> editions = baseEditions();
    for (const fax::MailingLayout& l : editions ? fax::mailingLayouts(*editions) : QList<fax::MailingLayout>())
        if (l.number == chosenLayout())
            return true;
    AfficheMessage(QStringLiteral("!#Le numéro de paramétrage n'existe pas."), QStringLiteral("Validation"));
    return false;
}

// Passes the three field texts as they stand, "Tous" and "Toutes" included, and adds the filter's
// condition when a filter window exists. An empty result makes Edt_Prepare stop before query_ is
// changed.
std::optional<QString> frmMailingFax::selectionQuery()
{
    fax::MailingCriteria c;
    c.familles = Saisie[kFamilles]->Text();
    c.tiers = Saisie[kTiers]->Text();
    c.secteurs = Saisie[kSecteurs]->Text();
    if (criteres_.FormeFiltre)
        c.filtre = criteres_.FormeFiltre->SqlWhere();
    return fax::mailingQuery(c);
}

// Prints the chosen layout for one party. Both the printer loop and the fax run come through here,
// with the output letter as the difference; date, hour and layout are read from the window at the
// time of the call.
bool frmMailingFax::printParty(const fax::Party& party, QChar sortie)
{
    // A Word document is offered but nothing sends it.
    if (!Saisie[kGenre]->Text().startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        return true;
    printing::DescriptionEdition e;
    e.TypeEdition = kType;
    e.NumParam = chosenLayout();
    e.Sortie = sortie;
    e.Feuille = this;
    e.Titre = kTitre;
    e.NumFax = party.fax;
    e.DateEnv = Saisie[kDate]->Text();
    e.HeureEnv = Saisie[kHeure]->Text();
    e.IdTiers = party.code;
    e.NomTiers = party.nom;
    // Set just around LanceEdition: a "MYSQL" request arriving meanwhile gets this party's query.
    // Afterwards the code must be null again, not merely replaced, or later requests would still
    // be narrowed to the last party.
    partyCode_ = party.code;
    partyFamille_ = party.famille;
    printing::LanceEdition(e);
    partyCode_ = QString();
    partyFamille_.clear();
    return true;
}

// Starts the edition for the current criteria. A null letter, as Bouton_Click passes, leaves the
// output to the Sortie field, while a letter from a print-again request takes precedence and is
// upper-cased.
void frmMailingFax::Edt_Prepare(QChar sortie)
{
    if (!checkLayout())
        return;
    const QChar output = sortie.isNull() ? outputOf(Saisie[kSortie], QChar(), QLatin1Char('I')) : sortie.toUpper();
    AfficheEtat(QStringLiteral("Préparation de l'impression en cours ..."));
    const std::shared_ptr<dao::Database> db = companyDatabase();
    const std::optional<QString> query = selectionQuery();
    if (!db || !query)
        return;
    fax::prepareTiers(*db);
    // Must be stored before printing or requesting the run: FROMZUVIMPR and the run's party
    // callback both read it.
    query_ = *query;
    const QList<fax::Party> parties = fax::partiesOf(*db, query_);
    // Checked for faxes too, although the run reads the parties again itself, so an empty
    // selection is reported at once instead of at a later tick.
    if (parties.isEmpty()) {
        AfficheEtat(QString());
        AfficheMessage(QStringLiteral("i#Aucune Edition n'est possible@selon les critères spécifiés."), kTitre);
        return;
    }
    if (output == QLatin1Char(printing::kOutputFax)) {
        // The run prints from timer ticks and reads layout, date and hour from the window each
        // time, so the inputs are locked until mailingEnded.
        setInputEnabled(false);
        run_->request(Saisie[kDate]->Text(), Saisie[kHeure]->Text());
        Timer->start();
        return;
    }
    {
        // Lives for this block, so it covers the whole loop and is destroyed before the call that
        // follows.
        const printing::EditionBusy busy;
        for (const fax::Party& party : parties)
            if (!printParty(party, output))
                break;
    }
    SupprimeImprimanteFax();
}

void frmMailingFax::Timer_Timer()
{
    guard(" (T)", [&] {
        // A tick returning true means the run is over. The test on run_ covers a tick that comes
        // when release has already dropped it.
        if (run_ && run_->tick())
            mailingEnded();
    });
}

void frmMailingFax::mailingEnded()
{
    // Stopped before the summary opens, so that no further tick can end the same mailing twice.
    Timer->stop();
    setInputEnabled(true);
    auto* summary = new frmSyntheseFax(this);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->setWindowFlag(Qt::Window);
    // When ActiveForm returns false the summary is deleted here instead of waiting for a close to
    // do it.
    if (!summary->ActiveForm())
        delete summary;
}

// Locks or unlocks the inputs around a fax run. "Quitter" is left out, so the window can still be
// closed meanwhile.
void frmMailingFax::setInputEnabled(bool on)
{
    for (ctl::StdSais* s : Saisie)
        s->setEnabled(on);
    lstParam->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(Bouton[1]), static_cast<QWidget*>(BtFiltre), static_cast<QWidget*>(BtSave),
                       static_cast<QWidget*>(BtLoad), static_cast<QWidget*>(BoutonParcourir)})
        w->setEnabled(on);
    // Enabling everything also enables the side that does not match the document kind. With "P"
    // chosen, this disables the file field and browse button again.
    if (on)
        genreChanged();
}

void frmMailingFax::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0)
            close();
        else if (Index == 1)
            Edt_Prepare();
    });
}

bool frmMailingFax::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lstParam && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // An empty list has current row -1 and count 0, so this test and the next both hold and
        // the arrows leave it at once. Down goes round to the first criterion.
        if (key == Qt::Key_Up && lstParam->currentRow() <= 0) {
            Saisie[kGenre]->setFocus();
            return true;
        }
        if (key == Qt::Key_Down && lstParam->currentRow() >= lstParam->count() - 1) {
            Saisie[kFamilles]->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Bouton_Click(1);
            return true;
        }
    }
    return printing::EditionWindowFrame::eventFilter(watched, e);
}

void frmMailingFax::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_F6 || key == Qt::Key_F7 || key == Qt::Key_F8) {
        ctl::StdBout* b = key == Qt::Key_F6 ? BtFiltre : key == Qt::Key_F7 ? BtSave : BtLoad;
        if (b->isEnabled())
            b->click();
        // The key is consumed even when its button is disabled, as during a fax run, and never
        // reaches the base class.
        return;
    }
    printing::EditionWindowFrame::keyPressEvent(e);
}

// Stops the timer before dropping the run, whose callbacks hold a pointer to this window.
void frmMailingFax::release()
{
    if (Timer)
        Timer->stop();
    if (run_)
        run_->clear();
    run_.reset();
    lists::LibereCriteres(criteres_);
    query_.clear();
    // Another mailing window may have registered since, and its entry must not be erased.
    if (openWindow() == this)
        openWindow() = nullptr;
}
