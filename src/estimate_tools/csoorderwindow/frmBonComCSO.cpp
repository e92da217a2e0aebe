#include "estimate_tools/csoorderwindow/frmBonComCSO.h"

#include "company/services/CompanyServices.h"
#include "core/forms/Feuilles.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "estimate_tools/consumption/ForecastPrint.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "estimate_tools/csoorders/EstimateOrders.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "parties/letterwindow/frmLettreType.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace consumption;

namespace {

const QString kOrderCaption = QStringLiteral("Bon de commande CSO");
const QString kOrderErrorCaption = QStringLiteral("Prévision des devis");
const QString kOrderEdition = QStringLiteral("DEVCONSO");
constexpr int kOrderRight = 110;

// The estimate row of this window is captioned as the order it makes.
const documents::DocumentKind& orderedEstimates()
{
    static const documents::DocumentKind kind = [] {
        documents::DocumentKind k = documents::devis();
        k.caption = QStringLiteral("Commande:");
        return k;
    }();
    return kind;
}

} // namespace

frmBonComCSO::frmBonComCSO(QWidget* parent)
    : printing::EditionWindowFrame(QStringLiteral("frmBonComCSO"), kOrderCaption, parent), devis_(orderedEstimates())
{
    setErrorCaption(kOrderErrorCaption);
    newsFolder_ = QDir(startup::programFolder()).filePath(QStringLiteral("Tarifs_CSO"));
    build();
}

frmBonComCSO::~frmBonComCSO() = default;

ctl::StdSais* frmBonComCSO::choice(const QString& name, const QString& format, const QString& value)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(name);
    field->setTypeChamp(entry::TypeChoice);
    field->setFormat(format);
    field->SetText(value);
    return field;
}

void frmBonComCSO::build()
{
    QVBoxLayout* layout = frameLayout();
    auto* grid = new QGridLayout;
    int row = 0;
    const auto label = [&](const char* text) { grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0); };
    devis_.addRow(this, grid, row++);
    Code = devis_.code;
    Libelle = devis_.label;
    TxtTous = devis_.all;
    label("Critère de Tri :");
    Tri = choice(QStringLiteral("Tri"), QStringLiteral("&Code;&Désignation;#F"), QStringLiteral("C"));
    grid->addWidget(Tri, row++, 1);
    label("Classement:");
    // Shown only: the lines always come in ascending order.
    Classement = choice(QStringLiteral("Classement"), QStringLiteral("&Croissant;&Décroissant;#F"), QStringLiteral("C"));
    grid->addWidget(Classement, row++, 1);
    const LayoutRows rows = addLayoutRows(grid, row, kOrderEdition);
    Parametrage = rows.parametrage;
    NomParametrage = rows.nom;
    Sortie = rows.sortie;
    Sortie->setFormat(
        QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;&Commande internet;#F"));
    Sortie->SetText(QStringLiteral("E"));
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    ProgressBarre = new QProgressBar(this);
    ProgressBarre->setObjectName(QStringLiteral("ProgressBarre"));
    ProgressBarre->setVisible(false);
    layout->addWidget(ProgressBarre);

    addButtonBar({"&Quitter;Ech", "&Valider;F2", "&Lettre Entête;F6"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmBonComCSO* frmBonComCSO::Previsions(QWidget* parent)
{
    if (!VerifieDroitAcces(kOrderRight))
        return nullptr;
    auto* form = new frmBonComCSO(parent);
    return openedOver(parent, form, form->charge(), form->Code);
}

bool frmBonComCSO::charge()
{
    bool opened = false;
    const bool ok = handleErrors(QStringLiteral("Prévisions des devis (FL)"), [&] {
        dao::Database& db = *companyDatabase();
        if (!devis_.open(QStringLiteral("!#Edition du bon de commande impossible :@aucun devis n'est défini."),
                         kOrderCaption))
            return;
        const int numero = printing::LitParamDefaut(kOrderEdition);
        if (numero <= 0) {
            printing::AvertitAucunParametrage(kOrderCaption);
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

lists::frmZUVListe* frmBonComCSO::listeDevis() const
{
    return devis_.list();
}

QChar frmBonComCSO::sortOrder() const
{
    return Tri->Text() == QLatin1String("C") ? QLatin1Char('C') : QLatin1Char('D');
}

void frmBonComCSO::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (ZL)", [&] { devis_.FromZUVListe(FListe, TypeListe, indexBouton); });
}

void frmBonComCSO::Bouton_Click(int Index)
{
    if (sending_)
        return;
    guard(" (BC)", [&] {
        switch (Index) {
        case 0: close(); break;
        case 1: validate(); break;
        case 2: editLetter(); break;
        default: break;
        }
    });
}

void frmBonComCSO::validate()
{
    if (Sortie->Text() == QLatin1String("C"))
        send();
    else
        print();
}

void frmBonComCSO::editLetter()
{
    QPointer<frmBonComCSO> self(this);
    frmLettreType::FromDevFac(this, QStringLiteral("Lettre d'en-tête [Prévision des devis]"), lettre_, false,
                              [self](const QString& texte) {
                                  if (self)
                                      self->GetLettre(texte);
                              });
}

void frmBonComCSO::send()
{
    guard(" (EC)", [&] {
        dao::Database& db = *companyDatabase();
        csoorders::OrderRunHooks hooks;
        hooks.newsFolder = newsFolder_;
        hooks.progress = [this](int done, int total) {
            ProgressBarre->setRange(0, total);
            ProgressBarre->setValue(done);
            QCoreApplication::processEvents();
        };
        QPointer<frmBonComCSO> self(this);
        hooks.reply = [self](const QString& page) {
            if (self && csoorders::csoLink().showReply)
                csoorders::csoLink().showReply(self, page);
        };
        const QStringList codes = estimateupdate::devisATraiter(db, devis_.choice());
        sending_ = true;
        ProgressBarre->setVisible(true);
        struct Done {
            frmBonComCSO* form;
            ~Done()
            {
                form->sending_ = false;
                form->ProgressBarre->setVisible(false);
            }
        } done{this};
        csoorders::sendEstimateOrders(db, table_, codes, sortOrder(), kOrderCaption,
                                        QDir::temp().filePath(QStringLiteral("ZUVCSO.html")), hooks);
    });
}

void frmBonComCSO::print(QChar output)
{
    guard(" (T)", [&] {
        const printing::EditionBusy busy;
        AfficheEtat(QStringLiteral("Préparation de l'édition en cours ..."));
        dao::Database& db = *companyDatabase();
        ForecastOptions options;
        options.sousTraitance = false;
        options.classement = sortOrder();
        answers_ = std::make_unique<ForecastPrintAnswers>(
            db, table_, options, estimateupdate::devisATraiter(db, devis_.choice()), lettre_);
        printing::DescriptionEdition edition;
        edition.TypeEdition = kOrderEdition;
        edition.NumParam = layoutNumber();
        edition.Sortie = outputOf(Sortie, output, QLatin1Char('E'));
        edition.Exemplaires = copies();
        edition.Titre = kOrderCaption;
        edition.Feuille = this;
        printing::LanceEdition(edition);
        answers_->closeRows();
    });
}

QVariant frmBonComCSO::FROMZUVIMPR(int Msg, const QVariantList& ARG)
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

void frmBonComCSO::searchFocused(QWidget* focus, bool)
{
    if (focus == Code)
        guard(" (SR)", [this] { devis_.search(); });
    else if (focus == Parametrage)
        guard(" (SR)", [this] { chooseLayout(); });
}

void frmBonComCSO::closeEvent(QCloseEvent* e)
{
    if (sending_) {
        AfficheMessage(QStringLiteral("!#Envoi de commande en cours.@Interruption impossible."), kOrderCaption);
        e->ignore();
        return;
    }
    EditionWindowFrame::closeEvent(e);
}

void frmBonComCSO::release()
{
    // The work is given back whatever fails before.
    try {
        devis_.release();
        answers_.reset();
        if (loaded())
            dropForecastTable(*companyDatabase(), table_);
    } catch (...) {
    }
    TravailExclusifEnCours(kOrderRight);
}
