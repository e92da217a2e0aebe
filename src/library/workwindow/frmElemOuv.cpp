/*
 * Runs the window where a work is entered: filing, rates and prices in indexed fields, components
 * in a grid, with an editor holding the work between reading and saving. openTables sets up editor
 * and grid first; litFiche or prepareCreation then fills them, and saveRecord checks the fields,
 * hands them to the editor and takes back the code and prices it kept. chargement_ marks values
 * set by the code, modifie_ a record that was changed, and prixStockes_ the prices as last read or
 * saved. One closed window can be kept and given out again, so unloading also clears what the last
 * work left behind.
 */
#include "library/workwindow/frmElemOuv.h"

#include "library/workwindow/CreationArticle.h"

#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/workrecord/WorkDeletion.h"
#include "library/workrecord/WorkEditor.h"

#include "company/fields/DecimalFields.h"
#include "company/settings/ParametresSociete.h"
#include "company/fields/VatField.h"
#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/errors/GereErreur.h"
#include "core/forms/FormOpening.h"
#include "core/forms/RecordBar.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/positions/PositionFiche.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/records/frmSupplement.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/Tables.h"
#include "grid/view/GridPicture.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kTitre = QStringLiteral("Fiche Ouvrage");
const QString kControle = QStringLiteral("Contrôle de saisie");
// The same 20 opens the format of the "Code" field in kChamps; the two change together.
constexpr int kLargeurCode = 20;

// The frame's definition of the form.
const lists::RecordFormDefinition kDefinition{.titre = kTitre, .etiquetteChargement = QStringLiteral("Ouvrages"),
    .table = QStringLiteral("ElementOuv"), .element = QStringLiteral("ouvrage"),
    .titreImpression = QStringLiteral("Ouvrages"), .edition = QStringLiteral("LISTOUV"),
    .note = QStringLiteral("Ouvrage"), .droitSaisie = 32, .droitSuppression = 33, .droitImpression = 34,
    .aideFiche = 595, .aideSuppression = 597, .aideAvantImpression = 598, .largeurCode = kLargeurCode};

// buildFields decodes the name as Latin-1 but the caption and format as UTF-8, so accents belong
// in the last two alone.
struct Champ {
    const char* nom;
    const char* texte;
    const char* format;
    int type;
};

// The position in this array is the field's number everywhere else: Saisie[3] is the
// subcontractor, Saisie[5] the date, Saisie[12] the cost. Moving a row means changing those
// numbers, and adding one means changing the 15 here, in the constructor and in buildFields.
const Champ kChamps[15] = {
    {"Code", "Référence:", "20;M;S", entry::TypeText},
    {"Unite", "Unité:", "3;m", entry::TypeText},
    {"Famille", "Famille:", "16;M;R;S", entry::TypeText},
    {"SsTrait", "Sous-tr&aitant:", "8;M;R;S", entry::TypeText},
    {"MotCle", "Mot clé:", "20", entry::TypeText},
    {"DateDernMAJ", "Date modif.:", "", entry::TypeText},
    {"MotifMAJ", "Motif modif.:", "20", entry::TypeText},
    {"FgF", "F.G. Fourniture:", "3.4;B;>0;<999.9999", entry::TypeNumber},
    {"FgMO", "F.G.Main-d'oeuvre:", "3.4;B;>0;<999.9999", entry::TypeNumber},
    {"FgMat", "F.G.Matériel:", "3.4;B;>0;<999.9999", entry::TypeNumber},
    {"Ben", "Bénéfice:", "3.4;B;>-999.9999;<999.9999", entry::TypeNumber},
    {"CodeTva", "Tau&x TVA:", "", entry::TypeChoice},
    {"PA", "Déboursé sec:", "8.P;>0;B", entry::TypeNumber},
    {"Pr", "Prix de revient:", "8.P;>0;B", entry::TypeNumber},
    {"Pv", "Prix de vente:", "8.P;>0;B", entry::TypeNumber},
};

} // namespace

frmElemOuv::frmElemOuv(QWidget* parent) : LibraryRecordForm(kDefinition, 15, parent)
{
    setObjectName(QStringLiteral("frmElemOuv"));
    setWindowTitle(kTitre);
    build();
}

// The binding goes first: the widgets going away must not call a grid that
// is already gone.
frmElemOuv::~frmElemOuv()
{
    detruit();
    embedded_.release();
    grid_.setDataBase(nullptr);
}

QLayout* frmElemOuv::buildFields()
{
    auto* grid = new QGridLayout;
    // All fields are made before any is placed: Qt tabs through widgets in the order they are
    // created, whatever their cell in the layout.
    for (int i = 0; i < 15; ++i) {
        const Champ& c = kChamps[i];
        creeChamp(i, QString::fromLatin1(c.nom), c.type, QString::fromUtf8(c.format));
    }
    // The modification date and the cost are shown, not typed. Refusing the focus as well keeps
    // Tab and clicks from stopping on them.
    for (int i : {5, 12})
        Saisie[size_t(i)]->setReadOnly(true);
    Saisie[5]->setFocusPolicy(Qt::NoFocus);
    Saisie[12]->setFocusPolicy(Qt::NoFocus);
    AppliqueListeTva(Saisie[kChampTva]);
    valideParEntree(Saisie[kChampPv]);
    Tva = new QLabel(this);
    Tva->setObjectName(QStringLiteral("Tva"));
    Label[2] = new QLabel(this);
    Label[2]->setObjectName(QStringLiteral("Label2"));
    Label[3] = new QLabel(this);
    Label[3]->setObjectName(QStringLiteral("Label3"));
    // The work's filing on the left, its rates and prices on the right.
    auto place = [&](int index, int row, int col) {
        QLabel* label = forms::fieldCaption(this, QString::fromUtf8(kChamps[index].texte), index, Saisie[size_t(index)]);
        grid->addWidget(label, row, col);
        // The VAT field shares its cell with the Tva label, so it needs a box of its own; the
        // other fields fill the cell beside their caption.
        if (index == kChampTva) {
            auto* box = new QHBoxLayout;
            box->addWidget(Saisie[size_t(index)]);
            box->addWidget(Tva, 1);
            grid->addLayout(box, row, col + 1);
            return;
        }
        grid->addWidget(Saisie[size_t(index)], row, col + 1);
    };
    int row = 0;
    for (int index : {0, 1, 2}) {
        place(index, row++, 0);
        // The family's name takes a row of its own under its code, as the subcontractor's does
        // below, which is why the row count runs ahead of the field count.
        if (index == 2)
            grid->addWidget(Label[2], row++, 1);
    }
    place(3, row++, 0);
    grid->addWidget(Label[3], row++, 1);
    for (int index : {4, 5, 6})
        place(index, row++, 0);
    row = 0;
    for (int index : {7, 8, 9, 10, 11, 12, 13, 14})
        place(index, row++, 2);
    // Row 9 is the first free one: on the left seven fields and two name labels take rows 0 to 8,
    // on the right eight fields take rows 0 to 7. Captions and fields together fill columns 0 to
    // 3.
    placeLibelles(grid, 9, 4);
    return grid;
}

QLayout* frmElemOuv::buildButtons()
{
    auto* bar = new QHBoxLayout;
    ajouteBarreFiche(bar);
    const char* const captions[] = {"&Quitter;Ech",  "&Valider;F2",      "&Complément;F6", "&Fiche;F7",
                                    "Insérer;F9",    "Suppr.;F10",       "&Supplément;F3", "&Technique;"};
    // This list is the order on screen, while the number remains the button's identity in
    // boutonFiche. The stretch before button 1 pushes Valider and Quitter to the right end.
    for (int i : {2, 3, 4, 5, 6, 7, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        // A button that took the focus on a click would draw it out of the grid, and the grid
        // actions in boutonFiche depend on grilleFocus_.
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        if (i == 1)
            bar->addStretch();
        bar->addWidget(Bouton[size_t(i)]);
    }
    // The grid's buttons wait for the grid's focus.
    for (int i = 2; i <= 5; ++i)
        Bouton[size_t(i)]->setEnabled(false);
    return bar;
}

void frmElemOuv::build()
{
    // The fields come first in the tab order, the grid after them.
    QLayout* fields = buildFields();
    PicScroll = new grid::GridPicture(this);
    PicScroll->setObjectName(QStringLiteral("PicScroll"));
    PicScroll->setMinimumHeight(140);
    // The scroll bar and the entry box are children of the picture and in no layout: they are
    // placed in its coordinates and destroyed with it.
    BarreScroll = new QScrollBar(Qt::Vertical, PicScroll);
    SaisScroll = new ctl::StdSais(PicScroll);
    SaisScroll->setObjectName(QStringLiteral("SaisScroll"));
    SaisScroll->resize(60, 18);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(PicScroll, 1);
    layout->addLayout(buildButtons());
    // 8340 x 6225 twips at 15 twips a pixel.
    setMinimumSize(556, 415);
    resize(qMax(556, sizeHint().width()), qMax(415, sizeHint().height()));
}

void frmElemOuv::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, QStringLiteral("ELEMOUV"), new frmElemOuv, mode, QStringLiteral("frmElemOuv"));
}

namespace {

// The form a caller gave back closed, with the company it served: its grid
// keeps that company's saved layout.
struct Spare {
    // A QPointer turns null by itself if the form is destroyed elsewhere, so acquire cannot hand
    // out a dead one.
    QPointer<frmElemOuv> form;
    // Held weakly, so that a spare window does not keep a closed company's database open.
    std::weak_ptr<dao::Database> company;
};

Spare& spare()
{
    static Spare s;
    return s;
}

} // namespace

frmElemOuv* frmElemOuv::acquire()
{
    Spare& s = spare();
    frmElemOuv* form = s.form.data();
    // The slot is emptied before the form is judged, so one spare cannot be given to two callers.
    s.form.clear();
    // expired() is tested apart because lock() would then give null, which equals
    // companyDatabase() when no company is open, and the old form would pass for a match.
    if (form && (s.company.expired() || s.company.lock() != companyDatabase())) {
        delete form;
        form = nullptr;
    }
    return form ? form : new frmElemOuv;
}

void frmElemOuv::release(frmElemOuv* form)
{
    if (!form)
        return;
    Spare& s = spare();
    // Kept only when fully closed, with the slot free and a company open to tie it to; any other
    // form is destroyed. A second form released while one is waiting therefore goes away.
    if (form->loaded_ || form->liste_ || form->isVisible() || s.form || !companyDatabase()) {
        // Deferred to the event loop, since the caller may still be inside one of the form's own
        // handlers.
        form->deleteLater();
        return;
    }
    s.form = form;
    s.company = companyDatabase();
}

bool frmElemOuv::openTables(const std::shared_ptr<dao::Database>& db)
{
    base_ = db;
    // A new editor at each opening, so a reused window starts with nothing of the previous work.
    editor_ = std::make_unique<works::WorkEditor>(kTitre);
    editor_->setArticleCreator([this](const QString& code) { return CreeArticle(this, code); });
    AppliqueFormatsDecimales(this);
    // Done in buildFields too, but a spare window is built once and opened many times: what
    // follows the company's settings is applied again at each opening.
    AppliqueListeTva(Saisie[kChampTva]);
    creeSupplement(Bouton[6]);
    InitialiseGrille();
    return true;
}

void frmElemOuv::closeTables()
{
    filtreOuvrages_.reset();
    filtreArticles_.reset();
    libereSupplement();
    // The layout is stored only if the grid's setup was completed, so an opening that stopped
    // early cannot replace the saved one, and not from a minimised window.
    if (grid_.finParamDone() && !isMinimized())
        grid_.StockerParametrage();
}

void frmElemOuv::afterUnload()
{
    // The hidden window would give its focus back to the grid's cell when
    // shown again, entering the last work's cell into the next work.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The grid leaves the cell it was in without this form's checks: the
    // work it belonged to is closed.
    if (grid_.finParamDone()) {
        grid_.setHost(nullptr);
        grid_.TraitementLostFocus();
        grid_.setHost(this);
    }
    // BasculeLibelle is a toggle, hence the test: it runs only from the technical label, and the
    // next opening starts on the standard one.
    if (libelles_.techniqueAffiche())
        BasculeLibelle();
    grilleAFocus(false);
    celluleFocus_.clear();
}

void frmElemOuv::FromZUVListe(QObject* F, const QString& TypeListe, int indexBouton)
{
    // A sender that is not a list window becomes null in the cast, which is why a choice is taken
    // only after testing F.
    FromZUVListe(qobject_cast<lists::frmZUVListe*>(F), TypeListe, indexBouton);
}

// Answers the lists opened from within the form: article and work searches for a grid line, and
// suppliers. Button 0 is the choice, the higher numbers the family filters. The result says that
// the list type was recognised, not that something was chosen: a refused component also gives
// true.
bool frmElemOuv::otherList(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    const auto est = [&](const char* type) { return TypeListe.compare(QLatin1String(type), Qt::CaseInsensitive) == 0; };
    if (est("RECHART") || est("RECHOUV")) {
        guard(" (CellLF)", [&] {
            if (indexBouton == 0 && F && F->EnregValide()) {
                const int ligne = qMax(0, grid_.CurLig() - 1);
                // A refused choice keeps the list open for another one.
                const bool accepte = accepteComposante(ligne, F->GetID().toString(), est("RECHART") ? 1 : 2);
                F->setNoUnload(!accepte);
            } else if (est("RECHART") && indexBouton >= 10 && indexBouton <= 13) {
                FiltreListeFamille(F, indexBouton, filtreArticles_, QStringLiteral("FAMART"));
            } else if (est("RECHOUV") && indexBouton == 13) {
                FiltreListeFamille(F, indexBouton, filtreOuvrages_, QStringLiteral("FAMOUV"));
            }
        });
        return true;
    }
    if (est("FOURNI")) {
        if (indexBouton == 0 && F && F->EnregValide()) {
            Saisie[3]->SetText(F->GetID().toString());
            guard(" (SLF)", [&] {
                // A value set by code has not gone through the check made on leaving the field, so
                // it is run here; dateMotif follows only when it returns true.
                if (sousTraitantQuitte())
                    dateMotif(3);
            });
        }
        return true;
    }
    return false;
}

void frmElemOuv::listButton(lists::frmZUVListe* F, int indexBouton)
{
    if (indexBouton == 0) {
        // filtreOuvrages_ is shared with the work search in otherList, so a family chosen in one
        // list is still there in the other until button 0 or closeTables clears it.
        filtreOuvrages_.reset();
        filtreArticles_.reset();
    } else if (indexBouton == 13) {
        FiltreListeFamille(F, indexBouton, filtreOuvrages_, QStringLiteral("FAMOUV"));
    }
}

void frmElemOuv::deleteChosen(lists::frmZUVListe* F)
{
    if (confirmeSuppression(F))
        SupprElem(F);
}

// Asks nothing itself: deleteChosen gets the confirmation before calling it.
void frmElemOuv::SupprElem(lists::frmZUVListe* FListe)
{
    // The leading :: picks the free function that takes codes; without it the name would resolve
    // to this member.
    supprimeChoisisPar(FListe, " (SE)", [&] { ::SupprElem(chosenCodes(FListe)); });
}

// Show ------------------------------------------------------------------

void frmElemOuv::prepareCopie(const QString&)
{
    // The editor follows the code now in the field. saveRecord sets it once more, as the user may
    // have changed it by then.
    editor_->setCode(Saisie[0]->Text());
    if (supplement_)
        supplement_->setTitre(QStringLiteral("Supplément Ouvrage [Créer]"));
}

void frmElemOuv::prepareCreation(const QString& code)
{
    {
        // Restored on leaving the block, even by an exception, so later typing is not taken for
        // loading.
        const QScopedValueRollback<bool> loading(chargement_, true);
        videFiche();
        Label[2]->clear();
        Label[3]->clear();
        Saisie[5]->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
        if (supplement_) {
            supplement_->ReInitForm(dernierSupplement_);
            supplement_->setTitre(QStringLiteral("Supplément Ouvrage [Créer]"));
        }
    }
    const QString propose = codeDeCreation(code);
    // An unknown code gives an empty work.
    editor_->charge(QString());
    editor_->setCode(propose);
    // The company's default rates go in only in this mode, and before ChargeComposantes so that
    // they are in place when the lines are loaded.
    if (editor_->modeD()) {
        const CompanyParameters& p = companyParameters();
        editor_->setTaux({p.FgF, p.FgMO, p.FgMat}, p.Ben);
    }
    ChargeComposantes();
    prixStockes_ = editor_->prix();
    Saisie[0]->setEnabled(true);
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        Saisie[0]->SetText(propose);
    }
    // Without a code from the caller the user starts on the reference; with one, on the next
    // field, the unit.
    DonneFocus(code.isEmpty() ? static_cast<QWidget*>(Saisie[0]) : Saisie[1]);
    // Comes last, because filling the fields and the grid may itself have set the flag.
    modifie_ = false;
}

void frmElemOuv::litFiche(const QString& code)
{
    // The work, its family, supplier and lines, read from one snapshot.
    std::optional<dao::ReadSnapshot> once(std::in_place, base_.get());
    windowhooks::busyPointer(true);
    const bool trouve = ChercheCle(table_.get(), QStringLiteral("="), {code});
    windowhooks::busyPointer(false);
    // Nothing has been touched yet: a code that is not found leaves the fields and the editor as
    // they were.
    if (!trouve)
        return;
    const QScopedValueRollback<bool> loading(chargement_, true);
    dao::Recordset* rs = table_.get();
    const auto texte = [&](const char* champ) { return LitValeurChamp(rs, QString::fromLatin1(champ)).toString(); };
    libelles_.affiche(texte("libellestd"), texte("LibelleTec"));
    Saisie[0]->SetText(texte("Code"));
    Saisie[2]->SetText(texte("Famille"));
    afficheFamille(Saisie[2]->Text());
    Saisie[4]->SetText(texte("MotCle"));
    Saisie[3]->SetText(texte("SsTrait"));
    afficheFournisseur(Saisie[3]->Text());
    Saisie[1]->SetText(texte("Unite"));
    // A copy is a new record: it gets today's date and its own reason in place of the source's.
    if (copie_) {
        Saisie[5]->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
        Saisie[6]->SetText(QStringLiteral("Copie"));
    } else {
        const QDate date = LitValeurChamp(rs, QStringLiteral("DateDernMAJ")).toDate();
        Saisie[5]->SetText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString());
        Saisie[6]->SetText(texte("MotifMAJ"));
    }
    note_ = texte("note");
    OuvreMemo(2, this, Note, note_);
    if (supplement_) {
        supplement_->setTitre(QStringLiteral("Supplément Ouvrage [") + code.trimmed() + QStringLiteral(" - ")
                              + libelles_.standard().trimmed() + QLatin1Char(']'));
        // Read while the cursor is still on the work's row.
        AfficheChampsFiche(rs, supplement_->RubSup, dernierSupplement_);
    }
    editor_->charge(code);
    once.reset();
    // Taken before ChargeComposantes brings the prices up to date: saveRecord later passes these
    // to the editor as the prices from before the save.
    prixStockes_ = editor_->prix();
    // Stored prices may be stale: the fields show the components' current
    // ones, written only if the work is saved.
    ChargeComposantes();
    // Showing refreshed prices is not a change by the user, so the flag is cleared after them.
    modifie_ = false;
    if (modeModif_ && isVisible())
        DonneFocus(Saisie[1]);
}

void frmElemOuv::afficheFamille(const QString& code)
{
    // Cleared first, so an empty or unknown code shows no name rather than the previous one. The
    // table's presence is checked before it is opened, as it is for suppliers below.
    Label[2]->clear();
    if (code.isEmpty() || !base_ || !base_->TableDefs().Contains(QStringLiteral("FamilleOuvrage")))
        return;
    auto rs = openTableOnIndex(base_.get(), QStringLiteral("FamilleOuvrage"), QStringLiteral("Code"));
    if (ChercheCle(rs.get(), QStringLiteral("="), {code}))
        Label[2]->setText(LitValeurChamp(rs.get(), QStringLiteral("Libelle")).toString());
}

void frmElemOuv::afficheFournisseur(const QString& code)
{
    Label[3]->clear();
    if (code.isEmpty() || !base_ || !base_->TableDefs().Contains(QStringLiteral("Fournisseur")))
        return;
    auto rs = openTableOnIndex(base_.get(), QStringLiteral("Fournisseur"), QStringLiteral("Code"));
    if (ChercheCle(rs.get(), QStringLiteral("="), {code}))
        Label[3]->setText(LitValeurChamp(rs.get(), QStringLiteral("Nom")).toString());
}

// Save ------------------------------------------------------------------

bool frmElemOuv::ControleFicheOuvrage()
{
    const QString code = Saisie[0]->Text().trimmed();
    if (code.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La référence doit être renseignée !"), kControle);
        DonneFocus(Saisie[0]);
        return false;
    }
    // A component line is read by its code alone, so a code borne by both an article and a work
    // would not say which one is meant.
    auto articles = openTableOnIndex(base_.get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
    if (ChercheCle(articles.get(), QStringLiteral("="), {code})) {
        AfficheMessage(QStringLiteral("!#Ce code correspond à un article !@Vous ne pouvez pas l'utiliser pour un "
                                      "ouvrage."),
                       kControle);
        // The reference can be disabled, and a disabled field cannot take the focus.
        if (Saisie[0]->isEnabled())
            DonneFocus(Saisie[0]);
        return false;
    }
    return libelleRenseigne(kControle);
}

// True also when there was nothing to save; false means the work was not written, through a failed
// check, a refused replacement or a failed write.
bool frmElemOuv::saveRecord(bool depuisValider)
{
    if (rienAEnregistrer(depuisValider))
        return true;
    if (!ControleFicheOuvrage())
        return false;
    const QString code = Saisie[0]->Text().trimmed();
    // True when the proposed code was left as it stood. The search for an existing work is then
    // skipped, and the editor may settle on another code, read back after the write.
    const bool codeLibre = codeLaissePropose(code);
    bool remplace = false;
    // Only a new work under a typed code can meet an existing one here; an opened work is expected
    // to find its own row.
    if (!modeModif_ && !codeLibre && ChercheCle(table_.get(), QStringLiteral("="), {code})) {
        if (!remplacementAccepte(definition_.table, code))
            return false;
        remplace = true;
    }
    editor_->setCode(code);
    // Qt reads a two-digit year in the 1900s, so 24 comes out as 1924 until WithFullYear corrects
    // the century.
    QDate date = runtime::WithFullYear(QDate::fromString(Saisie[5]->Text(), QStringLiteral("dd/MM/yy")));
    QString libelle = libelles_.standard();
    // The pair is replaced before the lone line feed: "Mur\r\nporteur" becomes "Mur porteur",
    // whereas the other order would leave the carriage return in. The short label is then cut to
    // 50 characters, the full text staying in "libellestd".
    libelle.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QVariantMap champs{
        {QStringLiteral("libellestd"), libelles_.standard()},
        {QStringLiteral("Libelle"), libelle.left(50)},
        {QStringLiteral("LibelleTec"), libelles_.technique()},
        {QStringLiteral("Famille"), Saisie[2]->Text().trimmed()},
        {QStringLiteral("MotCle"), Saisie[4]->Text()},
        {QStringLiteral("SsTrait"), Saisie[3]->Text().trimmed()},
        {QStringLiteral("Unite"), Saisie[1]->Text()},
        {QStringLiteral("DateDernMAJ"), date.isValid() ? QVariant(date) : QVariant()},
        {QStringLiteral("MotifMAJ"), Saisie[6]->Text()},
        {QStringLiteral("note"), note_},
    };
    // Left empty without a supplement form; otherwise it writes the supplementary fields to the
    // row it is given.
    std::function<void(dao::Recordset*)> supplements;
    if (supplement_)
        supplements = [this](dao::Recordset* rs) { EcritChampsFiche(rs, supplement_->RubSup, dernierSupplement_); };
    if (!editor_->enregistre(champs, supplements, codeLibre))
        return false;
    if (codeLibre)
        SignaleCodeAttribue(code, editor_->code(), windowTitle());
    codePropose_.clear();
    // Replacing an existing work uses up no new code, so the last code is recorded only for a true
    // creation.
    if (!modeModif_ && !remplace)
        EcritDernierCode(QStringLiteral("ElementOuv"), editor_->code());
    relitListeApresEnregistrement();
    // Needs the prices from before the save, so prixStockes_ is renewed after it; swapped, the old
    // and new prices would be the same. The renewed ones serve the next save.
    editor_->apresEnregistrement(modeModif_, prixStockes_);
    prixStockes_ = editor_->prix();
    afterSave(depuisValider);
    return true;
}

void frmElemOuv::afterSave(bool depuisValider)
{
    // A window opened through CodeAGerer is treated after any save as if Valider had been pressed.
    RecordFormFrame::afterSave(depuisValider || viaCodeAGerer_);
}

void frmElemOuv::boutonFiche(int Index)
{
    switch (Index) {
    case 1:
        // The remembered field and cell are forgotten only once the save succeeds; after a refusal
        // they still tell where the user was.
        if (saveRecord(true)) {
            texteFocus_.clear();
            celluleFocus_.clear();
        }
        break;
    case 2:
        // Complement, insertion and deletion act on the grid's current place, so they do nothing
        // unless the grid has the focus; button 3 goes to ficheComposante without this test.
        if (grilleFocus_)
            grid_.ActiveComplement();
        break;
    case 3:
        ficheComposante();
        break;
    case 4:
        if (grilleFocus_)
            insereLigne();
        break;
    case 5:
        if (grilleFocus_)
            supprimeLigne();
        break;
    case 6:
        // May be null, as elsewhere in this form, and the button then does nothing.
        if (supplement_)
            supplement_->Ouvre();
        break;
    case 7:
        BasculeLibelle();
        break;
    default:
        break;
    }
}

void frmElemOuv::ModifUtil()
{
    // Stays set until a record is loaded or a creation prepared, both of which clear it as a late
    // step.
    modifie_ = true;
}
