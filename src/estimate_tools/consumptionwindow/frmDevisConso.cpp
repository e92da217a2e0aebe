#include "estimate_tools/consumptionwindow/frmDevisConso.h"

#include "company/services/CompanyServices.h"
#include "core/forms/Feuilles.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "estimate_tools/consumption/ForecastPrint.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "parties/letterwindow/frmLettreType.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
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

frmDevisConso::frmDevisConso(QWidget* parent)
    : printing::EditionWindowFrame(QStringLiteral("frmDevisConso"), kCaption, parent), devis_(documents::devis())
{
    setErrorCaption(kErrorCaption);
    build();
}

frmDevisConso::~frmDevisConso() = default;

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
    QVBoxLayout* layout = frameLayout();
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
    devis_.addRow(this, grid, row++);
    Code = devis_.code;
    Libelle = devis_.label;
    TxtTous = devis_.all;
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
    const LayoutRows rows = addLayoutRows(grid, row, kTypeEdition);
    Parametrage = rows.parametrage;
    NomParametrage = rows.nom;
    Sortie = rows.sortie;
    Sortie->SetText(QStringLiteral("E"));
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    addButtonBar({"&Quitter;Ech", "&Valider;F2", "&Lettre Entête;F6"}, Bouton.data(), [this](int n) { Bouton_Click(n); });

    connect(Analyse, &QLineEdit::textChanged, this, [this] { analysisChanged(); });
    analysisChanged();
}

frmDevisConso* frmDevisConso::Previsions(QWidget* parent)
{
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    auto* form = new frmDevisConso(parent);
    return openedOver(parent, form, form->charge(), form->Code);
}

bool frmDevisConso::charge()
{
    bool opened = false;
    const bool ok = handleErrors(kCaption + QStringLiteral(" (FL)"), [&] {
        dao::Database& db = *companyDatabase();
        if (!devis_.open(QStringLiteral("!#Prévision impossible :@aucun devis n'est défini."), kCaption))
            return;
        const int numero = printing::LitParamDefaut(kTypeEdition);
        if (numero <= 0) {
            printing::AvertitAucunParametrage(kCaption);
            return;
        }
        showLayout(numero);
        Sortie->SetText(QString(printing::SortieParDefaut()));
        devis_.attach(this, this, false);
        connect(Code, &ctl::StdSais::lostFocus, this, [this] {
            if (!closing() && loaded())
                guard(" (SLF)", [this] { devis_.left(); });
        });
        table_ = forecastTableName();
        dropForecastTable(db, table_);
        lettre_.clear();
        CentreFeuille(this);
        opened = true;
    });
    if (!ok || !opened)
        return false;
    setLoaded(true);
    return true;
}

lists::frmZUVListe* frmDevisConso::listeDevis() const
{
    return devis_.list();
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
    guard(" (ZL)", [&] { devis_.FromZUVListe(FListe, TypeListe, indexBouton); });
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

void frmDevisConso::print(QChar output)
{
    guard(" (T)", [&] {
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        dao::Database& db = *companyDatabase();
        answers_ = std::make_unique<ForecastPrintAnswers>(
            db, table_, options(), estimateupdate::devisATraiter(db, devis_.choice()), lettre_);
        printing::DescriptionEdition edition;
        edition.TypeEdition = kTypeEdition;
        edition.NumParam = layoutNumber();
        edition.Sortie = outputOf(Sortie, output, QLatin1Char('E'));
        edition.Exemplaires = copies();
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

void frmDevisConso::searchFocused(QWidget* focus, bool)
{
    if (focus == Code)
        guard(" (SR)", [this] { devis_.search(); });
    else if (focus == Parametrage)
        guard(" (SR)", [this] { chooseLayout(); });
}

void frmDevisConso::release()
{
    // The work is given back whatever fails before.
    try {
        devis_.release();
        answers_.reset();
        if (loaded())
            dropForecastTable(*companyDatabase(), table_);
    } catch (...) {
    }
    TravailExclusifEnCours(kDroit);
}
