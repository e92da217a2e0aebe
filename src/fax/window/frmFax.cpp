/*
 * Runs the fax manager window: five tabs over the fax database, where the waiting faxes, address
 * book, journal and failed faxes are each held as a row list in the same order as the lines on
 * screen. Ouvre builds the form and Charge fills it; after that a click acts on the selected row,
 * calls the fax functions and refills the lists concerned, which also refreshes detail labels and
 * buttons. archive_ decides what the journal tab reads, and sending_ turns quitting into a cancel
 * question. Charge must succeed before any other use of the database, since it alone tests the
 * pointer for null.
 */
#include "fax/window/frmFax.h"
#include "fax/window/FaxWindowParts.h"

#include "company/files/DataDirectory.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/ListTabStops.h"
#include "core/messages/AfficheMessage.h"
#include "core/taskfile/Postes.h"
#include "dialogs/input/frmPic.h"
#include "fax/FaxPurge.h"
#include "fax/FaxService.h"
#include "fax/FaxSettings.h"
#include "fax/window/frmAnnuaire.h"
#include "fax/window/frmArchFax.h"
#include "fax/window/frmModifFax.h"
#include "fax/window/frmPurgeFax.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Held in a replaceable function, like the two below. The form receives the manager itself, so it
// can ask for the selected entry and have the list refreshed. The mode is passed on unchanged: 1
// creates, 2 modifies.
std::function<void(frmFax&, int)> frmFax::addressBookForm = [](frmFax& manager, int mode) {
    auto* form = new frmAnnuaire;
    form->FromZUVListe(&manager, QStringLiteral("ANNUAIRE"), mode);
};
std::function<void(frmFax&)> frmFax::archiveWindow = [](frmFax& manager) { (new frmArchFax(&manager))->Ouvre(); };
// The dialog lives on the stack and is gone on return, so the choice travels back through the two
// references. A false result means no purge, and BtEnvoi_Click then leaves the journal alone.
std::function<bool(QString&, int&)> frmFax::purgeDialog = [](QString& kind, int& days) {
    frmPurgeFax dialog;
    return dialog.GetStylePurge(kind, days);
};

namespace {

// Values are the positions in Onglet, so they must follow the order of the addTab calls in the
// constructor: kJournalTab is 2 because the journal is added third.
enum Tab { kWaitingTab, kAddressTab, kJournalTab, kFailedTab, kSettingsTab };

// The width a list title may take before it is cut.
constexpr int kTitleWidth = 130;

// Text of a database value for a detail label. Date-times get a fixed day-first format that does
// not depend on the system locale.
QString shown(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // An invalid variant gives an empty string, which is how the labels go blank when no line is
    // selected.
    return v.toString();
}

// The result may be null. Charge checks it once; the fill methods and click handlers dereference
// it directly.
dao::Database* db() { return fax::faxDatabase(); }

// After a refresh the line at the former place stays selected when one
// follows it; else `fallback` (the first line, or none).
void reselect(QListWidget* list, int former, bool firstOtherwise)
{
    // With five lines, a former row 3 stays at 3 (3 < 4), while row 4, the last, goes to the
    // fallback. No former selection (-1) counts as row 0. A list of one line also takes the
    // fallback, because 0 < 0 is false.
    const int at = former < 0 ? 0 : former;
    if (at < list->count() - 1)
        list->setCurrentRow(at);
    else if (firstOtherwise && list->count() > 0)
        list->setCurrentRow(0);
    else
        list->setCurrentRow(-1);
}

} // namespace

// Builds the widgets only; no record is read until Charge. All five tabs must exist before a list
// is filled, because enableButtons touches the buttons of four of them whichever list changed.
frmFax::frmFax(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmFax"), QStringLiteral("Gestionnaire de Télécopie"), parent),
      Fax(QDir(fax::machineFolder()).filePath(QStringLiteral("FaxEnvoyes")))
{
    auto* layout = new QVBoxLayout(this);
    Onglet = new QTabWidget(this);
    Onglet->setObjectName(QStringLiteral("Onglet"));
    // Every tab caption stays readable: the window widens instead.
    Onglet->setUsesScrollButtons(false);
    Onglet->setElideMode(Qt::ElideNone);
    // The order of these five calls is tied to the Tab enum; a tab inserted in between would shift
    // the numbers used by SetModeArchive and keyPressEvent.
    Onglet->addTab(waitingTab(), QStringLiteral("E&n attente"));
    Onglet->addTab(addressTab(), QStringLiteral("Ann&uaire"));
    Onglet->addTab(journalTab(), QStringLiteral("&Journal des Envois"));
    Onglet->addTab(failedTab(), QStringLiteral("Journal des E&rreurs"));
    Onglet->addTab(settingsTab(), QStringLiteral("&Initialisation"));
    layout->addWidget(Onglet);
    // Index 0 reaches Bouton_Click as quit and index 1 as validate.
    faxwindow::addQuitValidate(layout, this, Bouton, QStringLiteral("&Valider;F2"), [this](int i) { Bouton_Click(i); });
    // Each line of these lists is two texts joined by a tab character, and these stops line up the
    // second one. The address book gets a wider first column for the names.
    setListTabStops(ListFaxAtt, {80});
    setListTabStops(ListAnnu, {150});
    setListTabStops(ListEnvoi, {80});
    setListTabStops(ListErreur, {80});
}

frmFax::~frmFax() = default;

// Loads before the window is handed to openedOver, which gets the outcome along with the waiting
// list.
frmFax* frmFax::Ouvre(QWidget* parent)
{
    auto* form = new frmFax;
    const bool loaded = form->Charge();
    return openedOver(parent, form, loaded, form->ListFaxAtt);
}

// Builds a caption and value column and registers every value label in details_ under its name.
// One table serves three tabs, so names must differ between them, hence the Jour and Err prefixes.
QWidget* frmFax::detailsGrid(const QList<std::pair<QString, QString>>& labels)
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& [name, caption] : labels) {
        // An empty caption leaves the left cell free, as for the title line, but the value still
        // takes its row.
        if (!caption.isEmpty())
            grid->addWidget(new QLabel(caption, box), row, 0);
        auto* value = new QLabel(box);
        value->setObjectName(name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row++, 1);
        details_.insert(name, value);
    }
    // After the loop, row is one past the last line; giving that empty row the stretch keeps the
    // labels packed at the top.
    grid->setRowStretch(row, 1);
    return box;
}

// Gives null for a name that was not registered. The show methods use the result unchecked, so
// their names must match those given to detailsGrid.
QLabel* frmFax::detail(const QString& name) const { return details_.value(name); }

QWidget* frmFax::waitingTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QGridLayout(tab);
    ListFaxAtt = new QListWidget(tab);
    ListFaxAtt->setObjectName(QStringLiteral("ListFaxAtt"));
    layout->addWidget(ListFaxAtt, 0, 0);
    layout->addWidget(detailsGrid({{QStringLiteral("NumFax"), QStringLiteral("Numéro  :")},
                                   {QStringLiteral("DateCreat"), QStringLiteral("Date de création:")},
                                   {QStringLiteral("DateEnv"), QStringLiteral("Date d'envoi:")},
                                   {QStringLiteral("Concept"), QStringLiteral("Concepteur:")},
                                   {QStringLiteral("NomFich"), QStringLiteral("Nom du fichier:")},
                                   {QStringLiteral("NomTiers"), QStringLiteral("Nom du tiers:")},
                                   {QStringLiteral("TitreEdit"), QString()}}),
                      0, 1);
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int i) { FaxAttente_Click(i); };
    // The position in this array is the index FaxAttente_Click receives: 0 sends, 1 views, 2
    // deletes. Reordering captions means reordering the tests there.
    const char* captions[] = {"&Envoi", "V&oir", "&Suppr..."};
    for (int i = 0; i < 3; ++i) {
        FaxAttente[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, tab, click);
        buttons->addWidget(FaxAttente[size_t(i)]);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(ListFaxAtt, &QListWidget::currentRowChanged, this, [this] { showWaiting(); });
    return tab;
}

QWidget* frmFax::addressTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    ListAnnu = new QListWidget(tab);
    ListAnnu->setObjectName(QStringLiteral("ListAnnu"));
    layout->addWidget(ListAnnu);
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int i) { BtAnnu_Click(i); };
    // Positions are the indexes read by BtAnnu_Click: 0 creates, 1 modifies, 2 deletes. The double
    // click and the keyboard shortcuts use the same numbers.
    const char* captions[] = {"&Créer", "&Modifier", "&Suppr..."};
    for (int i = 0; i < 3; ++i) {
        BtAnnu[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, tab, click);
        buttons->addWidget(BtAnnu[size_t(i)]);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ListAnnu, &QListWidget::currentRowChanged, this, [this] { enableButtons(); });
    connect(ListAnnu, &QListWidget::itemDoubleClicked, this, [this] { BtAnnu_Click(1); });
    return tab;
}

QWidget* frmFax::journalTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QGridLayout(tab);
    ListEnvoi = new QListWidget(tab);
    ListEnvoi->setObjectName(QStringLiteral("ListEnvoi"));
    layout->addWidget(ListEnvoi, 0, 0);
    layout->addWidget(detailsGrid({{QStringLiteral("JourDateCreat"), QStringLiteral("Date de création:")},
                                   {QStringLiteral("JourDateEnv"), QStringLiteral("Date d'envoi:")},
                                   {QStringLiteral("JourConcept"), QStringLiteral("Concepteur:")},
                                   {QStringLiteral("JourDeb"), QStringLiteral("Débit:")},
                                   {QStringLiteral("JourDuree"), QStringLiteral("Durée:")},
                                   {QStringLiteral("JourPage"), QStringLiteral("Pages:")},
                                   {QStringLiteral("JourTent"), QStringLiteral("Tentatives:")},
                                   {QStringLiteral("JourResult"), QStringLiteral("Résultat:")},
                                   {QStringLiteral("JourTitreEdit"), QString()}}),
                      0, 1);
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int i) { BtEnvoi_Click(i); };
    // Index 0 archives and 1 purges in BtEnvoi_Click, unless an archive is on show, when both do
    // the same thing.
    BtEnvoi[0] = ctl::boutonIndexe(QStringLiteral("&Archive"), 0, tab, click);
    BtEnvoi[1] = ctl::boutonIndexe(QStringLiteral("&Purge"), 1, tab, click);
    buttons->addWidget(BtEnvoi[0]);
    buttons->addWidget(BtEnvoi[1]);
    buttons->addStretch();
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(ListEnvoi, &QListWidget::currentRowChanged, this, [this] { showJournal(); });
    return tab;
}

QWidget* frmFax::failedTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QGridLayout(tab);
    ListErreur = new QListWidget(tab);
    ListErreur->setObjectName(QStringLiteral("ListErreur"));
    layout->addWidget(ListErreur, 0, 0);
    layout->addWidget(detailsGrid({{QStringLiteral("ErrNumFax"), QStringLiteral("Numéro  :")},
                                   {QStringLiteral("ErrDateCreat"), QStringLiteral("Date de création:")},
                                   {QStringLiteral("ErrDateEnv"), QStringLiteral("Date d'envoi:")},
                                   {QStringLiteral("ErrConcept"), QStringLiteral("Concepteur:")},
                                   {QStringLiteral("ErrNomFic"), QStringLiteral("Nom du fichier:")},
                                   {QStringLiteral("ErrTent"), QStringLiteral("Tentatives:")},
                                   {QStringLiteral("ResultErreur"), QStringLiteral("Résultat:")}}),
                      0, 1);
    auto* buttons = new QHBoxLayout;
    const auto click = [this](int i) { BtErreur_Click(i); };
    // One button more than the waiting tab, so deletion is index 3 here and 2 there; index 2
    // changes the fax number.
    const char* captions[] = {"&Envoi", "V&oir", "&Modifier", "&Suppr..."};
    for (int i = 0; i < 4; ++i) {
        BtErreur[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, tab, click);
        buttons->addWidget(BtErreur[size_t(i)]);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 1, 0, 1, 2);
    connect(ListErreur, &QListWidget::currentRowChanged, this, [this] { showFailed(); });
    return tab;
}

QWidget* frmFax::settingsTab()
{
    auto* tab = new QWidget(this);
    auto* grid = new QGridLayout(tab);
    // Labels and formats are parallel arrays: entry i describes Saisie[i]. fillSettings and
    // Bouton_Click rely on that order, 0 port, 1 page header, 2 attempts.
    const char* labels[] = {"Port :", "En-tête de page :", "Nombre de tentatives:"};
    const char* formats[] = {"N1.0 AFF=0: Plg=0->9", "M&Oui;&Non;", "N1.0 AFF=0: Plg=0->9"};
    for (int i = 0; i < 3; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(tab);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Saisie[size_t(i)]->setEntryFormat(QString::fromLatin1(formats[i]));
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), tab), i, 0);
        grid->addWidget(Saisie[size_t(i)], i, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Ordinateurs autorisés à se servir du modem"), tab), 3, 0, 1, 2);
    ListUt = new QListWidget(tab);
    ListUt->setObjectName(QStringLiteral("ListUt"));
    grid->addWidget(ListUt, 4, 0, 1, 2);
    return tab;
}

bool frmFax::Charge()
{
    bool ok = false;
    guard(" (FL)", [&] {
        // The cancel flag is shared state that Bouton_Click raises during a sending; a freshly
        // loaded window starts with it down.
        faxState().cancel = false;
        if (!db())
            return;
        fillSettings();
        fillWaiting();
        fillAddressBook();
        fillJournal();
        fillFailed();
        // Reached only after the last fill, so a missing database or a fill that breaks off leaves
        // the window marked as not loaded.
        ok = true;
    });
    setLoaded(ok);
    return ok;
}

// One list line: the title, cut to fit its column, then a tab and the name.
QString frmFax::lineText(const fax::FaxRow& row) const
{
    QString title = fax::titleText(row);
    const QFontMetrics fm(font());
    if (fm.horizontalAdvance(title) > kTitleWidth) {
        // Drops one character at a time until the text fits. A title 160 pixels wide shrinks to
        // 130 or less, and the dots are added after that, so the result can slightly exceed
        // kTitleWidth. The empty test ends the loop whatever the font.
        while (!title.isEmpty() && fm.horizontalAdvance(title) > kTitleWidth)
            title.chop(1);
        title += QStringLiteral("...");
    }
    return title + QLatin1Char('\t') + fax::nameText(row);
}

void frmFax::fillWaiting()
{
    // Must be read before clear(), which drops the current row. The other fills that keep the
    // user's place do the same.
    const int former = ListFaxAtt->currentRow();
    // Whether a port is set comes from faxState(), not from the entry field on the settings tab,
    // so unsaved typing there has no effect on this list.
    waiting_ = fax::waitingFaxes(*db(), fax::allowedComputers(), !faxState().port.isEmpty(), IdentifiantPoste());
    ListFaxAtt->clear();
    for (const fax::FaxRow& r : waiting_)
        ListFaxAtt->addItem(lineText(r));
    // With no line to keep, nothing is selected here, unlike the address book and journal, which
    // go to their first line.
    reselect(ListFaxAtt, former, false);
    // Called outright because setCurrentRow signals only a change of row: from -1 to -1, or back
    // to the same number, the labels would keep the old record.
    showWaiting();
}

void frmFax::fillAddressBook()
{
    const int former = ListAnnu->currentRow();
    book_ = fax::addressBook(*db());
    ListAnnu->clear();
    for (const fax::FaxRow& r : book_)
        ListAnnu->addItem(r.value(QStringLiteral("Nom")).toString() + QLatin1Char('\t')
                          + r.value(QStringLiteral("NumFax")).toString());
    reselect(ListAnnu, former, true);
    enableButtons();
}

void frmFax::fillJournal()
{
    const int former = ListEnvoi->currentRow();
    // archive_ is handed to the query, so whoever changes the flag must call fillJournal
    // afterwards or the list shows the wrong source.
    journal_ = fax::journalLines(*db(), archive_);
    ListEnvoi->clear();
    for (const fax::FaxRow& r : journal_)
        ListEnvoi->addItem(lineText(r));
    reselect(ListEnvoi, former, true);
    showJournal();
}

void frmFax::fillFailed()
{
    failed_ = fax::failedFaxes(*db());
    ListErreur->clear();
    for (const fax::FaxRow& r : failed_)
        ListErreur->addItem(lineText(r));
    // Goes back to the first line after each refill instead of keeping the former place.
    ListErreur->setCurrentRow(failed_.isEmpty() ? -1 : 0);
    showFailed();
}

void frmFax::fillSettings()
{
    // Read once, then each computer name is tested against it to set its tick; Bouton_Click
    // rebuilds the value from the ticks.
    const QString allowed = fax::allowedComputers();
    ListUt->clear();
    for (const QString& name : fax::networkComputers()) {
        auto* item = new QListWidgetItem(name, ListUt);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(fax::isAllowed(allowed, name) ? Qt::Checked : Qt::Unchecked);
    }
    Saisie[0]->SetText(LitParametreFax(fax::kFaxSection, QStringLiteral("PORT")));
    // Any stored value other than "O", a missing one included, is shown as "N".
    Saisie[1]->SetText(LitParametreFax(fax::kFaxSection, QStringLiteral("ENTETE")) == QLatin1String("O")
                           ? QStringLiteral("O")
                           : QStringLiteral("N"));
    Saisie[2]->SetText(LitParametreFax(fax::kFaxSection, QStringLiteral("TENTATIVE")));
}

void frmFax::showWaiting()
{
    const int row = ListFaxAtt->currentRow();
    // The row is checked against the data because a selection signal can arrive while the list is
    // being refilled. Out of range, an empty row stands in and all the labels go blank.
    const fax::FaxRow r = row >= 0 && row < waiting_.size() ? waiting_.at(row) : fax::FaxRow();
    detail(QStringLiteral("NumFax"))->setText(shown(r.value(QStringLiteral("NumFax"))));
    detail(QStringLiteral("DateCreat"))->setText(shown(r.value(QStringLiteral("DateHeureCreat"))));
    detail(QStringLiteral("DateEnv"))->setText(shown(r.value(QStringLiteral("DateHeureEnv"))));
    detail(QStringLiteral("Concept"))->setText(shown(r.value(QStringLiteral("Concepteur"))));
    detail(QStringLiteral("NomFich"))->setText(shown(r.value(QStringLiteral("FichierPCX"))));
    detail(QStringLiteral("NomTiers"))->setText(shown(r.value(QStringLiteral("NomTiers"))));
    detail(QStringLiteral("TitreEdit"))->setText(shown(r.value(QStringLiteral("TitreFax"))));
    enableButtons();
}

void frmFax::showJournal()
{
    const int row = ListEnvoi->currentRow();
    const fax::FaxRow r = row >= 0 && row < journal_.size() ? journal_.at(row) : fax::FaxRow();
    // Pairs of label name and database field; the label names must be those registered in
    // journalTab.
    const std::pair<const char*, const char*> fields[] = {
        {"JourDateCreat", "DateHeureCreat"}, {"JourDateEnv", "DateHeureEnv"}, {"JourConcept", "Concepteur"},
        {"JourDeb", "Debit"},                {"JourDuree", "Duree"},          {"JourPage", "Page"},
        {"JourTent", "Tentative"},           {"JourResult", "Resultat"},      {"JourTitreEdit", "TitreFax"}};
    for (const auto& [label, field] : fields)
        detail(QString::fromLatin1(label))->setText(shown(r.value(QString::fromLatin1(field))));
    enableButtons();
}

void frmFax::showFailed()
{
    const int row = ListErreur->currentRow();
    const fax::FaxRow r = row >= 0 && row < failed_.size() ? failed_.at(row) : fax::FaxRow();
    // Same pairing for the labels of failedTab.
    const std::pair<const char*, const char*> fields[] = {
        {"ErrNumFax", "NumFax"},   {"ErrDateCreat", "DateHeureCreat"}, {"ErrDateEnv", "DateHeureEnv"},
        {"ErrConcept", "Concepteur"}, {"ErrNomFic", "FichierPCX"},    {"ErrTent", "Tentative"},
        {"ResultErreur", "Resultat"}};
    for (const auto& [label, field] : fields)
        detail(QString::fromLatin1(label))->setText(shown(r.value(QString::fromLatin1(field))));
    enableButtons();
}

// Recomputes the buttons of all the lists from their current rows, so any selection change may
// call it. Create and Archive are left alone because they need no selection; Archive thus remains
// usable to leave an archive that has no lines.
void frmFax::enableButtons()
{
    const bool waiting = ListFaxAtt->currentRow() >= 0;
    for (ctl::StdBout* b : FaxAttente)
        b->setEnabled(waiting);
    const bool entry = ListAnnu->currentRow() >= 0;
    BtAnnu[1]->setEnabled(entry);
    BtAnnu[2]->setEnabled(entry);
    BtEnvoi[1]->setEnabled(ListEnvoi->currentRow() >= 0);
    const bool failed = ListErreur->currentRow() >= 0;
    for (ctl::StdBout* b : BtErreur)
        b->setEnabled(failed);
}

// Record number of the selected line, or 0 when there is none. Callers treat 0 as "nothing
// selected", and a nonzero result also proves that the current row is valid in rows.
long frmFax::selectedId(const QList<fax::FaxRow>& rows, const QListWidget* list) const
{
    const int row = list->currentRow();
    return row >= 0 && row < rows.size() ? long(rows.at(row).value(QStringLiteral("IdFax")).toLongLong()) : 0;
}

// Code of the selected address-book entry, empty without a selection. This table is keyed by this
// text and not by IdFax.
QString frmFax::GetID() const
{
    const int row = ListAnnu->currentRow();
    return row >= 0 && row < book_.size() ? book_.at(row).value(QStringLiteral("Code")).toString() : QString();
}

// Stops at the last entry without wrapping; MovePrevious likewise stops at the first.
void frmFax::MoveNext()
{
    if (ListAnnu->currentRow() < ListAnnu->count() - 1)
        ListAnnu->setCurrentRow(ListAnnu->currentRow() + 1);
}

void frmFax::MovePrevious()
{
    if (ListAnnu->currentRow() > 0)
        ListAnnu->setCurrentRow(ListAnnu->currentRow() - 1);
}

// A change to one line reloads the whole list too, so this and MajListe do the same work; reselect
// tries to keep the place.
void frmFax::MajLigne() { fillAddressBook(); }
void frmFax::MajListe() { fillAddressBook(); }
void frmFax::InitJournal() { fillJournal(); }

void frmFax::SetModeArchive()
{
    // Set before fillJournal, which reads it. The mode lasts until a journal button is pressed or
    // a fax is sent.
    archive_ = true;
    Onglet->setCurrentIndex(kJournalTab);
    fillJournal();
}

// Sends the selected waiting or failed fax, then refreshes all three fax lists. sending_ stays up
// throughout, so a request to quit becomes a cancel question.
void frmFax::send(fax::FaxSource source)
{
    const bool fromWaiting = source == fax::FaxSource::Waiting;
    const long id = fromWaiting ? selectedId(waiting_, ListFaxAtt) : selectedId(failed_, ListErreur);
    if (id == 0) {
        AfficheMessage(QStringLiteral("i#Vous devez sélectionner un enregistrement@avant de l'envoyer !"), windowTitle());
        return;
    }
    // Returns to the current journal first, so that the refresh after the sending does not reload
    // the archive.
    if (archive_) {
        archive_ = false;
        fillJournal();
    }
    sending_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Undoes the sending state on every way out, exceptions included; otherwise the window could
    // no longer be closed normally and the wait cursor would remain. As it is destroyed at the end
    // of send, the refills below still run under the wait cursor.
    struct Restore {
        frmFax* w;
        ~Restore()
        {
            w->sending_ = false;
            faxState().currentId = 0;
            QApplication::restoreOverrideCursor();
        }
    } restore{this};
    fax::sendNow(*db(), source, id, Fax, faxState().attempts);
    fillWaiting();
    fillJournal();
    fillFailed();
}

// Opens the image of the selected fax, taken from the data directory; without a valid row it does
// nothing.
void frmFax::view(const QList<fax::FaxRow>& rows, const QListWidget* list)
{
    const int row = list->currentRow();
    if (row < 0 || row >= rows.size())
        return;
    auto* pic = new frmPic;
    // The viewer has no parent and no pointer to it is kept, so it must delete itself when closed.
    pic->setAttribute(Qt::WA_DeleteOnClose);
    pic->AffPicture(QDir(company::RepertoireDonnees()).filePath(rows.at(row).value(QStringLiteral("FichierPCX")).toString()));
}

bool frmFax::confirmDelete(const QString& what)
{
    // The answer 1 is the first caption, "Oui"; any other result keeps the record.
    return AfficheMessage(QStringLiteral("i#Etes-vous sûr de vouloir supprimer l'enregistrement ") + what, windowTitle(),
                          QStringLiteral("&Oui;+-&Non"))
        == 1;
}

void frmFax::FaxAttente_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == 0)
            return send(fax::FaxSource::Waiting);
        if (index == 1)
            return view(waiting_, ListFaxAtt);
        const long id = selectedId(waiting_, ListFaxAtt);
        if (id == 0) {
            AfficheMessage(QStringLiteral("i#Vous devez sélectionner un enregistrement@avant de le supprimer !"),
                           windowTitle());
            return;
        }
        // The nonzero id above guarantees a valid current row, so at() cannot go out of range.
        if (!confirmDelete(waiting_.at(ListFaxAtt->currentRow()).value(QStringLiteral("NumFax")).toString()))
            return;
        fax::deleteWaiting(*db(), id);
        fillWaiting();
    });
}

void frmFax::BtAnnu_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == 0 || index == 1) {
            if (index == 1 && ListAnnu->currentRow() < 0) {
                AfficheMessage(QStringLiteral("i#Vous devez sélectionner un enregistrement@avant de vouloir le modifier !"),
                               windowTitle());
                return;
            }
            // Button index becomes form mode by adding one: 0 gives 1 (create), 1 gives 2
            // (modify). With no function set, the click does nothing.
            if (addressBookForm)
                addressBookForm(*this, index + 1);
            return;
        }
        const int row = ListAnnu->currentRow();
        // The Delete key arrives here even when the button is disabled, so a missing selection has
        // to be handled; it ends quietly, without a message.
        if (row < 0 || !confirmDelete(book_.at(row).value(QStringLiteral("Nom")).toString()))
            return;
        fax::deleteAddressBookEntry(*db(), GetID());
        fillAddressBook();
    });
}

void frmFax::BtEnvoi_Click(int index)
{
    guard(" (BC)", [&] {
        // Either button first takes the journal back from an archive shown.
        if (archive_) {
            archive_ = false;
            fillJournal();
            // This press only restores the journal; a second one is needed to archive or purge.
            return;
        }
        if (index == 0) {
            if (archiveWindow)
                archiveWindow(*this);
            return;
        }
        QString kind;
        int days = 0;
        // An unset dialog counts as a refusal. Otherwise it fills kind and days before the purge
        // reads them.
        if (!purgeDialog || !purgeDialog(kind, days))
            return;
        purgeJournal(*db(), kind, days, QDate::currentDate());
        fillJournal();
    });
}

void frmFax::BtErreur_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == 0)
            return send(fax::FaxSource::Failed);
        if (index == 1)
            return view(failed_, ListErreur);
        const long id = selectedId(failed_, ListErreur);
        // Read before the branches because both the number change and the delete question use it;
        // a zero id leaves it empty and avoids indexing with row -1.
        const QString number =
            id ? failed_.at(ListErreur->currentRow()).value(QStringLiteral("NumFax")).toString() : QString();
        if (index == 2) {
            if (id == 0) {
                AfficheMessage(QStringLiteral("i#Vous devez sélectionner un enregistrement@avant de le modifier !"),
                               windowTitle());
                return;
            }
            QString changed = number;
            frmModifFax dialog;
            // The dialog edits the copy in place, and the record is renumbered only when it
            // returns true.
            if (dialog.RenvNumFax(changed)) {
                fax::renumberFailed(*db(), id, changed);
                fillFailed();
            }
            return;
        }
        if (id == 0) {
            AfficheMessage(QStringLiteral("i#Vous devez sélectionner un enregistrement@avant de le supprimer !"),
                           windowTitle());
            return;
        }
        if (!confirmDelete(number))
            return;
        fax::deleteFailed(*db(), id);
        fillFailed();
    });
}

void frmFax::Bouton_Click(int index)
{
    if (index == 0) {
        // During a sending, quitting only raises the shared cancel flag, and only after a yes. The
        // window stays open and must be closed again once the sending is over.
        if (sending_) {
            if (AfficheMessage(QStringLiteral("i#Vous avez demandé l'annulation de l'émission du fax.@Confirmez-vous "
                                              "cette action ?"),
                               QStringLiteral("Confirmation"), QStringLiteral("&Oui;+-&Non"))
                == 1)
                faxState().cancel = true;
            return;
        }
        close();
        return;
    }
    guard(" (DZ)", [&] {
        // All entries are checked before anything is saved. The first invalid one is reported and
        // ends the action, with the window still open and the settings unchanged.
        for (ctl::StdSais* field : Saisie)
            if (!field->validateEntry()) {
                AfficheErreurSaisie(field);
                return;
            }
        QStringList ticked;
        for (int i = 0; i < ListUt->count(); ++i)
            if (ListUt->item(i)->checkState() == Qt::Checked)
                ticked << ListUt->item(i)->text();
        fax::saveFaxSettings(fax::allowedOf(ticked), Saisie[0]->Text().trimmed(), Saisie[1]->Text(),
                             Saisie[2]->Text().trimmed());
        close();
    });
}

void frmFax::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        const int n = Onglet->count();
        // Going back one tab is written as n - 1 forward to keep the modulo positive: with five
        // tabs, Page Up on tab 0 gives (0 + 4) % 5 = 4, and Page Down on tab 4 gives 5 % 5 = 0.
        const int step = event->key() == Qt::Key_PageDown ? 1 : n - 1;
        Onglet->setCurrentIndex((Onglet->currentIndex() + step) % n);
        return;
    }
    if (Onglet->currentIndex() == kAddressTab) {
        if (event->key() == Qt::Key_Insert)
            return BtAnnu_Click(0);
        if (event->key() == Qt::Key_Delete)
            return BtAnnu_Click(2);
        // Enter modifies an entry only when the list has the focus; elsewhere, as on a button, it
        // goes on to the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == ListAnnu)
            return BtAnnu_Click(1);
    }
    forms::ToolWindow::keyPressEvent(event);
}

void frmFax::closeEvent(QCloseEvent* event)
{
    // A sending in course ends first, through the cancel question.
    if (sending_) {
        // The close is refused before asking. Bouton_Click sees sending_ and returns without
        // calling close(), so the two methods do not call each other endlessly.
        event->ignore();
        Bouton_Click(0);
        return;
    }
    forms::ToolWindow::closeEvent(event);
}
