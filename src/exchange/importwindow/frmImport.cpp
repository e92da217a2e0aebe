/*
 * Runs the import window of one model: a list of definitions, the record that edits one of them,
 * and the sample shown before a real run. The form outlives each record, which ouvreFiche opens
 * and decharge puts away, giving the list back. Edits live in the widgets until litEcran copies
 * them into def_ and cat_, which saving, checking and the engine then use. An import goes through
 * controle, a sample, a confirmation and a second engine that does the writing. chargement_
 * silences change handling while code fills the widgets, ouverte_ tells that a record is up, and
 * echantillon_ switches the buttons to their sample meaning.
 */
#include "exchange/importwindow/frmImport.h"

#include "exchange/importwindow/frmCorrespImport.h"
#include "exchange/importwindow/frmListesImport.h"

#include "exchange/import/ControleDefinition.h"
#include "exchange/import/ImportEngine.h"
#include "exchange/import/SourcesTables.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FieldRows.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheEtat.h"
#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/OpenFileRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/WindowHooks.h"
#include "core/records/FicheListe.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Transaction.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kListe = QStringLiteral("IMPORT");
const QString kTitreMessages = QStringLiteral("Import");
constexpr int kTravailImport = 98;
constexpr int kTravailSuppression = 99;

// Indexed by the number Bouton_Click receives. The sample changes the first two captions, and
// retourDefinition restores them from here.
const char* const kBoutons[] = {"&Quitter;Ech", "&Valider;F2", "&Corresp.;F5", "&Import;F7"};

bool estTable(TypeFichier t)
{
    return t == TypeFichier::DBase || t == TypeFichier::Access;
}

// Whole numbers above 0 of at most `chiffres` digits.
bool entierPositif(const QString& texte, int chiffres)
{
    static const QRegularExpression chiffresSeuls(QStringLiteral("^[0-9]+$"));
    // The size is tested first, which keeps toInt well within range. With 3 digits allowed, "007"
    // passes as 7, "000" fails for being 0 and "0012" fails on its length.
    return texte.size() <= chiffres && chiffresSeuls.match(texte).hasMatch() && texte.toInt() > 0;
}

} // namespace

frmImport::frmImport(QWidget* parent) : ToolWindow(QStringLiteral("frmImport"), QStringLiteral("Imports"), parent)
{
    // The list keeps the form between definitions.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setErrorCaption(kTitreMessages);
    build();
}

// Both flags keep a decharge reached during destruction from queuing another deletion.
frmImport::~frmImport()
{
    fermeture_ = true;
    ownedByList_ = false;
}

// Runs a handler's body under the common error handling; when that reports failure the record is
// put away. A caller that goes on after garde must therefore test ouverte_ again, as closeEvent
// does.
template <class Body>
void frmImport::garde(const char* tag, Body&& body)
{
    if (!handleErrors([tag] { return kTitreMessages + QLatin1String(tag); }, std::forward<Body>(body)))
        decharge();
}

void frmImport::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* const captions[] = {"Libellé:", "Fichier à importer:", "Traitement :", "Long. enrg / Séparateur :",
                                    "Table Access :", "Décalage:"};
    const char* const formats[] = {"A50 Car=m", "A80 RCH", "", "A5", "A80 Car=M RCH", "N1.0 AFF=0: Plg=0->9"};
    for (int i = 0; i < 6; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        // The treatment is a choice among three letters, so its entry in the formats table stays
        // empty.
        if (i == Traitement) {
            field->setTypeChamp(entry::TypeChoice);
            field->setFormat(
                QStringLiteral("&Modifications Fiches Existantes;&Uniquement ajout;&Ajout et Modifications;#F"));
        } else {
            field->setEntryFormat(QString::fromLatin1(formats[i]));
        }
        Saisie[size_t(i)] = field;
        forms::addFieldRow(grid, i, forms::fieldCaption(this, QString::fromUtf8(captions[i]), i, field), {field});
        // These signals also fire when code sets the text; marque sorts them out with chargement_
        // and ouverte_.
        connect(field, &QLineEdit::textChanged, this, [this] { marque(); });
    }
    Coche = new QCheckBox(QStringLiteral("Conversion Jeux de caractères:"), this);
    Coche->setObjectName(QStringLiteral("Coche"));
    Coche->setLayoutDirection(Qt::RightToLeft);
    grid->addWidget(Coche, 6, 1, Qt::AlignLeft);
    connect(Coche, &QCheckBox::toggled, this, [this] { marque(); });
    layout->addLayout(grid);

    Definition = new QTableWidget(this);
    Definition->setObjectName(QStringLiteral("Definition"));
    Definition->setColumnCount(7);
    Definition->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                | QAbstractItemView::EditKeyPressed);
    Definition->setSelectionMode(QAbstractItemView::SingleSelection);
    Definition->verticalHeader()->hide();
    // Each column as wide as its title and its values ("Télécopie" and
    // "Téléphone" were both cut to "Télé..."): the formulas take what is left.
    Definition->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the general mode, which applies to all sections and would undo the stretch of
    // this one.
    Definition->horizontalHeader()->setSectionResizeMode(ColFormule, QHeaderView::Stretch);
    Definition->setMinimumSize(Definition->fontMetrics().averageCharWidth() * 110,
                               Definition->fontMetrics().lineSpacing() * 14);
    Definition->installEventFilter(this);
    layout->addWidget(Definition, 1);
    connect(Definition, &QTableWidget::cellChanged, this, [this](int l, int c) { celluleChangee(l, c); });

    Grille = new QTableWidget(this);
    Grille->setObjectName(QStringLiteral("Grille"));
    Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grille->horizontalHeader()->hide();
    Grille->hide();
    layout->addWidget(Grille, 1);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    // Laid out from Import to Quitter, left to right, while each button keeps its own index.
    for (int i : {3, 2, 1, 0}) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(kBoutons[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);

    // Leaving either field opens the source again, since the field names the grid accepts depend
    // on both the file and the table.
    connect(Saisie[Fichier], &ctl::StdSais::lostFocus, this, [this] { fichierQuitte(); });
    connect(Saisie[TableAccess], &ctl::StdSais::lostFocus, this, [this] { tableQuittee(); });
    for (int i : {Fichier, TableAccess})
        connect(Saisie[size_t(i)], &ctl::StdSais::searchRequested, this,
                [this, i] { searchFocused(Saisie[size_t(i)], false); });
}

// The list ---------------------------------------------------------------

void frmImport::ActiveForm(QWidget* parent, int modele)
{
    // No form exists yet to be put away, so the error handling is called directly and not through
    // garde.
    handleErrors(QStringLiteral("Import (AF)"), [&] {
        const auto base = companyDatabase();
        if (!base)
            throw runtime::RuntimeError(3420, QStringLiteral("ImportModele"));
        CatalogueImport catalogue = chargeCatalogue(*base, modele);
        if (catalogue.modele.code == 0) {
            AfficheMessage(QStringLiteral("i#Type d'import non paramétré."), kTitreMessages);
            return;
        }
        auto* form = new frmImport;
        form->base_ = base;
        form->modele_ = modele;
        // Kept as the blank catalogue of the model: ouvreFiche starts each record from a copy of
        // it, so no line values carry over from the previous one.
        form->vide_ = std::move(catalogue);
        const QString titre = QStringLiteral("Import ") + form->vide_.modele.nom;
        form->setWindowTitle(titre);
        // Loaded while its list is up: the menu waits on it.
        forms::noteLoaded(form);
        form->ownedByList_ = true;
        lists::ListOptions options;
        options.condition = QStringLiteral("Modele = %1").arg(modele);
        options.titre = titre;
        options.nomFeuille = QStringLiteral("frmImport");
        lists::OuvreListe(parent, kListe, form, QString(), options);
        // Without followed_ no list has taken the form over, and as closing does not delete it, it
        // has to be freed here.
        if (!form->followed_)
            delete form;
    });
}

void frmImport::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!followsOwnList(this, FListe, TypeListe, kListe))
        return;
    // The list's buttons: 1 creates, 2 modifies, 3 deletes, 4 copies.
    switch (indexBouton) {
    case 1:
    case 2:
    case 4:
        ouvreFiche(FListe, indexBouton);
        break;
    case 3:
        garde(" (SUP)", [&] { supprime(FListe); });
        break;
    default:
        break;
    }
}

void frmImport::ouvreFiche(lists::frmZUVListe* liste, int indexBouton)
{
    const QString code = indexBouton == 1 ? QString() : currentCode(liste);
    if (indexBouton != 1 && code.isEmpty())
        return;
    // Everything is reset before loading because the same form serves one record after another.
    // Only a creation goes on without a stored definition; otherwise a failed load leaves the list
    // as it is.
    garde(" (DZ)", [&] {
        def_ = DefinitionImport();
        def_.modele = modele_;
        cat_ = vide_;
        copieDe_ = 0;
        if (indexBouton != 1 && !chargeDefinition(*base_, code.toInt(), def_, cat_))
            return;
        // With code 0 the copy is treated as not yet saved, while copieDe_ remembers whose
        // translations enregistre has to bring along.
        if (indexBouton == 4) {
            copieDe_ = def_.code;
            def_.code = 0;
        }
        const char* suffixe = indexBouton == 1 ? " [Créer]" : indexBouton == 2 ? " [Modifier]" : " [Copier]";
        setWindowTitle(QStringLiteral("Import ") + vide_.modele.nom + QString::fromUtf8(suffixe));
        retourDefinition();
        afficheDefinition();
        // A copy counts as modified from the start, so leaving it untouched still asks whether to
        // save it.
        modifie_ = indexBouton == 4;
        ListeChamps.clear();
        ListeTables.clear();
        // Opened silently, so a missing or unreadable file does not keep the definition from being
        // edited. It comes before ouverte_ is set, so a record length guessed here does not count
        // as a change by the user.
        if (!def_.chemin.isEmpty())
            ouvreSourceEcran(false);
        ouverte_ = true;
        CentreFeuille(this);
        BasculeFiche(this, liste, false);
        // If the window cannot be opened, decharge undoes the switch from list to record made just
        // above.
        if (!OuvreFeuille(liste, this, Saisie[Libelle]))
            decharge();
    });
}

void frmImport::supprime(lists::frmZUVListe* liste)
{
    // Deleting stands apart from the imports: this station's own import
    // work gives way while the deletion's work is taken and let go.
    TravailExclusifEnCours(kTravailImport);
    const bool suppression = AjouteTravail(kTravailSuppression);
    if (suppression)
        TravailExclusifEnCours(kTravailSuppression);
    // The import work is asked for first, so it is taken back even when the deletion's work was
    // refused; only then does the refusal stop the deletion.
    if (!AjouteTravail(kTravailImport, QStringLiteral("{")) || !suppression)
        return;
    if (!lists::ConfirmeSuppression(liste, QStringLiteral("suppression"), QStringLiteral("import"), false))
        return;
    const QStringList codes = chosenCodes(liste);
    {
        const windowhooks::BusyPointer sablier;
        for (const QString& code : codes)
            supprimeDefinition(*base_, code.toInt());
    }
    liste->RegénèreRcs();
}

// Puts the record away and shows the list again. The flags are cleared first, so signals that
// still arrive find no open record to mark or check.
void frmImport::decharge()
{
    AfficheEtat(QString());
    ouverte_ = false;
    echantillon_ = false;
    modifie_ = false;
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    // With its list gone nobody would reopen or free the form. Deletion is deferred because this
    // often runs inside one of the form's own button or close handlers.
    if (ownedByList_ && !liste_ && !fermeture_)
        deleteLater();
}

// The header -------------------------------------------------------------

TypeFichier frmImport::typeEcran() const
{
    // The extension decides for dBase and Access files. For other files the length field decides:
    // "120" means fixed records of 120, ";" means separated fields, and a blank field counts as
    // fixed until something is entered or guessed.
    const TypeFichier selon = typeSelonExtension(Saisie[Fichier]->Text().trimmed());
    if (estTable(selon))
        return selon;
    const QString longueur = Saisie[LongEnrg]->Text().trimmed();
    return longueur.isEmpty() || entierPositif(longueur, 5) ? TypeFichier::Fixe : TypeFichier::Separe;
}

bool frmImport::typeConnu() const
{
    return !Saisie[Fichier]->Text().trimmed().isEmpty();
}

// Fills the widgets from def_ and cat_. Under chargement_ the resulting change signals neither
// mark the record as modified nor check the cells.
void frmImport::afficheDefinition()
{
    const QScopedValueRollback<bool> chargement(chargement_, true);
    Saisie[Libelle]->SetText(def_.libelle);
    Saisie[Fichier]->SetText(def_.chemin);
    // Model 7 only modifies existing records: the choice is forced to M and locked, and litEcran
    // forces it again when reading.
    Saisie[Traitement]->SetText(modele_ == 7 ? QStringLiteral("M") : QString(def_.traitement));
    Saisie[Traitement]->setEnabled(modele_ != 7);
    Saisie[LongEnrg]->SetText(def_.longEnrg);
    Saisie[TableAccess]->SetText(def_.tableAccess);
    Saisie[Decalage]->SetText(QString::number(def_.decalage));
    Coche->setChecked(def_.conversion);

    Definition->clearContents();
    Definition->setRowCount(int(cat_.lignes.size()));
    for (int l = 0; l < cat_.lignes.size(); ++l) {
        const LigneImport& li = cat_.lignes[l];
        // In the order of the grid's columns. A length of 0 shows as blank, and the last cell is
        // filled by afficheMarque.
        const QStringList cellules = {li.designation, li.position,
                                      li.longueur ? QString::number(li.longueur) : QString(),
                                      li.debut, li.fin, li.formule, QString()};
        for (int c = 0; c < cellules.size(); ++c) {
            auto* item = new QTableWidgetItem(cellules[c]);
            if (c == ColDesignation || c == ColMarque)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Definition->setItem(l, c, item);
        }
        afficheMarque(l);
    }
    adapteType();
}

// Fits the titles, the length column and the header fields to the current file type. Changing an
// item's flags or colour also fires cellChanged, hence the guard; it restores the previous value,
// so a call from afficheDefinition stays silent afterwards.
void frmImport::adapteType()
{
    const QScopedValueRollback<bool> chargement(chargement_, true);
    const TypeFichier t = typeEcran();
    const bool table = estTable(t);
    const QString position = !typeConnu() ? QStringLiteral("Position/Champ")
                             : table      ? QStringLiteral("Champ")
                                          : QStringLiteral("Position");
    Definition->setHorizontalHeaderLabels({QStringLiteral("Désignation"), position, QStringLiteral("Long."),
                                           QStringLiteral("Début sélection"), QStringLiteral("Fin sélection"),
                                           QStringLiteral("Formule/Valeur/Préfixe"), QString()});
    const bool fixe = t == TypeFichier::Fixe;
    for (int l = 0; l < Definition->rowCount(); ++l)
        if (QTableWidgetItem* item = Definition->item(l, ColLongueur)) {
            // Lengths apply to fixed records only. For the other types the cells are greyed and
            // locked but keep their text, which becomes usable again if the type goes back to
            // fixed.
            item->setFlags(fixe ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
            item->setForeground(fixe ? palette().text() : palette().placeholderText());
        }
    Saisie[TableAccess]->setEnabled(t == TypeFichier::Access);
    Saisie[LongEnrg]->setEnabled(!table);
    Saisie[Decalage]->setEnabled(fixe);
    Coche->setEnabled(t != TypeFichier::Access);
}

// Copies the widgets into def_ and cat_. It has to run before anything that relies on these, as
// they do not follow the typing.
void frmImport::litEcran()
{
    def_.modele = modele_;
    def_.libelle = Saisie[Libelle]->Text().trimmed();
    def_.chemin = Saisie[Fichier]->Text().trimmed();
    const QString traitement = modele_ == 7 ? QStringLiteral("M") : Saisie[Traitement]->Text();
    // Only the first letter is kept, in upper case; a blank choice becomes A, adding and
    // modifying.
    def_.traitement = traitement.isEmpty() ? QLatin1Char('A') : traitement.at(0).toUpper();
    def_.type = typeEcran();
    def_.longEnrg = estTable(def_.type) ? QString() : Saisie[LongEnrg]->Text().trimmed();
    def_.tableAccess = Saisie[TableAccess]->Text().trimmed();
    // Text that is no number reads as 0, and a larger value such as 12 is brought down to 9.
    def_.decalage = std::clamp(Saisie[Decalage]->Text().toInt(), 0, 9);
    def_.conversion = Coche->isChecked() && def_.type != TypeFichier::Access;
    for (int l = 0; l < cat_.lignes.size() && l < Definition->rowCount(); ++l) {
        LigneImport& li = cat_.lignes[l];
        auto texte = [&](int c) { return Definition->item(l, c) ? Definition->item(l, c)->text() : QString(); };
        li.position = texte(ColPosition).trimmed();
        // A length still displayed from an earlier fixed type is not kept: the other types store
        // 0.
        li.longueur = def_.type == TypeFichier::Fixe ? texte(ColLongueur).toInt() : 0;
        // Bounds and formula are kept exactly as typed, spaces included, unlike the position.
        li.debut = texte(ColDebut);
        li.fin = texte(ColFin);
        li.formule = texte(ColFormule);
    }
}

// What the header needs before the grid opens: a label and a file, plus the table name for Access
// or the length or separator for text files. dBase needs nothing more.
bool frmImport::enteteRempli() const
{
    if (Saisie[Libelle]->Text().trimmed().isEmpty() || Saisie[Fichier]->Text().trimmed().isEmpty())
        return false;
    const TypeFichier t = typeEcran();
    if (t == TypeFichier::Access)
        return !Saisie[TableAccess]->Text().trimmed().isEmpty();
    return estTable(t) || !Saisie[LongEnrg]->Text().trimmed().isEmpty();
}

// Refreshes the lists of tables and fields from the file on screen. It returns false when the
// source cannot be opened, with the message shown only if `dire` is set; the grid is fitted to the
// type in both cases.
bool frmImport::ouvreSourceEcran(bool dire)
{
    const QString chemin = Saisie[Fichier]->Text().trimmed();
    TypeFichier t = typeSelonExtension(chemin);
    try {
        if (t == TypeFichier::Access && QFileInfo::exists(chemin))
            ListeTables = ::tablesAccess(chemin);
        // The guess is made only for a blank field, so a length or separator already entered is
        // not replaced.
        if (!estTable(t) && Saisie[LongEnrg]->Text().trimmed().isEmpty() && QFileInfo::exists(chemin)) {
            const QString trouve = devineLongueurOuSeparateur(chemin, t);
            if (!trouve.isEmpty())
                Saisie[LongEnrg]->SetText(trouve);
        }
        ListeChamps.clear();
        // An Access file without a table chosen is not an error: its tables are known by now, and
        // the fields have to wait for the choice.
        if (t != TypeFichier::Access || !Saisie[TableAccess]->Text().trimmed().isEmpty()) {
            // The opening parameters come from def_, so the screen, with any guessed length, has
            // to be read into it first.
            litEcran();
            ListeChamps = ouvreSource(def_.ouverture())->champs();
        }
        adapteType();
        return true;
    } catch (const runtime::RuntimeError& e) {
        adapteType();
        if (dire)
            AfficheMessage(e.description(), kTitreMessages);
        return false;
    }
}

void frmImport::fichierQuitte()
{
    // Focus also moves while a record is being filled or put away; the file is opened only for a
    // record in use.
    if (chargement_ || !ouverte_ || Saisie[Fichier]->Text().trimmed().isEmpty())
        return;
    garde(" (FL)", [&] {
        if (!ouvreSourceEcran(true)) {
            Saisie[Fichier]->GardeFocus();
            Saisie[Fichier]->setFocus();
        }
    });
}

void frmImport::tableQuittee()
{
    if (chargement_ || !ouverte_ || typeEcran() != TypeFichier::Access)
        return;
    garde(" (FL)", [&] {
        if (!ouvreSourceEcran(true)) {
            Saisie[TableAccess]->GardeFocus();
            Saisie[TableAccess]->setFocus();
        }
    });
}

void frmImport::FromListeChamps(const QString& nom)
{
    const int ligne = Definition->currentRow();
    if (ligne < 0 || !Definition->item(ligne, ColPosition))
        return;
    // Setting the text fires cellChanged, so a picked name is checked and marks the record just
    // like a typed one.
    Definition->item(ligne, ColPosition)->setText(nom);
}

void frmImport::FromListeTables(const QString& nom)
{
    Saisie[TableAccess]->SetText(nom);
    Saisie[TableAccess]->setFocus();
    // The focus stays on the field, so no lostFocus comes from it here: the fields of the chosen
    // table are read by a direct call.
    tableQuittee();
}

void frmImport::searchFocused(QWidget* focus, bool shift)
{
    if (shift || echantillon_)
        return;
    garde(" (RCH)", [&] {
        if (focus == Saisie[Fichier]) {
            OpenFileRequest demande;
            demande.title = QStringLiteral("Fichier à importer");
            demande.initialFile = Saisie[Fichier]->Text();
            demande.filter = QStringLiteral("Tous les fichiers|*.*");
            const auto choisi = modal::Seam<OpenFileRequest>::ask(demande);
            // A cancelled choice leaves the path as it was. A new one is opened at once, without
            // waiting for the field to be left.
            if (choisi && !choisi->isEmpty()) {
                Saisie[Fichier]->SetText(*choisi);
                fichierQuitte();
            }
        } else if (focus == Saisie[TableAccess]) {
            frmListesImport::Recherche(frmListesImport::Tables, ListeTables, this,
                                       [this](const QString& t) { FromListeTables(t); });
        } else if ((focus == Definition || Definition->isAncestorOf(focus)) && estTable(typeEcran())
                   && Definition->currentColumn() == ColPosition) {
            // While a cell is being edited the focus is on its editor, a child of the grid, which
            // is why the condition accepts descendants too. Field names exist only for dBase and
            // Access files.
            frmListesImport::Recherche(frmListesImport::Champs, ListeChamps, this,
                                       [this](const QString& c) { FromListeChamps(c); });
        }
    });
}

bool frmImport::eventFilter(QObject* watched, QEvent* e)
{
    // Entering the grid with an incomplete header shows the message, moves to the first enabled
    // blank field and swallows the event.
    if (watched == Definition && e->type() == QEvent::FocusIn && ouverte_ && !chargement_ && !enteteRempli()) {
        AfficheMessage(QStringLiteral("i#Le paramétrage de l'import ne sera accessible")
                           + QStringLiteral("@que lorsque tous les renseignements seront saisis."),
                       kTitreMessages);
        for (ctl::StdSais* champ : Saisie)
            if (champ->isEnabled() && champ->Text().trimmed().isEmpty()) {
                champ->setFocus();
                break;
            }
        return true;
    }
    return ToolWindow::eventFilter(watched, e);
}

// The grid -----------------------------------------------------------------

void frmImport::celluleChangee(int ligne, int colonne)
{
    // Checks a cell once it has changed. Changes made by code under chargement_ are left out.
    if (chargement_ || ligne < 0 || ligne >= cat_.lignes.size())
        return;
    QTableWidgetItem* item = Definition->item(ligne, colonne);
    if (!item)
        return;
    const QString texte = item->text().trimmed();
    bool valable = true;
    if (colonne == ColPosition && !texte.isEmpty()) {
        if (estTable(typeEcran())) {
            // Names are compared without regard to case. When no field list could be read, a name
            // of up to 20 characters is accepted as it stands.
            valable = texte.size() <= 20
                      && (ListeChamps.isEmpty() || ListeChamps.contains(texte, Qt::CaseInsensitive));
            if (!valable)
                AfficheMessage(QStringLiteral("!#Saisie invalide, champ non trouvé !"), kTitreMessages);
        } else {
            // For text files the position is a number from 1 to 9999: "12" stays, while "0", "1a"
            // and "10000" are cleared.
            valable = entierPositif(texte, 4);
        }
    } else if (colonne == ColLongueur && !texte.isEmpty()) {
        valable = entierPositif(texte, 3);
    }
    if (!valable) {
        // Without the guard, blanking the cell would come back into this handler.
        const QScopedValueRollback<bool> chargement(chargement_, true);
        item->setText(QString());
        return;
    }
    marque();
}

void frmImport::marque()
{
    if (!chargement_ && ouverte_)
        modifie_ = true;
}

// Shows » on a line that has translations. The grid must already hold the item, so
// afficheDefinition calls this after creating the row.
void frmImport::afficheMarque(int ligne)
{
    if (QTableWidgetItem* item = Definition->item(ligne, ColMarque)) {
        const QScopedValueRollback<bool> chargement(chargement_, true);
        item->setText(cat_.lignes[ligne].correspondance ? QStringLiteral("»") : QString());
    }
}

// Buttons ------------------------------------------------------------------

void frmImport::Bouton_Click(int Index)
{
    garde(" (BC)", [&] {
        if (!ouverte_)
            return;
        // While the sample is up, button 0 goes back to the definition and button 1 starts the
        // import; the other two are hidden.
        if (echantillon_) {
            if (Index == 0)
                retourDefinition();
            else if (Index == 1)
                lanceImport();
            return;
        }
        switch (Index) {
        case 0:
            if (quitte())
                decharge();
            break;
        case 1:
            // The record is put away only after a successful save; a blank required field keeps it
            // open.
            if (enregistre())
                decharge();
            break;
        case 2:
            correspondance();
            break;
        case 3:
            constitueEchantillon();
            break;
        default:
            break;
        }
    });
}

// Saves the definition, new or existing. Only the label and the file are required here; the full
// check is left to controle, so an unfinished definition can be stored.
bool frmImport::enregistre()
{
    litEcran();
    for (int champ : {Libelle, Fichier})
        if (Saisie[size_t(champ)]->Text().trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!#Ce champ doit obligatoirement être renseigné !"), kTitreMessages);
            Saisie[size_t(champ)]->setFocus();
            return false;
        }
    AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    {
        // A copy takes the translations of its original with it.
        dao::Transaction tx(*base_);
        // The definition is saved first because the copied translations are stored under
        // def_.code, which is 0 for a copy until then.
        enregistreDefinition(*base_, def_, cat_);
        if (copieDe_ != 0) {
            const Correspondances c = chargeCorrespondances(*base_, copieDe_);
            for (auto ligne = c.cbegin(); ligne != c.cend(); ++ligne)
                for (auto v = ligne->cbegin(); v != ligne->cend(); ++v)
                    ecritCorrespondance(*base_, def_.code, ligne.key(), v.key(), v.value());
            copieDe_ = 0;
        }
        tx.Commit();
    }
    AfficheEtat(QString());
    modifie_ = false;
    setWindowTitle(QStringLiteral("Import ") + vide_.modele.nom + QStringLiteral(" [Modifier]"));
    if (liste_)
        liste_->RegénèreRcs();
    return true;
}

void frmImport::correspondance()
{
    const int ligne = Definition->currentRow();
    if (ligne < 0 || ligne >= cat_.lignes.size())
        return;
    // Translations belong to a saved definition.
    if (def_.code == 0 && !enregistre())
        return;
    const int ordre = cat_.ordreStocke(ligne);
    // The translations window can outlive this form, hence the guarded pointer. `ordre` finds the
    // translations in the database, while `ligne` finds the row whose mark is refreshed.
    QPointer<frmImport> moi(this);
    frmCorrespImport::ActiveForm(this, base_, def_.code, ordre, cat_.lignes[ligne].designation, [moi, ligne, ordre] {
        if (!moi || !moi->base_)
            return;
        moi->cat_.lignes[ligne].correspondance = chargeCorrespondances(*moi->base_, moi->def_.code).contains(ordre);
        moi->afficheMarque(ligne);
    });
}

// Reads the screen, opens the source and has the whole definition checked against its fields; an
// empty message means it may run. For a blank path or an Access file without a table the source is
// not opened, and the check gets an empty field list.
bool frmImport::controle()
{
    litEcran();
    QStringList champs;
    if (!def_.chemin.isEmpty() && !(def_.type == TypeFichier::Access && def_.tableAccess.isEmpty())) {
        if (!ouvreSourceEcran(true))
            return false;
        litEcran();
        champs = ListeChamps;
    }
    const QString message = ControleDefinition(def_, cat_, champs);
    if (message.isEmpty())
        return true;
    AfficheMessage(message, kTitreMessages);
    return false;
}

void frmImport::constitueEchantillon()
{
    AfficheEtat(QStringLiteral("Controle de l'import en cours ..."));
    if (!controle()) {
        AfficheEtat(QString());
        return;
    }
    AfficheEtat(QStringLiteral("Echantillon en cours d'élaboration ..."));
    std::unique_ptr<ImportEngine> moteur;
    // Caught here so that a definition the engine refuses stays open for correction; through garde
    // the record would be put away.
    try {
        moteur = std::make_unique<ImportEngine>(*base_, def_, cat_);
    } catch (const runtime::RuntimeError& e) {
        AfficheEtat(QString());
        AfficheMessage(e.description(), kTitreMessages);
        return;
    }
    // 19 records, which with the designations in row 0 fill the 20 rows of the grid.
    const QList<QStringList> lignes = moteur->echantillon(19);
    if (lignes.isEmpty()) {
        AfficheEtat(QString());
        AfficheMessage(QStringLiteral("i#Un échantillon ne peut être constitué !")
                           + QStringLiteral("@@Aucun enregistrement ne correspond@aux critères spécifiés."),
                       kTitreMessages);
        return;
    }
    AfficheEtat(QStringLiteral("Sélectionnés : %1, Non traités : %2")
                    .arg(moteur->compte().traites)
                    .arg(moteur->compte().nonTraites));
    Grille->clear();
    Grille->setColumnCount(int(cat_.lignes.size()));
    Grille->setRowCount(20);
    for (int c = 0; c < cat_.lignes.size(); ++c)
        Grille->setItem(0, c, new QTableWidgetItem(cat_.lignes[c].designation));
    // Record r goes to row r + 1, below the designations. Values beyond the last catalogue line
    // have no column and are dropped.
    for (int r = 0; r < lignes.size(); ++r)
        for (int c = 0; c < lignes[r].size() && c < cat_.lignes.size(); ++c)
            Grille->setItem(r + 1, c, new QTableWidgetItem(lignes[r][c]));
    Grille->resizeColumnsToContents();
    Grille->setColumnWidth(0, qMax(Grille->columnWidth(0), Grille->fontMetrics().averageCharWidth() * 30));
    // From here on Bouton_Click gives the buttons their sample meaning, until retourDefinition
    // clears the flag.
    echantillon_ = true;
    setWindowTitle(QStringLiteral("Echantillon"));
    Definition->hide();
    Grille->show();
    Bouton[0]->setCaption(QStringLiteral("&Annuler;Esc"));
    Bouton[1]->setCaption(QStringLiteral("&Importer;F2"));
    Bouton[2]->hide();
    Bouton[3]->hide();
    Grille->setFocus();
}

// Leaves the sample. ouvreFiche also calls it before ouverte_ is set, to reset grid and buttons
// while keeping the title it has just written.
void frmImport::retourDefinition()
{
    echantillon_ = false;
    Grille->hide();
    Definition->show();
    Bouton[0]->setCaption(QString::fromUtf8(kBoutons[0]));
    Bouton[1]->setCaption(QString::fromUtf8(kBoutons[1]));
    Bouton[2]->show();
    Bouton[3]->show();
    if (ouverte_) {
        // Code 0 means not saved yet: a copy if copieDe_ is set, otherwise a creation.
        const QString mode = def_.code == 0 ? (copieDe_ ? QStringLiteral(" [Copier]") : QStringLiteral(" [Créer]"))
                                            : QStringLiteral(" [Modifier]");
        setWindowTitle(QStringLiteral("Import ") + vide_.modele.nom + mode);
    }
}

void frmImport::lanceImport()
{
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous le lancement de l'importation ?"), kTitreMessages,
                       QStringLiteral("&Oui;-+&Non"))
        != 1) {
        // Enter answers Non: a user who meant Oui must not believe it ran.
        AfficheMessage(QStringLiteral("i#Importation abandonnée : rien n'a été importé."), kTitreMessages);
        return;
    }
    AfficheEtat(QStringLiteral("Importation en cours ..."));
    QString fin;
    QString refus;
    try {
        const windowhooks::BusyPointer sablier;
        // A new engine on the def_ and cat_ that were checked before the sample; the one that
        // built the sample is already gone.
        ImportEngine moteur(*base_, def_, cat_);
        moteur.statut = [](const QString& texte) { AfficheEtat(texte); };
        moteur.lance();
        // Both texts are fetched before the engine goes out of scope, as they are shown only once
        // the definition is back on screen.
        fin = moteur.texteStatut();
        refus = moteur.messageRefus();
    } catch (const runtime::RuntimeError& e) {
        // A failed run is logged and shown here, and the definition stays open; letting the error
        // reach garde would put the record away.
        AfficheEtat(QString());
        errors::journalError(kTitreMessages, e);
        AfficheMessage(e.description() + errors::developerWords(e), kTitreMessages);
        retourDefinition();
        return;
    }
    retourDefinition();
    AfficheEtat(fin);
    if (!refus.isEmpty())
        AfficheMessage(refus, kTitreMessages);
}

// True when the record may be left. Oui (1) depends on the save succeeding, Non (2) drops the
// changes and Annuler (3) stays.
bool frmImport::quitte()
{
    if (!modifie_)
        return true;
    const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                 QStringLiteral("Quitter"), QStringLiteral("+&Oui;&Non;-&Annuler"));
    if (r == 3)
        return false;
    return r != 1 || enregistre();
}

void frmImport::closeEvent(QCloseEvent* e)
{
    if (ouverte_ && !fermeture_) {
        bool ferme = true;
        garde(" (BC)", [&] {
            ferme = echantillon_ || quitte();
        });
        if (!ferme) {
            e->ignore();
            return;
        }
        // An error inside garde has already put the record away, so this must not do it a second
        // time.
        if (ouverte_)
            decharge();
    }
    e->accept();
}
