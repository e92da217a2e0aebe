#include "library/workwindow/frmElemOuv.h"

#include "library/workwindow/CreationArticle.h"

#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/workrecord/SupprimeOuvrages.h"
#include "library/workrecord/WorkEditor.h"

#include "company/fields/DecimalFields.h"
#include "company/settings/ParametresSociete.h"
#include "company/fields/VatField.h"
#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FieldRows.h"
#include "core/errors/GereErreur.h"
#include "core/forms/Feuilles.h"
#include "core/forms/RecordBar.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/positions/PositionFiche.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/records/frmSupplement.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/DisplaySuspended.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTitre = QStringLiteral("Fiche Ouvrage");
const QString kCreer = QStringLiteral(" [Créer]");
const QString kModifier = QStringLiteral(" [Modifier]");
const QString kCopier = QStringLiteral(" [Copier]");
const QString kControle = QStringLiteral("Contrôle de saisie");
constexpr int kDroitSaisie = 32;
constexpr int kDroitSuppression = 33;
constexpr int kDroitImpression = 34;
constexpr int kLargeurCode = 20;

struct Champ {
    const char* nom;
    const char* texte;
    const char* format;
    int type;
};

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

frmElemOuv::frmElemOuv(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmElemOuv"));
    setWindowTitle(kTitre);
    build();
}

// The binding goes first: the widgets going away must not call a grid that
// is already gone.
frmElemOuv::~frmElemOuv()
{
    unloading_ = true;
    ownedByList_ = false;
    if (loaded_)
        unload();
    delete binding_;
    binding_ = nullptr;
    grid_.setDataBase(nullptr);
}

QLayout* frmElemOuv::buildFields()
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < 15; ++i) {
        const Champ& c = kChamps[i];
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QString::fromLatin1(c.nom));
        field->setTypeChamp(c.type);
        if (*c.format)
            field->setFormat(QString::fromUtf8(c.format));
        Saisie[size_t(i)] = field;
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] { champEntre(i); });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] {
            if (i == kChampTva && Tva)
                Tva->show();
            champQuitte(i);
        });
        connect(field, &QLineEdit::textChanged, this, [this, i] { champChange(i); });
        connect(field, &ctl::StdSais::searchRequested, this, [this, i] { rechercheChamp(i, false); });
    }
    for (int i : {5, 12})
        Saisie[size_t(i)]->setReadOnly(true);
    Saisie[5]->setFocusPolicy(Qt::NoFocus);
    Saisie[12]->setFocusPolicy(Qt::NoFocus);
    AppliqueListeTva(Saisie[kChampTva]);
    Saisie[14]->installEventFilter(this);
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
    TxtLib = new QLabel(QStringLiteral("Libellé:"), this);
    TxtLib->setObjectName(QStringLiteral("TxtLib"));
    TxtTec = new QLabel(QStringLiteral("Technique:"), this);
    TxtTec->setObjectName(QStringLiteral("TxtTec"));
    TxtTec->hide();
    Libelle = new QPlainTextEdit(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setTabChangesFocus(true);
    Libelle->installEventFilter(this);
    Libelle->setMaximumHeight(Libelle->fontMetrics().lineSpacing() * 4);
    auto* labels = new QVBoxLayout;
    labels->addWidget(TxtLib);
    labels->addWidget(TxtTec);
    labels->addStretch();
    grid->addLayout(labels, 9, 0);
    grid->addWidget(Libelle, 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* frmElemOuv::buildButtons()
{
    auto* bar = new QHBoxLayout;
    const RecordBar recordBar = addRecordBar(this, bar);
    PrecSuiv = recordBar.precSuiv;
    Note = recordBar.note;
    for (int i = 0; i < 2; ++i)
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { ouvreNote(); }); });
    const char* const captions[] = {"&Quitter;Ech",  "&Valider;F2",      "&Complément;F6", "&Fiche;F7",
                                    "Insérer;F9",    "Suppr.;F10",       "&Supplément;F3", "&Technique;"};
    for (int i : {2, 3, 4, 5, 6, 7, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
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

bool frmElemOuv::charge()
{
    if (loaded_)
        return true;
    setProperty("HelpContext", 595);
    if (!VerifieDroitAcces(kDroitSaisie))
        return false;
    loaded_ = true;
    try {
        base_ = companyDatabase();
        if (!base_)
            throw runtime::RuntimeError(3420, QStringLiteral("ElementOuv"));
        ouvrages_ = openTableOnIndex(base_.get(), QStringLiteral("ElementOuv"), QStringLiteral("Code"));
        editor_ = std::make_unique<works::WorkEditor>(kTitre);
        editor_->setArticleCreator([this](const QString& code) { return CreeArticle(this, code); });
        AppliqueFormatsDecimales(this);
        AppliqueListeTva(Saisie[kChampTva]);
        supplement_ = new frmSupplement(this);
        supplement_->InitForm(this, ouvrages_.get(), Bouton[6], dernierSupplement_);
        InitialiseGrille();
    } catch (...) {
        GereErreur(QStringLiteral("Ouvrages (FL)"));
        unload();
        return false;
    }
    LitPositionFiche(this);
    return true;
}

void frmElemOuv::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    unloading_ = true;
    AfficheEtat(QString());
    filtreOuvrages_.reset();
    filtreArticles_.reset();
    delete supplement_.data();
    dernierSupplement_ = -1;
    if (grid_.finParamDone() && !isMinimized())
        grid_.StockerParametrage();
    FermeRecordset(ouvrages_);
    TravailExclusifEnCours(kDroitSaisie);
    EcritPositionFiche(this);
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    modeModif_ = modifie_ = copie_ = viaCodeAGerer_ = false;
    note_.clear();
    champActif_ = -1;
    unloading_ = false;
    if (ownedByList_ && !liste_)
        deleteLater();
}

void frmElemOuv::setMode(const QString& suffixe)
{
    setWindowTitle(kTitre + suffixe);
}

void frmElemOuv::CodeAGerer(const QVariant& Code, int Op)
{
    const QString code = Code.toString().trimmed();
    if (code.isEmpty())
        return;
    if (code.contains(QLatin1Char('(')) || code.contains(QLatin1Char(')'))) {
        AfficheMessage(QStringLiteral("!#Le code ouvrage ne peut contenir de parenthèses !"),
                       QStringLiteral("Code invalide"));
        return;
    }
    QWidget* appelant = QApplication::activeWindow();
    if (!charge()) {
        unload();
        return;
    }
    guard(" (DZ)", [&] {
        viaCodeAGerer_ = true;
        copie_ = false;
        modeModif_ = Op == 1;
        setMode(modeModif_ ? kModifier : kCreer);
        GereFicheOuvrage(Affiche, code);
        ActivePrecSuiv(this, false);
        OuvreFeuille(appelant == this ? nullptr : appelant, this);
    });
}

void frmElemOuv::FromZUVListe(QObject* F, const QString& TypeListe, int indexBouton)
{
    FromZUVListe(qobject_cast<lists::frmZUVListe*>(F), TypeListe, indexBouton);
}

void frmElemOuv::FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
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
        return;
    }
    if (est("FOURNI")) {
        if (indexBouton == 0 && F && F->EnregValide()) {
            Saisie[3]->SetText(F->GetID().toString());
            guard(" (SLF)", [&] {
                if (sousTraitantQuitte())
                    dateMotif(3);
            });
        }
        return;
    }
    suitListe(this, F);
    switch (indexBouton) {
    case 0:
        filtreOuvrages_.reset();
        filtreArticles_.reset();
        break;
    case -1:
        if (loaded_ && isVisible() && !enregistrement_)
            guard(" (DZ)", [&] {
                if (!modeModif_) {
                    modeModif_ = true;
                    copie_ = false;
                    setMode(kModifier);
                }
                GereFicheOuvrage(Affiche, currentCode(F));
            });
        break;
    case 1:
    case 2:
    case 5: {
        const QString code = indexBouton == 1 ? QString() : currentCode(F);
        if (indexBouton != 1 && code.isEmpty())
            return;
        if (!charge())
            return;
        guard(" (DZ)", [&] {
            windowhooks::busyPointer(true);
            viaCodeAGerer_ = false;
            modeModif_ = indexBouton == 2;
            copie_ = indexBouton == 5;
            setMode(indexBouton == 1 ? kCreer : indexBouton == 2 ? kModifier : kCopier);
            GereFicheOuvrage(copie_ ? Copie : Affiche, code);
            windowhooks::busyPointer(false);
            BasculeFiche(this, F, false);
            OuvreFeuille(F, this);
        });
        break;
    }
    case 3:
        if (!VerifieDroitAcces(kDroitSuppression))
            return;
        if (lists::ConfirmeSuppression(F, QStringLiteral("suppression"), QStringLiteral("ouvrage"), false, QString(),
                                       false, false, 597))
            SupprElem(F);
        TravailExclusifEnCours(kDroitSuppression);
        break;
    case 4:
        if (!VerifieDroitAcces(kDroitImpression))
            return;
        setProperty("HelpContext", 598);
        handleErrors(QStringLiteral("Ouvrages (FL)"),
                     [&] { ImprimeListeFiche(F, QStringLiteral("Ouvrages"), F, QStringLiteral("LISTOUV"), 0); });
        TravailExclusifEnCours(kDroitImpression);
        break;
    case 13:
        FiltreListeFamille(F, indexBouton, filtreOuvrages_, QStringLiteral("FAMOUV"));
        break;
    default:
        break;
    }
}

void frmElemOuv::SupprElem(lists::frmZUVListe* FListe)
{
    if (!FListe)
        return;
    AfficheEtat(QStringLiteral("Suppression en cours ..."));
    {
        const lists::DisplaySuspended suspended(FListe);
        handleErrors([&] { return windowTitle() + QStringLiteral(" (SE)"); },
                     [&] { ::SupprElem(chosenCodes(FListe)); });
    }
    AfficheEtat(QString());
    FListe->DeselectionGlobale(false);
    FListe->RegénèreRcs();
}

// Show ------------------------------------------------------------------

void frmElemOuv::GereFicheOuvrage(Operation op, const QString& code)
{
    champActif_ = -1;
    ActivePrecSuiv(this, modeModif_ && liste_);
    Saisie[0]->setEnabled(false);
    if (!modeModif_ && op != Copie) {
        prepareCreation(code);
        return;
    }
    litOuvrage(code);
    if (op == Copie) {
        Saisie[0]->setEnabled(true);
        Saisie[0]->SetText(ProchainCode(ouvrages_.get(), QStringLiteral("Code"), kLargeurCode).toString());
        ouvrages_->SetIndex(QStringLiteral("Code"));
        editor_->setCode(Saisie[0]->Text());
        if (supplement_)
            supplement_->setTitre(QStringLiteral("Supplément Ouvrage [Créer]"));
        DonneFocus(Saisie[0]);
    }
}

void frmElemOuv::prepareCreation(const QString& code)
{
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        for (ctl::StdSais* s : Saisie)
            s->SetText(QString());
        note_.clear();
        OuvreMemo(2, this, Note, note_);
        libStd_.clear();
        libTec_.clear();
        Libelle->setPlainText(QString());
        if (techAffiche_)
            BasculeLibelle();
        Label[2]->clear();
        Label[3]->clear();
        Saisie[5]->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
        if (supplement_) {
            supplement_->ReInitForm(dernierSupplement_);
            supplement_->setTitre(QStringLiteral("Supplément Ouvrage [Créer]"));
        }
    }
    QString propose = code;
    if (propose.isEmpty())
        propose = ProchainCode(ouvrages_.get(), QStringLiteral("Code"), kLargeurCode).toString();
    ouvrages_->SetIndex(QStringLiteral("Code"));
    // An unknown code gives an empty work.
    editor_->charge(QString());
    editor_->setCode(propose);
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
    DonneFocus(code.isEmpty() ? static_cast<QWidget*>(Saisie[0]) : Saisie[1]);
    modifie_ = false;
}

void frmElemOuv::litOuvrage(const QString& code)
{
    windowhooks::busyPointer(true);
    const bool trouve = ChercheCle(ouvrages_.get(), QStringLiteral("="), {code});
    windowhooks::busyPointer(false);
    if (!trouve)
        return;
    const QScopedValueRollback<bool> loading(chargement_, true);
    dao::Recordset* rs = ouvrages_.get();
    const auto texte = [&](const char* champ) { return LitValeurChamp(rs, QString::fromLatin1(champ)).toString(); };
    libStd_ = texte("libellestd");
    libTec_ = texte("LibelleTec");
    Libelle->setPlainText(techAffiche_ ? libTec_ : libStd_);
    Saisie[0]->SetText(texte("Code"));
    Saisie[2]->SetText(texte("Famille"));
    afficheFamille(Saisie[2]->Text());
    Saisie[4]->SetText(texte("MotCle"));
    Saisie[3]->SetText(texte("SsTrait"));
    afficheFournisseur(Saisie[3]->Text());
    Saisie[1]->SetText(texte("Unite"));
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
                              + libStd_.trimmed() + QLatin1Char(']'));
        AfficheChampsFiche(rs, supplement_->RubSup, dernierSupplement_);
    }
    editor_->charge(code);
    prixStockes_ = editor_->prix();
    // Stored prices may be stale: the fields show the components' current
    // ones, written only if the work is saved.
    ChargeComposantes();
    modifie_ = false;
    if (modeModif_ && isVisible())
        DonneFocus(Saisie[1]);
}

void frmElemOuv::afficheFamille(const QString& code)
{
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
    auto articles = openTableOnIndex(base_.get(), QStringLiteral("ElementArt"), QStringLiteral("Code"));
    if (ChercheCle(articles.get(), QStringLiteral("="), {code})) {
        AfficheMessage(QStringLiteral("!#Ce code correspond à un article !@Vous ne pouvez pas l'utiliser pour un "
                                      "ouvrage."),
                       kControle);
        if (Saisie[0]->isEnabled())
            DonneFocus(Saisie[0]);
        return false;
    }
    if (libStd_.trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le libellé doit être renseigné !"), kControle);
        if (techAffiche_)
            BasculeLibelle();
        DonneFocus(Libelle);
        return false;
    }
    return true;
}

bool frmElemOuv::enregistre(bool depuisValider)
{
    if (Libelle->hasFocus())
        libelleQuitte();
    if (modeModif_ && !modifie_) {
        apresEnregistrement(depuisValider);
        return true;
    }
    if (!ControleFicheOuvrage())
        return false;
    const QString code = Saisie[0]->Text().trimmed();
    bool remplace = false;
    if (!modeModif_ && ChercheCle(ouvrages_.get(), QStringLiteral("="), {code})) {
        if (AfficheMessage(QStringLiteral("?#Ce code correspond à une fiche existante.@@Souhaitez-vous la remplacer ?"),
                           windowTitle(), QStringLiteral("&Remplacer;+-&Annuler"))
            != 1)
            return false;
        remplace = true;
    }
    editor_->setCode(code);
    QDate date = QDate::fromString(Saisie[5]->Text(), QStringLiteral("dd/MM/yy"));
    if (date.isValid() && date.year() < 1950)
        date = date.addYears(100);
    QString libelle = libStd_;
    libelle.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QVariantMap champs{
        {QStringLiteral("libellestd"), libStd_},
        {QStringLiteral("Libelle"), libelle.left(50)},
        {QStringLiteral("LibelleTec"), libTec_},
        {QStringLiteral("Famille"), Saisie[2]->Text().trimmed()},
        {QStringLiteral("MotCle"), Saisie[4]->Text()},
        {QStringLiteral("SsTrait"), Saisie[3]->Text().trimmed()},
        {QStringLiteral("Unite"), Saisie[1]->Text()},
        {QStringLiteral("DateDernMAJ"), date.isValid() ? QVariant(date) : QVariant()},
        {QStringLiteral("MotifMAJ"), Saisie[6]->Text()},
        {QStringLiteral("note"), note_},
    };
    std::function<void(dao::Recordset*)> supplements;
    if (supplement_)
        supplements = [this](dao::Recordset* rs) { EcritChampsFiche(rs, supplement_->RubSup, dernierSupplement_); };
    if (!editor_->enregistre(champs, supplements))
        return false;
    if (!modeModif_ && !remplace)
        EcritDernierCode(QStringLiteral("ElementOuv"), code);
    modifie_ = false;
    if (liste_) {
        const QScopedValueRollback<bool> busy(enregistrement_, true);
        liste_->RegénèreRcs();
    }
    editor_->apresEnregistrement(modeModif_, prixStockes_);
    prixStockes_ = editor_->prix();
    apresEnregistrement(depuisValider);
    return true;
}

void frmElemOuv::apresEnregistrement(bool depuisValider)
{
    if (modeModif_) {
        if (depuisValider || viaCodeAGerer_)
            unload();
    } else if (copie_ || viaCodeAGerer_) {
        unload();
    } else {
        GereFicheOuvrage(Affiche, QString());
    }
}

bool frmElemOuv::quitte()
{
    if (modifie_) {
        const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                     QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
        if (r == 3)
            return false;
        if (r == 1) {
            const bool modif = modeModif_;
            // The save closes a modified work itself.
            if (!enregistre(false))
                return false;
            if (modif && !loaded_)
                return true;
        }
    }
    unload();
    return true;
}

void frmElemOuv::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (!loaded_)
            return;
        switch (Index) {
        case 0:
            quitte();
            break;
        case 1:
            if (enregistre(true)) {
                texteFocus_.clear();
                celluleFocus_.clear();
            }
            break;
        case 2:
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
            if (supplement_)
                supplement_->Ouvre();
            break;
        case 7:
            BasculeLibelle();
            break;
        default:
            break;
        }
    });
}

void frmElemOuv::PRECSUIV_CLICK(int Index)
{
    guard(" (PSC)", [&] {
        lists::frmZUVListe* liste = liste_;
        if (!loaded_ || !liste || grilleFocus_ || !enregistre(false))
            return;
        stepList(liste, Index);
    });
}

void frmElemOuv::ModifUtil()
{
    modifie_ = true;
}

void frmElemOuv::closeEvent(QCloseEvent* e)
{
    if (loaded_ && !unloading_) {
        bool ferme = true;
        guard(" (BC)", [&] { ferme = quitte(); });
        if (!ferme) {
            e->ignore();
            return;
        }
    }
    e->accept();
}
