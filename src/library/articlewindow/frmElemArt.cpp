/*
 * Runs the article record form: it builds the fields, loads a record into them, and checks, saves,
 * copies and deletes articles. The prices live in prix_ and the accounts per VAT code in two
 * arrays of six; the fields mostly show that state, and collecte() gathers it with the typed texts
 * for saving. Supplier rows, stock, VAT accounts and supplement have their own windows, which
 * report back through the Let and Get methods. A record is loaded with chargement_ raised, so that
 * filling fields is not taken for typing, and modifie_ is lowered once it is shown.
 */
#include "library/articlewindow/frmElemArt.h"

#include "library/articlerecord/ArticleSave.h"
#include "library/articlerecord/ArticleDeletion.h"
#include "library/articles/TypeArticle.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/subforms/frmElemPA.h"
#include "library/subforms/frmElemStock.h"
#include "library/works/WorkRepricing.h"

#include "company/fields/DecimalFields.h"
#include "company/fields/VatField.h"
#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/forms/FormOpening.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/forms/RecordBar.h"
#include "core/positions/PositionFiche.h"
#include "core/forms/Tooltips.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "core/messages/WindowHooks.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/frmSupplement.h"
#include "core/records/FicheListe.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyleOptionFrame>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Fiche Article");
constexpr int kLargeurCode = 20;

// The frame's definition of the form.
const lists::RecordFormDefinition kDefinition{.titre = kTitre, .etiquetteChargement = kTitre,
    .table = QStringLiteral("ElementArt"), .element = QStringLiteral("article"),
    .titreImpression = QStringLiteral("Articles"), .edition = QStringLiteral("LISTART"),
    .note = QStringLiteral("Article"), .droitSaisie = 27, .droitSuppression = 28, .droitImpression = 29,
    .aideFiche = 21, .aideSuppression = 814, .largeurCode = kLargeurCode};

// One row per field, and the row's position is the index in Saisie, the number used throughout
// this code. Inserting a row in the middle would shift every later field, so the two column lists,
// the price table in affichePrix() and collecte() would all have to follow.
struct Champ {
    const char* libelle;  // empty: none
    const char* format;
    int type;
    const char* longFormat = nullptr;
};

// The two account formats differ only in their last part: sales accounts begin with 7, purchase
// accounts with 6.
const char* const kCompteVente = "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=7[0-9]*";
const char* const kCompteAchat = "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=6[0-9]*";

// The size must equal the 22 given to the base class in the constructor and the bound of the loop
// in buildFields().
const Champ kChamps[22] = {
    {"Référence:", "20;M;S", entry::TypeText},
    {"Type:", "&Fourniture;&Main d'oeuvre;M&atériel;", entry::TypeChoice},
    {"Déboursé sec:", "8.P;>0;B", entry::TypeNumber},
    {"Frais généraux:", "3.4;B;>0;<999.9999", entry::TypeNumber},
    {"Prix de revient:", "8.P;>0;B", entry::TypeNumber},
    {"Bénéfice:", "3.4;B;>-999.9999;<999.9999", entry::TypeNumber},
    {"Prix de vente H.T.:", "8.P;>0;B", entry::TypeNumber},
    {"Marge nette H.T.:", "8.P;B", entry::TypeNumber},
    {"Marge nette en %:", "2.2;B;<99.99", entry::TypeNumber},
    {"Taux TVA:", "", entry::TypeChoice},
    {"P.V. T.T.C.:", "8.P;>0;B", entry::TypeNumber},
    {"Famille:", "16;M;R;S", entry::TypeText},
    {"Mot clé:", "", entry::TypeText, "A20"},
    {"Compte Vente:", "7;F", entry::TypeAccount, kCompteVente},
    {"Compte Achat:", "6;F", entry::TypeAccount, kCompteAchat},
    {"Information:", "30;m", entry::TypeText},
    {"", "30;m", entry::TypeText},
    {"", "", entry::TypeText},
    {"Mise à jour:", "", entry::TypeText, "A20"},
    {"Coef. multiplicateur:", "3.6;B;>0", entry::TypeNumber},
    {"Unité:", "3;m", entry::TypeText},
    {"Fournisseur:", "", entry::TypeText},
};

} // namespace

frmElemArt::frmElemArt(QWidget* parent) : LibraryRecordForm(kDefinition, 22, parent)
{
    setObjectName(QStringLiteral("frmElemArt"));
    setWindowTitle(kTitre);
    build();
}

// detruit() is called here and not left to the base destructor: by then this class's part is gone,
// and virtual calls would no longer reach its overrides.
frmElemArt::~frmElemArt()
{
    detruit();
}

// Creates the 22 fields first, in index order, then places them in the order of the two lists.
// Creation has to be complete before placing, because one placed row can take two fields.
void frmElemArt::buildFields(QGridLayout* grid)
{
    // Two columns of fields: the article and its prices on the left, its
    // filing and accounts on the right.
    const int gauche[] = {0, 1, 2, 3, 4, 5, 19, 6, 9, 10, 7, 8};
    // Field 17, the date, is in neither list: it is placed together with 18, the reason of the
    // change.
    const int droite[] = {11, 12, 20, 13, 14, 15, 16, 18, 21};
    for (int i = 0; i < 22; ++i) {
        const Champ& c = kChamps[i];
        creeChamp(i, QStringLiteral("Saisie%1").arg(i), c.type, QString::fromUtf8(c.format),
                  c.longFormat ? QString::fromLatin1(c.longFormat) : QString());
    }
    Saisie[17]->setReadOnly(true);
    // The date read whole: the frame, margins and padding the style puts
    // around the text count too, or its last digit was cut.
    {
        QLineEdit* date = Saisie[17];
        QStyleOptionFrame frame;
        frame.initFrom(date);
        frame.lineWidth = date->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, date);
        const QMargins margins = date->textMargins() + date->contentsMargins();
        const QSize text(date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00 ")) + margins.left()
                             + margins.right() + 4,
                         date->fontMetrics().height());
        // sizeFromContents() adds what the current style draws around the text, so the width holds
        // under any style or font size.
        date->setFixedWidth(date->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, date).width());
    }
    // Besides being read-only, the date and the supplier's name take no focus, so the keyboard
    // passes over them; the code alone writes them.
    Saisie[17]->setFocusPolicy(Qt::NoFocus);
    Saisie[21]->setReadOnly(true);
    Saisie[21]->setFocusPolicy(Qt::NoFocus);
    AppliqueListeTva(Saisie[9]);
    TvaArt = new QLabel(this);
    TvaArt->setObjectName(QStringLiteral("TvaArt"));
    TvaArt->installEventFilter(this);
    LabelFam = new QLabel(this);
    LabelFam->setObjectName(QStringLiteral("LabelFam"));
    // Puts one field in the grid, its caption in column col and the field in col + 1. Columns 0
    // and 1 serve the left list, 2 and 3 the right one. A field with an empty caption, such as 16,
    // leaves its caption cell blank.
    auto place = [&](int index, int row, int col) {
        const Champ& c = kChamps[index];
        if (*c.libelle) {
            QLabel* label = forms::fieldCaption(this, QString::fromUtf8(c.libelle), index == 10 ? 100 : index,
                                                Saisie[size_t(index)]);
            grid->addWidget(label, row, col);
        }
        // The VAT choice shares its cell with the label that shows the rate, which takes the
        // remaining width.
        if (index == 9) {
            auto* box = new QHBoxLayout;
            box->addWidget(Saisie[9]);
            box->addWidget(TvaArt, 1);
            grid->addLayout(box, row, col + 1);
        } else if (index == 18) {
            // Date and reason stand side by side under the single caption "Mise à jour:", which
            // belongs to 18.
            auto* box = new QHBoxLayout;
            box->addWidget(Saisie[17]);
            box->addWidget(Saisie[18], 1);
            // The longest reason the form writes there is read whole.
            Saisie[18]->setMinimumWidth(Saisie[18]->fontMetrics().horizontalAdvance(QStringLiteral("Propriétés du stock"))
                                        + 2 * Saisie[18]->fontMetrics().averageCharWidth() + 8);
            grid->addLayout(box, row, col + 1);
        } else {
            grid->addWidget(Saisie[size_t(index)], row, col + 1);
        }
    };
    int row = 0;
    for (int index : gauche)
        place(index, row++, 0);
    // The right column counts its own rows. The family's label takes an extra one: field 11 is in
    // row 0, LabelFam in row 1, field 12 in row 2.
    row = 0;
    for (int index : droite) {
        place(index, row++, 2);
        if (index == 11)
            grid->addWidget(LabelFam, row++, 3);
    }
    // The left list has 12 fields in rows 0 to 11, so row 12 is the first one free under both
    // columns. Adding a field on the left means raising this number.
    placeLibelles(grid, 12, 5);
    valideParEntree(Saisie[16]);
}

// Lays out the grid and two rows of buttons. A button's index is its position in captions and the
// number boutonFiche() switches on, while the loop's list gives only the order on screen: 2, 3, 5
// on the first row, then 4, 6, 7 on the second, with 1 and 0 pushed to its right end.
void frmElemArt::build()
{
    auto* grid = new QGridLayout;
    buildFields(grid);
    auto* bar = new QHBoxLayout;
    ajouteBarreFiche(bar);
    const char* const captions[] = {"&Quitter;Ech",   "&Valider;F2",   "&Supplément;F3", "St&ock;F6",
                                    "&Fournisseurs;F7", "&Technique;", "&Comptes / TVA;F8", ";F7"};
    // Two rows, so the form stays narrow enough at 150 %.
    auto* bar2 = new QHBoxLayout;
    for (int i : {2, 3, 5, 4, 6, 7, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        if (i == 1)
            bar2->addStretch();
        (i == 2 || i == 3 || i == 5 ? bar : bar2)->addWidget(Bouton[size_t(i)]);
    }
    bar->addStretch();
    // The distributor's information: shown with a record that has some.
    Bouton[7]->hide();
    for (ctl::StdBout* b : Bouton)
        forms::showTooltipOnHover(b);
    // Its caption changes with the label shown: wide enough for both.
    const int marge = 2 * (Bouton[5]->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Bouton[5]) / 2 + 2) + 4;
    Bouton[5]->setMinimumWidth(marge + qMax(Bouton[5]->fontMetrics().horizontalAdvance(QStringLiteral("Technique")),
                                            Bouton[5]->fontMetrics().horizontalAdvance(QStringLiteral("Libellé"))));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bar);
    layout->addLayout(bar2);
}

void frmElemArt::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, QStringLiteral("ELEMART"), new frmElemArt, mode, QStringLiteral("frmElemArt"));
}

// Prepares what depends on the open company: decimal formats, VAT list, account formats and annex
// windows. The account format is rebuilt from kChamps each time ("7;F" becomes "7;F;R"), so
// opening again does not append a second R.
bool frmElemArt::openTables(const std::shared_ptr<dao::Database>&)
{
    AppliqueFormatsDecimales(this);
    AppliqueListeTva(Saisie[9]);
    // With an accounting program linked, the accounts offer its chart.
    if (VerifieLogicielCompta())
        for (int i : {13, 14})
            Saisie[size_t(i)]->setFormat(QString::fromUtf8(kChamps[i].format) + QStringLiteral(";R"));
    // Qt::Window makes each sub-form a window of its own although this form stays its parent.
    elemPA_ = new frmElemPA(this);
    elemPA_->setWindowFlag(Qt::Window);
    elemStock_ = new frmElemStock(this);
    elemStock_->setWindowFlag(Qt::Window);
    creeSupplement(Bouton[2]);
    return true;
}

// Takes down the annex windows, each one hidden and released before it is deleted. The tests let
// it run when openTables() has not created them.
void frmElemArt::UnloadFormsAnnexes()
{
    if (elemPA_) {
        elemPA_->hide();
        LibereFeuille(elemPA_);
        delete elemPA_.data();
    }
    if (elemStock_) {
        elemStock_->hide();
        LibereFeuille(elemStock_);
        delete elemStock_.data();
    }
    libereSupplement();
}

// The family filter is dropped along with the windows, so that it does not outlive the tables it
// was set for.
void frmElemArt::closeTables()
{
    filtreFamille_.reset();
    UnloadFormsAnnexes();
}

// Answers the lists opened from the account fields. True means the list type is handled here, even
// when nothing was copied; false leaves any other type to the caller. The chosen account goes to a
// field only on button 0, with a valid row, and when field 13 or 14 is the active one.
bool frmElemArt::otherList(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    if (TypeListe.compare(QLatin1String("LIENCP"), Qt::CaseInsensitive) != 0
        && TypeListe.compare(QLatin1String("COMPTA_CPT"), Qt::CaseInsensitive) != 0)
        return false;
    if (indexBouton == 0 && F && F->EnregValide() && (champActif_ == 13 || champActif_ == 14))
        Saisie[size_t(champActif_)]->SetText(F->GetID().toString());
    return true;
}

// Button 0 forgets the family filter; buttons 10 to 13 hand the list and the filter kept in
// filtreFamille_ to the family filter's own code. Other buttons do nothing here.
void frmElemArt::listButton(lists::frmZUVListe* F, int indexBouton)
{
    if (indexBouton == 0)
        filtreFamille_.reset();
    else if (indexBouton >= 10 && indexBouton <= 13)
        FiltreListeFamille(F, indexBouton, filtreFamille_, QStringLiteral("FAMART"));
}

void frmElemArt::deleteChosen(lists::frmZUVListe* F)
{
    if (confirmeSuppression(F))
        SupprArt(F);
}

// Deletes the chosen articles one by one and stops at the first that fails; those already deleted
// stay deleted. The works are recalculated once, after the whole batch, and not for each article.
void frmElemArt::SupprArt(lists::frmZUVListe* FListe)
{
    // Declared outside the lambda because it is read after the lambda has ended. It stays false
    // when no database is open.
    bool enFile = false;
    supprimeChoisisPar(FListe, " (SA)", [&] {
        const QStringList codes = chosenCodes(FListe);
        const auto db = companyDatabase();
        if (!db)
            return;
        ArticleDeletion suppression(*db);
        for (const QString& code : std::as_const(codes))
            if (!suppression.supprime(code))
                break;
        // Read after the loop even if it stopped early, so the works queued by the deletions that
        // did succeed are still recalculated.
        enFile = suppression.ouvragesEnFile();
    });
    if (enFile)
        RecalculeOuvrage();
}

// Show ------------------------------------------------------------------

void frmElemArt::prepareCreation(const QString& code)
{
    if (code.isEmpty() || viaCodeAGerer_) {
        // The guard covers this block only, and gives chargement_ back its former value when the
        // block ends.
        const QScopedValueRollback<bool> loading(chargement_, true);
        videFiche();
        codeFour_.clear();
        numPA_ = 0;
        urlCso_.clear();
        // The prices start anew before the default VAT code is set, since the assignment replaces
        // the whole structure, VAT code included.
        prix_ = PrixArticle();
        prix_.CodeTva = TauxTvaDefaut();
        comptesVente_ = {};
        comptesAchat_ = {};
        // Comes after the arrays are emptied and the VAT code is set, so an accounts window
        // already created does not keep the previous article's accounts.
        montreComptesTva();
        Saisie[9]->SetText(QString::number(prix_.CodeTva));
        tvaStockee_ = Saisie[9]->Text();
        Saisie[1]->SetText(QStringLiteral("F"));
        typeStocke_.clear();
        changeType(QStringLiteral("F"));
        LabelFam->clear();
        Saisie[17]->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
        if (supplement_)
            supplement_->ReInitForm(dernierSupplement_);
    }
    if (supplement_)
        supplement_->setTitre(QStringLiteral("Supplément Article [Créer]"));
    Saisie[1]->setEnabled(true);
    const QString propose = codeDeCreation(code);
    Saisie[0]->setEnabled(true);
    Saisie[0]->SetText(propose);
    // Without a given code the user starts on the code field; with one, on the type.
    DonneFocus(Saisie[code.isEmpty() ? 0 : 1]);
    // Lowered last, because the code above is written with the loading guard already released.
    modifie_ = false;
}

// Both flags are lowered before the base class acts on the record, so rows loaded for the previous
// one no longer count: the sub-forms are read again on demand, and saveRecord() leaves them out
// until then.
void frmElemArt::TraiteFiche(Operation op, const QString& code)
{
    paCharge_ = stockCharge_ = false;
    LibraryRecordForm::TraiteFiche(op, code);
}

// A copy takes the source's supplier and stock rows.
void frmElemArt::prepareCopie(const QString& code)
{
    LoadElemPA(code, false, 0);
    LoadElemStock(code, false);
}

// Reads one record and shows it. If the code is not found, the method returns with the fields
// untouched.
void frmElemArt::litFiche(const QString& code)
{
    FicheArticle f;
    windowhooks::busyPointer(true);
    const bool trouve = LitFicheArticle(table_.get(), code, f);
    windowhooks::busyPointer(false);
    if (!trouve)
        return;
    // A copy shows today's date and the reason "Copie" in place of the source's, and the code
    // field below is left as it is, so that the source's code is not written over the new one.
    if (copie_) {
        f.dateMaj = QDate::currentDate();
        f.motifMaj = QStringLiteral("Copie");
    }
    afficheFiche(f);
    if (!copie_) {
        // Showing the code is no change of the record.
        const QScopedValueRollback<bool> loading(chargement_, true);
        Saisie[0]->SetText(f.code);
    }
    // Also before the form is shown: the field is then entered as the window
    // comes up, so leaving it untouched (for the stock or supplier view)
    // compares it with what it shows, not with an earlier record's text.
    if (modeModif_)
        DonneFocus(Saisie[1]);
}

// Puts a record that was read into the form's state and fields. The order matters: the type and
// VAT code are set before the steps that read them, and prix_ is recalculated before the price
// fields are filled.
void frmElemArt::afficheFiche(const FicheArticle& f)
{
    const QScopedValueRollback<bool> loading(chargement_, true);
    Saisie[1]->SetText(f.type);
    typeStocke_ = f.type;
    activeSelonType();
    libelles_.affiche(f.libelleStd, f.libelleTec);
    prix_ = f.prix;
    numPA_ = f.numPA;
    Saisie[9]->SetText(QString::number(prix_.CodeTva));
    tvaStockee_ = Saisie[9]->Text();
    // The prices are worked out again with the company's number of decimals before they are shown.
    CalculePrixArticle(prix_, documentSettings().DecPU);
    affichePrix();
    Saisie[11]->SetText(f.famille);
    afficheFamille(f.famille);
    Saisie[12]->SetText(f.motCle);
    Saisie[20]->SetText(f.unite);
    Saisie[13]->SetText(f.compteVente);
    Saisie[14]->SetText(f.compteAchat);
    comptesVente_ = f.comptesVente;
    comptesAchat_ = f.comptesAchat;
    // The VAT code is brought into 0 to 5 to serve as an index: 7 would give 5, and -1 would give
    // 0.
    const auto tva = size_t(qBound(0, prix_.CodeTva, 5));
    // An empty account for the article's own VAT code is taken from the single account of the
    // record. Accounts of the other codes stay empty.
    if (comptesVente_[tva].isEmpty())
        comptesVente_[tva] = f.compteVente;
    if (comptesAchat_[tva].isEmpty())
        comptesAchat_[tva] = f.compteAchat;
    // Has to wait until the gaps are filled, as it copies both arrays into the accounts window.
    montreComptesTva();
    // Only a supply ("F") keeps a supplier; for the other types the code is emptied and the name
    // field with it.
    codeFour_ = f.type == QLatin1String("F") ? f.codeFour : QString();
    afficheFournisseur(codeFour_);
    Saisie[15]->SetText(f.info);
    Saisie[16]->SetText(f.suiteInfo);
    if (!f.infoCso.isEmpty() || !f.urlCso.isEmpty()) {
        Bouton[7]->show();
        Bouton[7]->setEnabled(true);
        setControlTag(Bouton[7], f.infoCso);
        urlCso_ = f.urlCso;
    }
    // A missing or invalid date leaves the field empty.
    Saisie[17]->SetText(f.dateMaj.isValid() ? f.dateMaj.toString(QStringLiteral("dd/MM/yy")) : QString());
    Saisie[18]->SetText(f.motifMaj);
    note_ = f.note;
    OuvreMemo(2, this, Note, note_);
    if (supplement_) {
        supplement_->setTitre(QStringLiteral("Supplément Article [") + f.code.trimmed() + QStringLiteral(" - ")
                              + f.libelleStd.trimmed() + QLatin1Char(']'));
        AfficheChampsFiche(table_.get(), supplement_->RubSup, dernierSupplement_);
    }
    // Whatever the filling above did to the flag, a record just shown counts as unchanged.
    modifie_ = false;
}

// The label is cleared first, so an empty or unknown code, or a company without the family table,
// shows nothing instead of the previous family.
void frmElemArt::afficheFamille(const QString& code)
{
    LabelFam->clear();
    const auto db = companyDatabase();
    if (code.isEmpty() || !db || !db->TableDefs().Contains(QStringLiteral("FamilleArticle")))
        return;
    auto rs = openTableOnIndex(db.get(), QStringLiteral("FamilleArticle"), QStringLiteral("Code"));
    if (ChercheCle(rs.get(), QStringLiteral("="), {code}))
        LabelFam->setText(LitValeurChamp(rs.get(), QStringLiteral("Libelle")).toString());
}

// nom stays empty when there is no code, no table or no such supplier, and is written in all
// cases, so an old name never remains.
void frmElemArt::afficheFournisseur(const QString& code)
{
    QString nom;
    const auto db = companyDatabase();
    if (!code.isEmpty() && db && db->TableDefs().Contains(QStringLiteral("Fournisseur"))) {
        auto rs = openTableOnIndex(db.get(), QStringLiteral("Fournisseur"), QStringLiteral("Code"));
        if (ChercheCle(rs.get(), QStringLiteral("="), {code}))
            nom = LitValeurChamp(rs.get(), QStringLiteral("Nom")).toString();
    }
    Saisie[21]->SetText(nom);
}

// Save ------------------------------------------------------------------

FicheArticle frmElemArt::collecte() const
{
    FicheArticle f;
    f.code = Saisie[0]->Text().trimmed();
    f.type = Saisie[1]->Text();
    f.libelleStd = libelles_.standard();
    f.libelleTec = libelles_.technique();
    f.note = note_;
    f.prix = prix_;
    f.numPA = numPA_;
    f.codeFour = codeFour_;
    f.famille = Saisie[11]->Text().trimmed();
    f.motCle = Saisie[12]->Text();
    f.unite = Saisie[20]->Text();
    f.compteVente = Saisie[13]->Text().trimmed();
    f.compteAchat = Saisie[14]->Text().trimmed();
    f.comptesVente = comptesVente_;
    f.comptesAchat = comptesAchat_;
    // The open window holds the latest accounts.
    if (comptesTva_)
        for (int code = 0; code <= 5; ++code) {
            f.comptesVente[size_t(code)] = comptesTva_->GetCompte(0, code);
            f.comptesAchat[size_t(code)] = comptesTva_->GetCompte(1, code);
        }
    f.info = Saisie[15]->Text();
    f.suiteInfo = Saisie[16]->Text();
    // The field holds a two-digit year, which QDate reads as one of the 1900s: "05/03/24" would be
    // 1924. WithFullYear() is there to settle the century. An empty field gives an invalid date.
    f.dateMaj = runtime::WithFullYear(QDate::fromString(Saisie[17]->Text(), QStringLiteral("dd/MM/yy")));
    f.motifMaj = Saisie[18]->Text();
    return f;
}

// Checks in turn that the code is filled, that it is not the code of a work, and that there is a
// label. It stops at the first failure, so the user sees one message at a time.
bool frmElemArt::ControleFicheArticle()
{
    const QString titre = QStringLiteral("Contrôle de saisie");
    const QString code = Saisie[0]->Text().trimmed();
    if (code.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La référence doit être renseignée !"), titre);
        DonneFocus(Saisie[0]);
        return false;
    }
    const auto db = companyDatabase();
    if (db && EstCodeOuvrage(*db, code)) {
        AfficheMessage(QStringLiteral("!#Ce code correspond à un ouvrage !@Vous ne pouvez pas l'utiliser pour un "
                                      "article."),
                       titre);
        // The focus goes to the code only if the field can take it.
        if (Saisie[0]->isVisible() && Saisie[0]->isEnabled())
            DonneFocus(Saisie[0]);
        return false;
    }
    return libelleRenseigne(titre);
}

// Writes the rows of one sub-form under the code it is given. It uses the sub-form without a test,
// so it may be called only after that sub-form was loaded, which saveRecord() sees to through
// paCharge_ and stockCharge_.
bool frmElemArt::enregistreLignes(const QString& code, bool stock)
{
    if (stock)
        return elemStock_->ValideStock(code);
    return elemPA_->ValideScroll(code);
}

// Saves the record and answers whether the form may go on: true also when there was nothing to
// save, false when a check fails, the user declines a replacement or the write does not happen.
// Everything after EnregistreArticle() runs only if the record was written.
bool frmElemArt::saveRecord(bool depuisValider)
{
    if (rienAEnregistrer(depuisValider))
        return true;
    if (!ControleFicheArticle())
        return false;
    const QString code = Saisie[0]->Text().trimmed();
    const auto db = companyDatabase();
    if (!db)
        return false;
    // True when the user left the proposed code as it was. The question about replacing an
    // existing article is then skipped, and the article may be saved under another code than the
    // one shown.
    const bool codeLibre = codeLaissePropose(code);
    bool remplace = false;
    if (!modeModif_ && !codeLibre && EstCodeArticle(*db, code)) {
        if (!remplacementAccepte(definition_.table, code))
            return false;
        remplace = true;
    }
    FicheArticle f = collecte();
    LignesArticle lignes;
    // The sub-forms loaded for this record write their rows; else the
    // supplier rows stay and the stock row gets its defaults.
    if (paCharge_)
        lignes.fournisseurs = [this](const QString& c) { return enregistreLignes(c, false); };
    if (stockCharge_)
        lignes.stock = [this](const QString& c) { return enregistreLignes(c, true); };
    // The supplement's fields are written through a callback, which receives the recordset to fill
    // from the code that saves the article.
    if (supplement_)
        lignes.supplements = [this](dao::Recordset* rs) {
            EcritChampsFiche(rs, supplement_->RubSup, dernierSupplement_);
        };
    const ArticleEnregistre r = EnregistreArticle(*db, f, modeModif_, lignes, codeLibre);
    if (!r.ecrit)
        return false;
    // From here on f.code is the article's code; code still holds the one that was shown, and the
    // user is told of both.
    if (codeLibre)
        SignaleCodeAttribue(code, f.code, windowTitle());
    codePropose_.clear();
    // The supplier row and code are taken back from f, so the form agrees with what was saved.
    numPA_ = f.numPA;
    codeFour_ = f.codeFour;
    if (f.type != QLatin1String("F"))
        afficheFournisseur(QString());
    // The last code used moves on only for a new article, not for one changed or one that replaced
    // another.
    if (!modeModif_ && !remplace)
        EcritDernierCode(QStringLiteral("ElementArt"), f.code);
    relitListeApresEnregistrement();
    // The works are marked only if a price changed, and recalculated only if the marking answers
    // true.
    if (r.changementPrix && MarqueOuvragesARecalculer(f.code))
        RecalculeOuvrage();
    afterSave(depuisValider);
    return true;
}

// The numbers are the positions of the captions in build(): 3 is the stock and 4 the suppliers,
// whatever their order on screen.
void frmElemArt::boutonFiche(int Index)
{
    switch (Index) {
    case 1:
        saveRecord(true);
        break;
    case 2:
        if (supplement_)
            supplement_->Ouvre();
        break;
    case 6:
        ouvreComptesTva();
        break;
    case 3:
        LoadElemStock(Saisie[0]->Text().trimmed(), true);
        break;
    case 4:
        LoadElemPA(Saisie[0]->Text().trimmed(), true, numPA_);
        break;
    case 5:
        BasculeLibelle();
        break;
    case 7:
        // The message appears only when the address kept from the record could not be opened.
        if (!OuvreSiteWeb(urlCso_))
            AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
        break;
    default:
        break;
    }
}

// A negative index means no field was active, and the focus is then left alone.
void frmElemArt::afterNext(int actif, int)
{
    if (actif >= 0)
        DonneFocus(Saisie[size_t(actif)]);
}

// With flActive false the rows are only loaded, as a copy needs; with true the window is also
// brought up on row NumPA. Before openTables() has created the sub-form, the call does nothing.
void frmElemArt::LoadElemPA(const QString& ID, bool flActive, int NumPA)
{
    if (!elemPA_)
        return;
    // Loaded once per record: a second opening keeps what was typed there.
    if (!paCharge_)
        elemPA_->FromElements(this, ID);
    paCharge_ = true;
    if (flActive) {
        ActiveFiche(liste_, false);
        elemPA_->ActiveScroll(NumPA);
    }
}

// Works as LoadElemPA() does, and gives the stock sub-form the article's dry cost when it is first
// loaded.
void frmElemArt::LoadElemStock(const QString& ID, bool flActive)
{
    if (!elemStock_)
        return;
    if (!stockCharge_)
        elemStock_->FromElements(ID, prix_.PA);
    stockCharge_ = true;
    if (flActive) {
        ActiveFiche(liste_, false);
        elemStock_->AffichStock(this);
    }
}

// The article seen by its sub-forms -------------------------------------

double frmElemArt::GetDebArt() const
{
    return prix_.PA;
}

// The label is cut to 30 characters and then trimmed, so a cut that falls after a space leaves
// none at the end. A blank label gives "Sans Nom".
QString frmElemArt::GetLibelle() const
{
    const QString l = libelles_.standard().left(30).trimmed();
    return l.isEmpty() ? QStringLiteral("Sans Nom") : l;
}

QString frmElemArt::GetType() const
{
    return Saisie[1]->Text();
}

// Takes a new dry cost from a sub-form and recalculates the prices before showing them, so that
// the fields agree with prix_.
void frmElemArt::LetDebArt(double pa)
{
    prix_.PA = pa;
    CalculePrixArticle(prix_, documentSettings().DecPU);
    affichePrix();
}

// Updates the supplier's code and name, then dates the change, which also marks the record as
// modified.
void frmElemArt::LetFourni(const QString& code)
{
    codeFour_ = code;
    afficheFournisseur(code);
    dateMotif(QStringLiteral("Fournisseur"));
}

void frmElemArt::LetNumPA(int numPA)
{
    numPA_ = numPA;
}

void frmElemArt::ModifUtil()
{
    modifie_ = true;
}

void frmElemArt::MotifModif(const QString& motif)
{
    dateMotif(motif);
}

// The window is created at the first request and then kept. It receives the form's accounts only
// at its creation here, so opening it again does not write over what was typed in it. If none can
// be created, the user is told the function is not available.
void frmElemArt::ouvreComptesTva()
{
    if (!comptesTva_) {
        comptesTva_ = createArticleVatAccounts();
        if (!comptesTva_) {
            AfficheNonDisponible(kTitre);
            return;
        }
        montreComptesTva();
    }
    comptesTva_->ActiveForm(this);
}

// Copies the accounts from the window into the form's arrays, the reverse of montreComptesTva().
// In both, a first argument of 0 means sales and 1 purchases. Without a window the arrays already
// hold the latest values.
void frmElemArt::litComptesTva()
{
    if (!comptesTva_)
        return;
    for (int code = 0; code <= 5; ++code) {
        comptesVente_[size_t(code)] = comptesTva_->GetCompte(0, code);
        comptesAchat_[size_t(code)] = comptesTva_->GetCompte(1, code);
    }
}

// Sends the form's state to the window: type, accounts of the six codes, then the article's VAT
// code held within 0 to 5. It overwrites all the accounts there, so call litComptesTva() first if
// they are to be kept.
void frmElemArt::montreComptesTva()
{
    if (!comptesTva_)
        return;
    comptesTva_->SetTypeArticle(Saisie[1]->Text());
    for (int code = 0; code <= 5; ++code) {
        comptesTva_->SetCompte(0, code, comptesVente_[size_t(code)]);
        comptesTva_->SetCompte(1, code, comptesAchat_[size_t(code)]);
    }
    comptesTva_->SetTvaArticle(qBound(0, prix_.CodeTva, 5));
}

void frmElemArt::LetCompteAchat(const QString& compte)
{
    Saisie[14]->SetText(compte);
}

void frmElemArt::LetCompteVente(const QString& compte)
{
    Saisie[13]->SetText(compte);
}

// Records why and when the article last changed. The guard keeps these two writes from passing for
// typing, so the record is marked as modified explicitly. The reason is cut to 20 characters, the
// length of its field; "Propriétés du stock", with 19, fits whole.
void frmElemArt::dateMotif(const QString& motif)
{
    const QScopedValueRollback<bool> loading(chargement_, true);
    Saisie[17]->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    Saisie[18]->SetText(motif.left(20));
    modifie_ = true;
}

// Refreshes all the price fields from prix_; it calculates nothing, so prix_ must be up to date
// before the call.
void frmElemArt::affichePrix()
{
    // afficheFiche() calls this with the flag already raised; the rollback restores that value and
    // does not lower it, so the rest of the loading stays covered.
    const QScopedValueRollback<bool> loading(chargement_, true);
    // Each field shows its value as its own format writes it.
    const std::pair<int, double> valeurs[] = {{2, prix_.PA},     {3, prix_.Fg},     {4, prix_.Pr},
                                              {5, prix_.Ben},    {6, prix_.Pv},     {7, prix_.Marge},
                                              {8, prix_.MargePct}, {10, prix_.PvTTC}, {19, prix_.coef}};
    for (const auto& [index, valeur] : valeurs)
        Saisie[size_t(index)]->setValeur(valeur);
    // Margins mean nothing without a cost.
    Saisie[7]->setEnabled(prix_.PA != 0);
    Saisie[8]->setEnabled(prix_.PA != 0);
    afficheTaux();
}

// Shows the rate of the current VAT code in French notation with two decimals, 5.5 as "5,50". A
// zero rate shows nothing.
void frmElemArt::afficheTaux()
{
    const double taux = TauxTva(prix_.CodeTva);
    TvaArt->setText(taux == 0 ? QString() : QLocale(QLocale::French).toString(taux, 'f', 2));
}
