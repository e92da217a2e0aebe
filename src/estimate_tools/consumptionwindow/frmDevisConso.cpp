#include "estimate_tools/consumptionwindow/frmDevisConso.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "estimate_tools/consumption/ForecastPrint.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "library/scopefield/ScopeField.h"
#include "parties/letterwindow/frmLettreType.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"
#include "printing/ChercheParamEdition.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace consumption;

namespace {

const QString kCaption = QStringLiteral("Prévisions des devis");
const QString kErrorCaption = QStringLiteral("Prévision des devis");
const QString kTypeEdition = QStringLiteral("DEVCONSO");
constexpr int kDroit = 54;

bool yes(const ctl::StdSais* field) { return field->Text() == QLatin1String("O"); }

} // namespace

frmDevisConso::frmDevisConso(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDevisConso"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

frmDevisConso::~frmDevisConso() = default;

template <class Body>
void frmDevisConso::guard(const char* tag, Body&& body)
{
    if (!handleErrors(kErrorCaption + QLatin1String(tag), std::forward<Body>(body)) && !closing_)
        close();
}

ctl::StdSais* frmDevisConso::choice(const QString& name, const QString& format, const QString& value)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(name);
    field->setTypeChamp(entry::TypeChoice);
    field->setFormat(format);
    field->SetText(value);
    return field;
}

void frmDevisConso::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* types = new QGroupBox(QStringLiteral("Type"), this);
    auto* gt = new QHBoxLayout(types);
    const char* const captions[] = {"&Fourniture", "&Main-d'oeuvre", "M&atériel"};
    for (std::size_t i = 0; i < Type.size(); ++i) {
        Type[i] = new ctl::StdCoche(QString::fromUtf8(captions[i]), types);
        Type[i]->setObjectName(QStringLiteral("Type%1").arg(i));
        Type[i]->setChecked(i == 0);
        gt->addWidget(Type[i]);
        connect(Type[i], &QCheckBox::toggled, this, [this, box = Type[i]] { typeToggled(box); });
    }
    layout->addWidget(types);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto label = [&](const char* text) { grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0); };
    label("Devis:");
    Code = new ctl::StdSais(this);
    Code->setObjectName(QStringLiteral("Code"));
    Code->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1"));
    grid->addWidget(Code, row, 1);
    Libelle = new QLabel(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setMinimumWidth(260);
    grid->addWidget(Libelle, row++, 2);
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    label("Sous-traitance :");
    SousTraitance = choice(QStringLiteral("SousTraitance"), QStringLiteral("&Oui;&Non;#F"), QStringLiteral("O"));
    grid->addWidget(SousTraitance, row++, 1);
    label("Analyse :");
    Analyse = choice(QStringLiteral("Analyse"), QStringLiteral("&Globale;par &Fournisseur;par &Tranche;par &Ouvrage;#F"),
                     QStringLiteral("G"));
    grid->addWidget(Analyse, row++, 1);
    label("Classement:");
    Classement = choice(QStringLiteral("Classement"), QStringLiteral("par &Code;par &Désignation;#F"),
                        QStringLiteral("C"));
    grid->addWidget(Classement, row++, 1);
    TxtUnParPage = new QLabel(this);
    TxtUnParPage->setObjectName(QStringLiteral("TxtUnParPage"));
    grid->addWidget(TxtUnParPage, row, 0);
    UnParPage = choice(QStringLiteral("UnParPage"), QStringLiteral("&Oui;&Non;#F"), QStringLiteral("N"));
    grid->addWidget(UnParPage, row++, 1);
    label("Paramétrage:");
    Parametrage = new ctl::StdSais(this);
    Parametrage->setObjectName(QStringLiteral("Parametrage"));
    Parametrage->setEntryFormat(QStringLiteral("N2.0 RCH AFF=0: Cad=G"));
    grid->addWidget(Parametrage, row, 1);
    NomParametrage = new QLabel(this);
    NomParametrage->setObjectName(QStringLiteral("NomParametrage"));
    NomParametrage->setMinimumWidth(240);
    grid->addWidget(NomParametrage, row++, 2);
    label("Sortie:");
    Sortie = choice(QStringLiteral("Sortie"), QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"),
                    QStringLiteral("E"));
    grid->addWidget(Sortie, row++, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const boutons[] = {"&Quitter;Ech", "&Valider;F2", "&Lettre Entête;F6"};
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(boutons[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(buttons);

    connect(Analyse, &QLineEdit::textChanged, this, [this] { analysisChanged(); });
    connect(Parametrage, &ctl::StdSais::gotFocus, this, [this] {
        formerLayout_ = Parametrage->Text();
        AfficheEtat(QStringLiteral("F4 : Liste des paramétrages"));
    });
    connect(Parametrage, &ctl::StdSais::lostFocus, this, [this] { layoutLeft(); });
    connect(Parametrage, &ctl::StdSais::searchRequested, this, [this] { guard(" (SR)", [&] { chooseLayout(); }); });
    analysisChanged();
}

frmDevisConso* frmDevisConso::Previsions(QWidget* parent)
{
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    auto* form = new frmDevisConso(parent);
    if (!form->charge()) {
        form->close();
        return nullptr;
    }
    OuvreFeuille(parent, form, form->Code);
    return form;
}

bool frmDevisConso::charge()
{
    bool opened = false;
    const bool ok = handleErrors(kCaption + QStringLiteral(" (FL)"), [&] {
        dao::Database& db = *companyDatabase();
        devis_ = openTableOnIndex(&db, QStringLiteral("Devis"), QStringLiteral("Code"));
        devis_->SetLockEdits(false);
        if (VerifieTableVide(devis_.get())) {
            AfficheMessage(QStringLiteral("!#Prévision impossible :@aucun devis n'est défini."), kCaption);
            return;
        }
        const int numero = printing::LitParamDefaut(kTypeEdition);
        if (numero <= 0) {
            printing::AvertitAucunParametrage(kCaption);
            return;
        }
        Parametrage->SetText(QString::number(numero));
        ChercheParamEdition(kTypeEdition, numero, NomParametrage);
        Sortie->SetText(QString(printing::SortieParDefaut()));
        scope_ = new ScopeField(this, this, Code, Libelle, TxtTous, devis_.get(),
                                {QStringLiteral("DEVIS"), QStringLiteral("F4 : Sélection des devis"),
                                 QStringLiteral("Sélection des devis"),
                                 QStringLiteral("!#Ce devis n'existe pas.@@Appuyez sur la touche F4, ou cliquez "
                                                "sur@l'icône de recherche pour consulter la liste."),
                                 QStringLiteral("Devis"), QString(), 1000, true});
        scope_->setDescription([](dao::Recordset* rs) {
            return LitValeurChamp(rs, QStringLiteral("Date")).toDate().toString(QStringLiteral("dd/MM/yy"))
                + QStringLiteral(" - ") + LitValeurChamp(rs, QStringLiteral("Nom")).toString();
        });
        connect(Code, &ctl::StdSais::lostFocus, this, [this] {
            if (!closing_ && loaded_)
                guard(" (SLF)", [this] { scope_->left(); });
        });
        table_ = forecastTableName();
        dropForecastTable(db, table_);
        lettre_.clear();
        CentreFeuille(this);
        opened = true;
    });
    if (!ok || !opened)
        return false;
    loaded_ = true;
    return true;
}

lists::frmZUVListe* frmDevisConso::listeDevis() const
{
    return scope_ ? scope_->list() : nullptr;
}

void frmDevisConso::typeToggled(ctl::StdCoche* box)
{
    for (const ctl::StdCoche* t : Type)
        if (t->isChecked())
            return;
    // At least one type stays checked.
    box->setChecked(true);
}

void frmDevisConso::analysisChanged()
{
    const QString a = Analyse->Text();
    const bool shown = a == QLatin1String("F") || a == QLatin1String("T") || a == QLatin1String("O");
    TxtUnParPage->setText(a == QLatin1String("F")   ? QStringLiteral("1 Fourn./Page :")
                          : a == QLatin1String("T") ? QStringLiteral("1 Tranche/Page :")
                                                    : QStringLiteral("1 Ouvrage/Page :"));
    TxtUnParPage->setVisible(shown);
    UnParPage->setVisible(shown);
}

ForecastOptions frmDevisConso::options() const
{
    ForecastOptions o;
    o.fournitures = Type[0]->isChecked();
    o.mainOeuvre = Type[1]->isChecked();
    o.materiel = Type[2]->isChecked();
    o.sousTraitance = yes(SousTraitance);
    const QString a = Analyse->Text();
    o.analyse = a.isEmpty() ? QLatin1Char('G') : a.at(0);
    o.classement = Classement->Text() == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('C');
    o.unParPage = UnParPage->isVisible() && yes(UnParPage);
    return o;
}

void frmDevisConso::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (ZL)", [&] { scope_->FromZUVListe(FListe, TypeListe, indexBouton); });
}

void frmDevisConso::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        switch (Index) {
        case 0: close(); break;
        case 1: print(); break;
        case 2: editLetter(); break;
        default: break;
        }
    });
}

void frmDevisConso::editLetter()
{
    QPointer<frmDevisConso> self(this);
    frmLettreType::FromDevFac(this, QStringLiteral("Lettre d'en-tête [Prévision des devis]"), lettre_, false,
                              [self](const QString& texte) {
                                  if (self)
                                      self->GetLettre(texte);
                              });
}

void frmDevisConso::layoutLeft()
{
    if (closing_ || !loaded_ || !isActiveWindow())
        return;
    guard(" (SLF)", [&] {
        if (ErreurSaisie()) {
            Parametrage->SetText(formerLayout_);
            AfficheErreurSaisie(Parametrage);
            return;
        }
        if (printing::ValideParametrage(kTypeEdition, Parametrage, formerLayout_, NomParametrage))
            formerLayout_ = Parametrage->Text();
    });
}

void frmDevisConso::chooseLayout()
{
    if (printing::ChoisitParametrage(kTypeEdition, Parametrage, NomParametrage, &copies_))
        formerLayout_ = Parametrage->Text();
}

void frmDevisConso::print(QChar output)
{
    guard(" (T)", [&] {
        windowhooks::busyPointer(true);
        struct Restore {
            ~Restore()
            {
                windowhooks::busyPointer(false);
                AfficheEtat(QString());
            }
        } restore;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        dao::Database& db = *companyDatabase();
        const PorteeMaj champ = scope_->portee();
        const auto portee = champ.genre == PorteeMaj::Code        ? estimateupdate::Portee::UnDevis
                            : champ.genre == PorteeMaj::Selection ? estimateupdate::Portee::Selection
                                                                  : estimateupdate::Portee::Tous;
        QStringList selection;
        for (const QVariant& cle : champ.cles)
            selection << cle.toString();
        answers_ = std::make_unique<ForecastPrintAnswers>(
            db, table_, options(), estimateupdate::devisATraiter(db, portee, champ.code, selection), lettre_);
        const QString sortie = Sortie->Text();
        printing::DescriptionEdition edition;
        edition.TypeEdition = kTypeEdition;
        edition.NumParam = Parametrage->Text().toInt();
        edition.Sortie = !output.isNull() ? output : sortie.isEmpty() ? QLatin1Char('E') : sortie.at(0);
        edition.Exemplaires = copies_;
        edition.Titre = kCaption;
        edition.Feuille = this;
        printing::LanceEdition(edition);
        answers_->closeRows();
    });
}

QVariant frmDevisConso::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    if (Msg == printing::kCallPrintAgain) {
        const QString sortie = ARG.value(0).toString();
        print(sortie.isEmpty() ? QChar() : sortie.at(0));
        return QVariant();
    }
    QVariant answer;
    guard(" (T)", [&] {
        if (answers_)
            answer = answers_->answer(Msg, ARG);
    });
    return answer;
}

void frmDevisConso::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        if (focusWidget() == Code)
            guard(" (SR)", [this] { scope_->search(); });
        else if (focusWidget() == Parametrage)
            guard(" (SR)", [this] { chooseLayout(); });
        return;
    }
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, 0);
}

void frmDevisConso::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        closing_ = true;
        unload();
    }
    QWidget::closeEvent(e);
}

void frmDevisConso::unload()
{
    // Whatever fails here, the window still goes.
    try {
        if (scope_)
            scope_->release();
        answers_.reset();
        FermeRecordset(devis_);
        if (loaded_)
            dropForecastTable(*companyDatabase(), table_);
        loaded_ = false;
    } catch (...) {
    }
    TravailExclusifEnCours(kDroit);
    LibereFeuille(this);
}
