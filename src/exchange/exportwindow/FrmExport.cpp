/*
 * Runs the window where an export is defined, saved and launched. The lines of ListTarget hold the
 * selection as text; colonnes() reads them back and completes them from champs_, the fields of the
 * table opened by ouvreTable. litEcran and afficheDefinition carry a definition from and to the
 * screen, while chargement_ mutes change tracking when the code itself fills fields, and modifie_
 * decides whether to offer a save. An export goes through controle, a trial count of the query,
 * then one of three writers, chosen by the type letter, which report through the shared progress
 * methods.
 */
#include "exchange/exportwindow/FrmExport.h"

#include "exchange/exportwindow/FrmTables.h"

#include "exchange/export/ChampsSource.h"
#include "exchange/export/ControlesExport.h"
#include "exchange/export/ExportBase.h"
#include "exchange/export/ExportClasseur.h"
#include "exchange/export/ExportTexte.h"
#include "exchange/export/JoinedQuery.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FieldRows.h"
#include "core/messages/AfficheEtat.h"
#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "lists/criteria/FrmFiltre.h"
#include "lists/criteria/SavedControls.h"
#include "lists/export/ChoisitModeleExport.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryFormat.h"
#include "platform/excel/Workbook.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitre = QStringLiteral("Export de données");
const QString kFormatFichier = QStringLiteral("A50 Fil=./\\:_@C@L");
const QString kFormatTable = QStringLiteral("A50 Fil=@C@L");

// The position of a caption is the index Bouton_Click receives, so the order here and the cases
// there must change together. The last two do the same thing, one beside the length and one beside
// the format.
const char* const kBoutons[] = {"&Quitter;ESC",    "&Valider;F3",          "&Supprimer;F10",
                                "E&xporter;",      "&Filtre",              "&Ajouter;Espace",
                                "&Supprimer ; Suppr.", "En&register;F3",  "En&register;F3"};

// The three layouts written as text lines, for which controle demands a length on every column.
bool estTexte(QChar t)
{
    return t == QLatin1Char('D') || t == QLatin1Char('F') || t == QLatin1Char('P');
}

DispositionExport disposition(QChar t)
{
    return t == QLatin1Char('D') ? DispositionExport::Delimitee
           : t == QLatin1Char('F') ? DispositionExport::Fiscale
                                   : DispositionExport::Pure;
}

QString oui(bool b) { return b ? QStringLiteral("O") : QStringLiteral("N"); }

} // namespace

FrmExport::FrmExport(QWidget* parent) : ToolWindow(QStringLiteral("FrmExport"), kTitre, parent)
{
    setErrorCaption(QStringLiteral("FrmExport"));
    build();
}

FrmExport::~FrmExport()
{
    lists::LibereCriteres(criteres_);
}

void FrmExport::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* const captions[] = {"Nom de l'export :", "Table à exporter:", "Type d'export:",
                                    "Nom du Fichier à générer:", "Enregistrement Entête:", "Séparateurs:",
                                    "Suppression des espaces:", "Nom de la Base ACCESS:", "Longueur :", "Format :"};
    // Captions follow the order of the field indexes. The first eight fields go into the main
    // grid; length and format are placed later, under the list of selected columns.
    for (int i = 0; i < 10; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Saisie[size_t(i)] = field;
        Texte[size_t(i)] = forms::fieldCaption(this, QString::fromUtf8(captions[i]), i, field);
    }
    Saisie[Nom]->setEntryFormat(QStringLiteral("A20 Car=M RCH"));
    Saisie[Table]->setEntryFormat(QStringLiteral("A40 Car=M RCH"));
    Saisie[Type]->setTypeChamp(entry::TypeChoice);
    // The letters marked here, A, D, F, P and E, are the ones that the rest of the class compares
    // the type with.
    Saisie[Type]->setFormat(QStringLiteral("&ACCESS;ASCII &Délimité;ASCII &Fiscal;ASCII &Pur;&EXCEL;#F"));
    Saisie[Fichier]->setEntryFormat(kFormatFichier);
    for (int i : {EnEntete, Suppression}) {
        Saisie[size_t(i)]->setTypeChamp(entry::TypeChoice);
        Saisie[size_t(i)]->setFormat(QStringLiteral("&Oui;&Non;#F"));
    }
    Saisie[Separateur]->setEntryFormat(QStringLiteral("A5"));
    Saisie[NomAccess]->setEntryFormat(QStringLiteral("A40"));
    Saisie[Longueur]->setEntryFormat(QStringLiteral("N3.0 AFF=0: Plg=0->999"));
    Saisie[Format]->setEntryFormat(QStringLiteral("A30"));
    for (int i = 0; i < 8; ++i)
        forms::addFieldRow(grid, i, Texte[size_t(i)], {Saisie[size_t(i)]});
    layout->addLayout(grid);

    for (int i = 0; i < 9; ++i)
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(kBoutons[i]), i, this, [this](int n) { Bouton_Click(n); });

    auto* listes = new QHBoxLayout;
    auto* disponible = new QGroupBox(QStringLiteral("Disponible"), this);
    auto* dl = new QVBoxLayout(disponible);
    ListSource = new QListWidget(disponible);
    ListSource->setObjectName(QStringLiteral("ListSource"));
    dl->addWidget(ListSource);
    listes->addWidget(disponible, 1);
    auto* milieu = new QVBoxLayout;
    milieu->addStretch();
    milieu->addWidget(Bouton[5]);
    milieu->addWidget(Bouton[6]);
    milieu->addStretch();
    listes->addLayout(milieu);
    auto* selection = new QGroupBox(QStringLiteral("Sélection"), this);
    auto* sl = new QVBoxLayout(selection);
    ListTarget = new QListWidget(selection);
    ListTarget->setObjectName(QStringLiteral("ListTarget"));
    sl->addWidget(ListTarget);
    auto* colonne = new QGridLayout;
    forms::addFieldRow(colonne, 0, Texte[Longueur], {Saisie[Longueur], Bouton[7]});
    forms::addFieldRow(colonne, 1, Texte[Format], {Saisie[Format], Bouton[8]});
    sl->addLayout(colonne);
    listes->addWidget(selection, 1);
    for (QListWidget* l : {ListSource, ListTarget}) {
        l->setMinimumSize(l->fontMetrics().averageCharWidth() * 36, l->fontMetrics().lineSpacing() * 12);
        // Lets eventFilter see Space and Delete before the lists handle them.
        l->installEventFilter(this);
    }
    layout->addLayout(listes, 1);

    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->hide();
    layout->addWidget(Progress);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    for (int i : {4, 3, 2, 1, 0})
        bar->addWidget(Bouton[size_t(i)]);
    layout->addLayout(bar);

    // The name is the export's key: typing it is choosing, not changing.
    for (int i = 1; i < 8; ++i)
        connect(Saisie[size_t(i)], &QLineEdit::textChanged, this, [this] { marque(); });
    connect(Saisie[Type], &QLineEdit::textChanged, this, [this] { adapteType(); });
    connect(Saisie[Nom], &ctl::StdSais::lostFocus, this, [this] { nomQuitte(); });
    connect(Saisie[Table], &ctl::StdSais::lostFocus, this, [this] { tableQuittee(); });
    // Leaving the length blank or at 0 while a column is selected calls enregistreColonne, which
    // refuses the value, explains why and brings the focus back. A valid length is not stored
    // here: that takes one of the two buttons or F3.
    connect(Saisie[Longueur], &ctl::StdSais::lostFocus, this, [this] {
        if (!chargement_ && ListTarget->currentItem() && Saisie[Longueur]->Text().toInt() == 0)
            guard(" (LF)", [&] { enregistreColonne(); });
    });
    for (int i : {Nom, Table})
        connect(Saisie[size_t(i)], &ctl::StdSais::searchRequested, this,
                [this, i] { searchFocused(Saisie[size_t(i)], false); });
    const std::pair<int, const char*> aides[] = {{Nom, "F4 : Liste des exports"},
                                                 {Table, "F4 : Liste des tables à exporter"},
                                                 {Type, "Barre espace : selection du type d'export"}};
    for (const auto& [i, aide] : aides)
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this,
                [texte = QString::fromUtf8(aide)] { AfficheEtat(texte); });
    connect(ListSource, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(5); });
    connect(ListTarget, &QListWidget::currentRowChanged, this, [this] { cibleChoisie(); });
    // Gives the screen a consistent look before any value is set: an empty type counts as
    // delimited.
    adapteType();
}

// Opening -------------------------------------------------------------------

FrmExport* FrmExport::Ouvre(QWidget* parent)
{
    auto* form = new FrmExport;
    return openedOver(parent, form, form->charge(), form->Saisie[Nom]);
}

bool FrmExport::charge()
{
    // Set to true by the last statement of the block, so that a failure at any step before it is
    // reported as not loaded.
    bool fait = false;
    handleErrors(QStringLiteral("FrmExport (FL)"), [&] {
        base_ = companyDatabase();
        if (!base_)
            throw runtime::RuntimeError(3420, QStringLiteral("Export"));
        assureTableExport(*base_);
        // The default values below are not the user's changes and must not set modifie_.
        const QScopedValueRollback<bool> chargement(chargement_, true);
        Saisie[Type]->SetText(QStringLiteral("D"));
        Saisie[EnEntete]->SetText(QStringLiteral("N"));
        Saisie[Suppression]->SetText(QStringLiteral("N"));
        adapteType();
        fait = true;
    });
    setLoaded(fait);
    return fait;
}

void FrmExport::release()
{
    AfficheEtat(QString());
    lists::LibereCriteres(criteres_);
}

// The screen ----------------------------------------------------------------

QChar FrmExport::type() const
{
    const QString t = Saisie[Type]->Text();
    // An empty choice reads as delimited, which also avoids taking the first character of an empty
    // text.
    return t.isEmpty() ? QLatin1Char('D') : t.at(0);
}

void FrmExport::adapteType()
{
    const QChar t = type();
    const bool acces = t == QLatin1Char('A');
    const bool delimite = t == QLatin1Char('D');
    const QScopedValueRollback<bool> chargement(chargement_, true);
    Texte[Fichier]->setText(acces ? QStringLiteral("Nom de la table:") : QStringLiteral("Nom du Fichier à générer:"));
    // The entry is read before its format changes and put back afterwards, so switching between a
    // file name and a table name keeps what was typed, under the rules of the new format.
    const QString fichier = Saisie[Fichier]->text();
    Saisie[Fichier]->setEntryFormat(acces ? kFormatTable : kFormatFichier);
    Saisie[Fichier]->SetText(fichier);
    for (int i : {EnEntete, Separateur, Suppression}) {
        Texte[size_t(i)]->setVisible(delimite);
        Saisie[size_t(i)]->setVisible(delimite);
    }
    Texte[NomAccess]->setVisible(acces);
    Saisie[NomAccess]->setVisible(acces);
    // Length and format have no part in an Access export, which copies the values as they are into
    // fields defined from the source.
    for (QWidget* w : {static_cast<QWidget*>(Texte[Longueur]), static_cast<QWidget*>(Saisie[Longueur]),
                       static_cast<QWidget*>(Texte[Format]), static_cast<QWidget*>(Saisie[Format]),
                       static_cast<QWidget*>(Bouton[7]), static_cast<QWidget*>(Bouton[8])})
        w->setVisible(!acces);
}

void FrmExport::marque()
{
    if (!chargement_)
        modifie_ = true;
}

QList<ExportFieldColumn> FrmExport::colonnes() const
{
    QList<ExportFieldColumn> selection;
    for (int i = 0; i < ListTarget->count(); ++i)
        selection << readSelection(ListTarget->item(i)->text());
    // A list line carries no field name or type. They are looked up in champs_, and controle
    // refuses a column whose name comes back empty.
    return colonnesCompletes(champs_, selection);
}

DefinitionExport FrmExport::litEcran() const
{
    DefinitionExport def;
    def.nom = Saisie[Nom]->Text().trimmed().toUpper();
    const QString table = Saisie[Table]->Text().trimmed();
    // When only the case differs, the spelling the database uses is kept rather than the one
    // typed.
    def.table = table.compare(table_, Qt::CaseInsensitive) == 0 ? table_ : table;
    def.type = type();
    def.fichier = Saisie[Fichier]->Text().trimmed();
    def.enEntete = Saisie[EnEntete]->Text() == QLatin1String("O");
    // Taken through text() and without trimming, unlike its neighbours; separateurReel does the
    // trimming when lines are built.
    def.separateur = Saisie[Separateur]->text();
    def.suppression = Saisie[Suppression]->Text() == QLatin1String("O");
    def.nomAccess = Saisie[NomAccess]->Text().trimmed();
    def.colonnes = colonnes();
    // A criteria form exists once a table has been opened. Until then the definition keeps its
    // default filter and sort.
    if (criteres_.FormeFiltre) {
        def.filtre = lists::SauveSelectionsCriteres(criteres_.FormeFiltre);
        def.tris = lists::SauveTagsCriteres(criteres_);
    }
    return def;
}

void FrmExport::afficheDefinition(const DefinitionExport& def)
{
    {
        // The rollback restores the previous value rather than false, so the nested guards of
        // ouvreTable and adapteType leave the flag raised until this block ends.
        const QScopedValueRollback<bool> chargement(chargement_, true);
        Saisie[Nom]->SetText(def.nom);
        Saisie[Table]->SetText(def.table);
        Saisie[Type]->SetText(QString(def.type));
        Saisie[Fichier]->SetText(def.fichier);
        Saisie[EnEntete]->SetText(oui(def.enEntete));
        Saisie[Separateur]->SetText(def.separateur);
        Saisie[Suppression]->SetText(oui(def.suppression));
        Saisie[NomAccess]->SetText(def.nomAccess);
        ListTarget->clear();
        // The table is opened before the rest because that loads champs_ and makes the new
        // criteria form that receives the saved filter and sort below. A blank definition, as
        // after a deletion, skips all of it.
        if (!def.table.isEmpty() && ouvreTable(def.table)) {
            for (const ExportFieldColumn& c : def.colonnes)
                ListTarget->addItem(texteSelection(c));
            // ouvreTable filled this list while the selection was still empty; it is filled again
            // so the columns just added no longer show as available.
            remplitSource();
            if (criteres_.FormeFiltre) {
                lists::RestaureSelectionsCriteres(criteres_.FormeFiltre, def.filtre);
                lists::RestaureTagsCriteres(def.tris, criteres_);
                criteres_.FormeFiltre->TesterBtnZuvliste();
                Bouton[4]->setImageType(criteres_.FormeFiltre->IsDataInFiltre() ? lists::kImageFiltre
                                                                               : lists::kImageSansFiltre);
            }
        }
        adapteType();
    }
    // The screen now matches the definition shown, whatever was pending before.
    modifie_ = false;
}

void FrmExport::nomQuitte()
{
    const QString nom = Saisie[Nom]->Text().trimmed().toUpper();
    // Compared with the name the field had when it took the focus, so passing through it without a
    // change reloads nothing.
    const QString avant = Saisie[Nom]->ValeurGotFocus().trimmed().toUpper();
    if (chargement_ || nom.isEmpty() || nom == avant)
        return;
    guard(" (FL)", [&] {
        DefinitionExport def;
        // A name with no stored export is simply a new name: the screen is left as it is, ready to
        // be saved under it.
        if (!chargeExport(*base_, nom, def))
            return;
        if (modifie_
            && AfficheMessage(QStringLiteral("?#La fiche a été modifiée, Voulez-vous la sauvegarder maintenant ?"),
                              kTitre, QStringLiteral("+&Oui;-&Non"))
                   == 1) {
            // Saved under the name it had: the export being loaded is not
            // written over. Without one, the screen stays to be saved.
            if (avant.isEmpty())
                return;
            // The name field already shows the new name, so litEcran returns that one; it is
            // replaced by the former name before saving. def was read earlier and is displayed
            // afterwards.
            DefinitionExport courante = litEcran();
            courante.nom = avant;
            saveExport(*base_, courante);
        }
        afficheDefinition(def);
    });
}

void FrmExport::tableQuittee()
{
    if (chargement_)
        return;
    const QString table = Saisie[Table]->Text().trimmed();
    if (table.isEmpty()) {
        // Blank is tolerated as long as no table has been opened, and when the user is heading for
        // the name field, perhaps to load another export.
        if (!table_.isEmpty() && focusWidget() != Saisie[Nom])
            message(QStringLiteral("!#Vous devez saisir le nom de la table à exporter."));
        return;
    }
    if (table.compare(table_, Qt::CaseInsensitive) == 0)
        return;
    guard(" (FL)", [&] {
        // The selected columns belong to the former table. They go before the new name is even
        // checked, and a wrong name then holds the focus in the field.
        ListTarget->clear();
        if (!ouvreTable(table)) {
            Saisie[Table]->GardeFocus();
            Saisie[Table]->setFocus();
        }
    });
}

bool FrmExport::ouvreTable(const QString& table)
{
    if (!base_->TableDefs().Contains(table)) {
        message(QStringLiteral("!#Le nom de la table n'est pas valide."));
        return false;
    }
    // Takes the name as the database spells it, for the queries and for later comparisons with
    // what is typed.
    const QString nom = base_->TableDefs()[table].Name();
    champs_ = champsSource(*base_, nom);
    table_ = nom;
    {
        const QScopedValueRollback<bool> chargement(chargement_, true);
        Saisie[Table]->SetText(nom);
    }
    // A criteria form per table, its sort shown.
    lists::LibereCriteres(criteres_);
    auto* filtre = new lists::FrmFiltre();
    filtre->setUneSeuleTableClass(true);
    filtre->setClassementInvisible(false);
    filtre->setTableEdition(nom);
    filtre->setFormParent(this);
    filtre->load();
    // criteres_ ties together the form, its button and the table. From here it holds the criteria
    // form, which LibereCriteres releases when another table is opened or the window goes.
    criteres_.FormeParent = this;
    criteres_.FormeFiltre = filtre;
    criteres_.BoutonFiltre = Bouton[4];
    criteres_.UneSeuleTableClass = true;
    criteres_.TableEdition = nom;
    Bouton[4]->setImageType(lists::kImageSansFiltre);
    remplitSource();
    return true;
}

void FrmExport::remplitSource()
{
    QStringList pris;
    // Fields are matched by caption, the one thing in a list line that identifies them.
    for (int i = 0; i < ListTarget->count(); ++i)
        pris << readSelection(ListTarget->item(i)->text()).libelle;
    ListSource->clear();
    for (const ExportFieldColumn& c : champs_)
        if (!pris.contains(c.libelle))
            ListSource->addItem(c.libelle);
    if (ListSource->count() > 0)
        ListSource->setCurrentRow(0);
}

void FrmExport::ajoute()
{
    const QListWidgetItem* item = ListSource->currentItem();
    if (!item)
        return;
    const QString nom = RetourneNom(champs_, item->text());
    if (nom.isEmpty()) {
        message(QStringLiteral("!#Le Champ ") + item->text() + QStringLiteral(" n'existe pas dans cette table"));
        return;
    }
    for (const ExportFieldColumn& c : champs_)
        if (c.nom == nom) {
            // The new line takes the length and format that champs_ holds for the field; the user
            // can adjust them afterwards.
            ListTarget->addItem(texteSelection(c));
            break;
        }
    const int rang = ListSource->currentRow();
    delete ListSource->takeItem(rang);
    // Keeps the selection at the same place for repeated adding. Taking row 2 of three leaves two
    // items, so min(2, 1) selects row 1; taking the last remaining item gives -1, which means no
    // current row.
    ListSource->setCurrentRow(qMin(rang, ListSource->count() - 1));
    // Selecting the added line makes cibleChoisie show its length and format, ready for editing.
    ListTarget->setCurrentRow(ListTarget->count() - 1);
    marque();
}

void FrmExport::retire()
{
    const int rang = ListTarget->currentRow();
    if (rang < 0)
        return;
    delete ListTarget->takeItem(rang);
    // The list is rebuilt from champs_ instead of appending the caption, so the field returns to
    // its place in the table's order.
    remplitSource();
    ListTarget->setCurrentRow(qMin(rang, ListTarget->count() - 1));
    marque();
}

void FrmExport::cibleChoisie()
{
    const QScopedValueRollback<bool> chargement(chargement_, true);
    const QListWidgetItem* item = ListTarget->currentItem();
    const ExportFieldColumn c = item ? readSelection(item->text()) : ExportFieldColumn();
    // Moving to another line overwrites both entries, so a length or format typed but not recorded
    // is lost. With no current line they are blanked.
    Saisie[Longueur]->SetText(item ? QString::number(c.longueur) : QString());
    Saisie[Format]->SetText(c.format);
}

bool FrmExport::enregistreColonne()
{
    QListWidgetItem* item = ListTarget->currentItem();
    if (!item)
        return false;
    const int longueur = Saisie[Longueur]->Text().toInt();
    // A blank or unreadable entry converts to 0 and is refused here as well.
    if (longueur <= 0) {
        message(QStringLiteral("!#Vous devez saisir une longueur non nulle."));
        Saisie[Longueur]->GardeFocus();
        Saisie[Longueur]->setFocus();
        return false;
    }
    // The line is read, changed and written back, which preserves its caption; the list text is
    // the only place where the new length and format are kept.
    ExportFieldColumn c = readSelection(item->text());
    c.longueur = longueur;
    c.format = Saisie[Format]->Text().trimmed();
    item->setText(texteSelection(c));
    marque();
    return true;
}

// Keys and lists --------------------------------------------------------------

void FrmExport::searchFocused(QWidget* focus, bool shift)
{
    if (shift)
        return;
    guard(" (RCH)", [&] {
        if (focus == Saisie[Nom]) {
            // The list chosen from answers through FromZUVListe, which checks for this same word.
            lists::ChoisitModeleExport(this, QStringLiteral("EXPORT"), true);
        } else if (focus == Saisie[Table]) {
            // The choice may arrive after this window has been destroyed; the guarded pointer then
            // reads as null and the answer is dropped.
            QPointer<FrmExport> moi(this);
            FrmTables::Recherche(*base_, this, Saisie[Table]->Text(), [moi](const QString& t) {
                if (moi)
                    moi->FromTables(t);
            });
        }
    });
}

void FrmExport::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // Answers meant for another kind of list, or coming from a button other than the first, are
    // ignored.
    if (!FListe || indexBouton != 0 || TypeListe.compare(QLatin1String("EXPORT"), Qt::CaseInsensitive) != 0)
        return;
    guard(" (DZ)", [&] {
        if (!FListe->EnregValide())
            return;
        const QString nom = FListe->GetID().toString();
        DefinitionExport def;
        if (chargeExport(*base_, nom, def))
            afficheDefinition(def);
    });
}

void FrmExport::FromTables(const QString& table)
{
    Saisie[Table]->SetText(table);
    Saisie[Table]->setFocus();
    // Calls the handler directly, so a table picked from the list is checked and opened at once,
    // just as if it had been typed and the field left.
    tableQuittee();
}

void FrmExport::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3) {
        e->accept();
        QWidget* f = focusWidget();
        // F3 has two meanings: inside the length or format it records the column, anywhere else it
        // saves the whole export.
        Bouton_Click(f == Saisie[Longueur] || f == Saisie[Format] ? 7 : 1);
        return;
    }
    ToolWindow::keyPressEvent(e);
}

bool FrmExport::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (watched == ListSource && key == Qt::Key_Space) {
            Bouton_Click(5);
            // The key is consumed, so the list does not also act on it.
            return true;
        }
        if (watched == ListTarget && key == Qt::Key_Delete) {
            Bouton_Click(6);
            return true;
        }
    }
    return ToolWindow::eventFilter(watched, e);
}

// Buttons ---------------------------------------------------------------------

void FrmExport::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        switch (Index) {
        case 0:
            if (quitte()) {
                // The question about unsaved changes has just been answered. Clearing the flag
                // stops closeEvent from asking it a second time.
                modifie_ = false;
                close();
            }
            break;
        case 1:
            enregistre();
            break;
        case 2:
            supprime();
            break;
        case 3:
            exporte();
            break;
        case 4:
            filtre();
            break;
        case 5:
            ajoute();
            break;
        case 6:
            retire();
            break;
        case 7:
        case 8:
            enregistreColonne();
            break;
        default:
            break;
        }
    });
}

bool FrmExport::enregistre()
{
    const DefinitionExport def = litEcran();
    // The name is the key of the stored export, so saving without one is refused. The false
    // returned travels through quitte and keeps the window open.
    if (def.nom.isEmpty()) {
        message(QStringLiteral("!#Vous devez saisir le nom de @") + QStringLiteral("l'export avant de l'enregistrer."));
        Saisie[Nom]->setFocus();
        return false;
    }
    saveExport(*base_, def);
    modifie_ = false;
    return true;
}

void FrmExport::supprime()
{
    const QString nom = Saisie[Nom]->Text().trimmed().toUpper();
    if (nom.isEmpty())
        return;
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de la fiche d'export ") + nom
                           + QStringLiteral("?"),
                       kTitre, QStringLiteral("+-&Oui;&Non"))
        != 1)
        return;
    supprimeExport(*base_, nom);
    // Showing a blank definition empties the fields and the selection and clears modifie_.
    afficheDefinition(DefinitionExport());
    Saisie[Nom]->setFocus();
}

bool FrmExport::quitte()
{
    if (!modifie_)
        return true;
    // True means the window may close. Any answer other than the first button gives up the
    // changes; the first one closes only if the save succeeds.
    if (AfficheMessage(QStringLiteral("!#La fiche a été modifiée , Voulez-vous la sauvegarder maintenant ?"), kTitre,
                       QStringLiteral("+&Oui;-&Non"))
        != 1)
        return true;
    return enregistre();
}

void FrmExport::closeEvent(QCloseEvent* e)
{
    if (modifie_ && !closing()) {
        bool ferme = true;
        guard(" (QU)", [&] { ferme = quitte(); });
        if (!ferme) {
            // Ignoring the event keeps the window open, for instance when a save was asked for
            // without a name.
            e->ignore();
            return;
        }
    }
    ToolWindow::closeEvent(e);
}

void FrmExport::filtre()
{
    if (!criteres_.FormeFiltre) {
        message(QStringLiteral("!#Vous devez sélectionner le nom de la table à exporter."));
        Saisie[Table]->setFocus();
        return;
    }
    // The criteria are compared as saved text before and after the dialog, so opening and closing
    // it without a change does not mark the export as modified. The form is tested again because
    // the dialog could have released it.
    const QString avant = lists::SauveSelectionsCriteres(criteres_.FormeFiltre) + lists::SauveTagsCriteres(criteres_);
    lists::OuvreFiltreEdition(criteres_);
    if (criteres_.FormeFiltre
        && avant != lists::SauveSelectionsCriteres(criteres_.FormeFiltre) + lists::SauveTagsCriteres(criteres_))
        marque();
}

void FrmExport::message(const QString& texte, const QString& titre) const
{
    AfficheMessage(texte, titre.isEmpty() ? kTitre : titre);
}

// The run ---------------------------------------------------------------------

void FrmExport::SetProgress(qint64 total)
{
    total_ = total;
    // No percentage equals -1, so the DoProgress(0) below is not taken for a repeat and the bar is
    // painted at once.
    pourcent_ = -1;
    Progress->setValue(0);
    Progress->show();
    DoProgress(0);
}

void FrmExport::DoProgress(qint64 n)
{
    // Row 250 of 1000 gives 25. The clamp covers a table that grew after the count, and a total of
    // 0 stays at 0 instead of dividing by it.
    const int p = total_ > 0 ? int(std::clamp<qint64>(n * 100 / total_, 0, 100)) : 0;
    // The writers call this for each row; repainting only when the percentage moves keeps a long
    // export from spending its time on the display.
    if (p == pourcent_)
        return;
    pourcent_ = p;
    Progress->setValue(p);
    // Lets the window repaint while holding back keys and clicks, so no button can start another
    // action in the middle of the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmExport::FinProgress()
{
    Progress->hide();
    Progress->setValue(0);
    total_ = 0;
}

// Stops at the first problem, after telling the user, and returns false. It also completes def:
// the extensions added to the database or workbook name are used by the writers, so the caller
// must pass on this same object. A missing folder or database is created here once the user
// agrees.
bool FrmExport::controle(DefinitionExport& def)
{
    if (def.table.isEmpty()) {
        message(QStringLiteral("!#Vous devez sélectionner le nom de la table à exporter."));
        return false;
    }
    if (!base_->TableDefs().Contains(def.table)) {
        message(QStringLiteral("!#Le nom de la table n'est pas valide."));
        return false;
    }
    const bool acces = def.type == QLatin1Char('A');
    // Returns the message to show, or an empty text when the name is acceptable. For Access the
    // same field holds a table name, hence the flag.
    const QString nomCible = checkTargetName(def.fichier, acces);
    if (!nomCible.isEmpty()) {
        message(nomCible);
        return false;
    }
    if (!acces) {
        const QString dossier = missingFolder(def.fichier);
        if (!dossier.isEmpty()) {
            if (AfficheMessage(QStringLiteral("?#Le repertoire saisi n'existe pas.")
                                   + QStringLiteral("@Voulez-vous le créer ?"),
                               kTitre, QStringLiteral("+&Oui;-&Non"))
                != 1)
                return false;
            if (!CreeRepertoire(dossier)) {
                message(QStringLiteral("!#Le nom du fichier ") + def.fichier + QStringLiteral(" n'est pas valide."));
                return false;
            }
        }
    }
    if (def.colonnes.isEmpty()) {
        message(QStringLiteral("!#Veuillez sélectionner les zones à exporter."));
        return false;
    }
    for (const ExportFieldColumn& c : def.colonnes) {
        if (c.nom.isEmpty()) {
            message(QStringLiteral("!#Le Champ ") + c.libelle + QStringLiteral(" n'existe pas dans cette table"));
            return false;
        }
        // A text column of length 0 would be cut to nothing, whatever its value.
        if (estTexte(def.type) && c.longueur <= 0) {
            message(QStringLiteral("!#Vous devez saisir une longueur correcte@pour chaque zone sélectionnée à "
                                   "exporter."));
            return false;
        }
    }
    if (acces) {
        if (def.nomAccess.isEmpty()) {
            message(QStringLiteral("!#Vous devez saisir le nom de la base réceptrice."));
            return false;
        }
        // The extension is added before the existence test, so the file tested, created and later
        // opened is the same one.
        def.nomAccess = withExtension(def.nomAccess, QStringLiteral(".MDB"));
        const QString chemin = files::nativePath(def.nomAccess);
        if (!QFileInfo::exists(chemin)) {
            if (AfficheMessage(QStringLiteral("?#La base ") + def.nomAccess
                                   + QStringLiteral(" n'existe pas.@Voulez-vous la créer ? "),
                               kTitre, QStringLiteral("&Oui;-&Non"))
                != 1)
                return false;
            try {
                // Only the file is made here, and closed at once; exportToDatabase opens it again
                // and offers to create the table.
                dao::CreateDatabase(chemin)->Close();
            } catch (const runtime::RuntimeError&) {
                message(QStringLiteral("!#Le nom de la base ") + def.nomAccess + QStringLiteral(" n'est pas correct."));
                return false;
            }
        }
        return true;
    }
    if (def.type == QLatin1Char('E'))
        def.fichier = withExtension(def.fichier, QStringLiteral(".XLSX"));
    const QFileInfo existant(files::nativePath(def.fichier));
    // An empty file is replaced without a question, as there is no content to lose.
    if (existant.exists() && existant.size() > 0
        && AfficheMessage(QStringLiteral("?#") + def.fichier
                              + QStringLiteral(" existe déjà.@Confirmez-vous la procédure d'exportation ?"),
                          kTitre, QStringLiteral("+&Oui;-&Non"))
               != 1)
        return false;
    return true;
}

void FrmExport::exporte()
{
    DefinitionExport def = litEcran();
    if (!controle(def))
        return;
    if (AfficheMessage(QStringLiteral("?#Souhaitez-vous lancer la procédure d'exportation ?"), kTitre,
                       QStringLiteral("+&Oui;-&Non"))
        != 1)
        return;
    // The SQL comes from the live criteria form; the filter and sort kept in def are the saved
    // form of the selections, not SQL.
    const QString filtre = criteres_.FormeFiltre ? criteres_.FormeFiltre->SqlWhere() : QString();
    const QString tri = criteres_.FormeFiltre ? criteres_.FormeFiltre->SqlOrder() : QString();
    const QString sql = joinedQuery(*base_, def.table, def.colonnes, filtre, tri);
    qint64 total = 0;
    try {
        // Counting the rows also tries the filter and sort.
        QString compte = sql;
        // Takes off the closing semicolon of the query, which cannot stand inside the parentheses
        // of the count.
        compte.chop(1);
        auto rs = base_->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM (") + compte + QLatin1Char(')'),
                                       dao::dbOpenSnapshot);
        total = rs->Fields(0).Value().toLongLong();
    } catch (const runtime::RuntimeError&) {
        message(QStringLiteral("!#Vérifiez la cohérence des filtres ou des tris définis."));
        return;
    }
    const windowhooks::BusyPointer sablier;
    SetProgress(total);
    // A writer returns -1 when it has already told the user why it stopped; the closing message is
    // then skipped.
    qint64 n = -1;
    qint64 refuses = 0;
    try {
        if (def.type == QLatin1Char('A'))
            n = exportToDatabase(def, sql, refuses);
        else if (def.type == QLatin1Char('E'))
            n = exportToWorkbook(def, sql);
        else
            n = exportToText(def, sql);
    } catch (const runtime::RuntimeError& e) {
        // The bar goes away before the message, which waits for the user.
        FinProgress();
        errors::journalError(kTitre, e);
        message(QStringLiteral("!#") + e.description() + QStringLiteral("@L'export n'a pu être effectué.")
                    + errors::developerWords(e),
                kTitre + QStringLiteral(" Interrompu"));
        return;
    }
    FinProgress();
    if (n < 0)
        return;
    message(databaseExportEndMessage(n, refuses), kTitre + QStringLiteral(" Terminé"));
}

qint64 FrmExport::exportToText(const DefinitionExport& def, const QString& sql)
{
    QFile out(files::nativePath(def.fichier));
    // Opening truncates, so the former content is gone from this point even if the export fails
    // later.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        message(QStringLiteral("!#Le contenu ") + QStringLiteral("du fichier") + QStringLiteral(" ne peut être modifié."));
        return -1;
    }
    OptionsTexte options;
    options.disposition = disposition(def.type);
    options.separateur = def.separateur;
    options.suppression = def.suppression;
    // The leading :: selects the free function; without it the name would be taken for this
    // method. The file is closed when out leaves scope.
    return ::exportToText(*base_, sql, options, def.enEntete, def.colonnes, out, [this](qint64 n) { DoProgress(n); });
}

qint64 FrmExport::exportToWorkbook(const DefinitionExport& def, const QString& sql)
{
    excel::Application excel;
    excel::Workbook& classeur = excel.AddWorkbook();
    // The workbook is filled before the existing file is touched, so an error while reading the
    // rows leaves that file as it was.
    const qint64 n = ::exportToWorkbook(*base_, sql, def.colonnes, classeur, [this](qint64 i) { DoProgress(i); });
    const QString chemin = files::nativePath(def.fichier);
    try {
        if (QFileInfo::exists(chemin))
            QFile::remove(chemin);
        classeur.SaveAs(chemin);
    } catch (const runtime::RuntimeError&) {
        // Quit is called on this path and on the normal one, each time once the save has been
        // tried.
        excel.Quit();
        message(QStringLiteral("!#Le fichier ") + def.fichier + QStringLiteral(" n'a pas été généré.")
                    + QStringLiteral("@L'export n'a pu être effectué."),
                kTitre + QStringLiteral(" Interrompu"));
        return -1;
    }
    excel.Quit();
    return n;
}

qint64 FrmExport::exportToDatabase(const DefinitionExport& def, const QString& sql, qint64& refuses)
{
    std::unique_ptr<dao::Database> cible;
    try {
        cible = dao::OpenDatabase(files::nativePath(def.nomAccess));
    } catch (const runtime::RuntimeError&) {
        message(QStringLiteral("!#La base ") + def.nomAccess + QStringLiteral(" ne peut pas être ouverte."));
        return -1;
    }
    // For an Access export the file entry holds the name of the target table.
    if (!cible->TableDefs().Contains(def.fichier)) {
        if (AfficheMessage(QStringLiteral("?#La table ") + def.fichier
                               + QStringLiteral(" n'existe pas voulez vous la créer ? "),
                           QStringLiteral("Attention"), QStringLiteral("+&Oui;-&Non"))
            != 1)
            return -1;
        try {
            // The new table gets the chosen columns in their order, so it needs no check before
            // the copy by position; an existing table goes through checkTargetTable instead.
            createTargetTable(*base_, def.table, *cible, def.fichier, def.colonnes);
        } catch (const runtime::RuntimeError& e) {
            message(e.number() == 3125 ? QStringLiteral("!#Le nom de la table est incorrect.")
                                       : QStringLiteral("!#La structure de la nouvelle table est incorrecte.")
                                             + QStringLiteral("@Vérifiez que chaque zone apparaît une seule fois dans")
                                             + QStringLiteral("@la liste de sélection avec une longueur non nulle."));
            return -1;
        }
    } else {
        const QString refus = checkTargetTable(*cible, def.fichier, def.colonnes);
        if (!refus.isEmpty()) {
            message(refus);
            return -1;
        }
    }
    const CompteExportBase compte =
        ::exportToDatabase(*base_, sql, *cible, def.fichier, [this](qint64 n) { DoProgress(n); });
    cible->Close();
    // Refused rows are not an error: their number goes back to exporte for the closing message,
    // beside the number written.
    refuses = compte.ignores;
    return compte.ecrits;
}
