#include "taxes/vatreportwindow/frmEditTVA.h"

#include "company/lifecycle/BasesSociete.h"
#include "company/services/CompanyServices.h"
#include "company/services/FinanceLink.h"
#include "core/errors/HandleErrors.h"
#include "core/format/Dates.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/Periode.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "printing/ChercheParamEdition.h"
#include "printing/layoutfield/LayoutField.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Edition TVA sur encaissements / décaissements");
const QString kTypeEdition = QStringLiteral("TVAENC");
constexpr int kRight = 83;
enum Field { TypeTva = 0, Debut = 1, Fin = 2, Parametrage = 4, Sortie = 5 };

QChar firstLetter(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

} // namespace

frmEditTVA::frmEditTVA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmEditTVA"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

frmEditTVA::~frmEditTVA() = default;

template <class Body>
void frmEditTVA::guard(const char* tag, Body&& body)
{
    if (!handleErrors([this, tag] { return windowTitle() + QLatin1String(tag); }, std::forward<Body>(body))
        && !closing_)
        close();
}

ctl::StdSais* frmEditTVA::addField(int index, const QString& caption, int type, const QString& format)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(QStringLiteral("Saisie%1").arg(index));
    if (type == entry::TypeDate) {
        field->setEntryFormat(format);
    } else {
        field->setTypeChamp(type);
        field->setFormat(format);
    }
    Saisie[size_t(index)] = field;
    auto* grid = static_cast<QGridLayout*>(layout()->itemAt(0)->layout());
    const int row = grid->rowCount();
    auto* texte = new QLabel(caption, this);
    texte->setObjectName(QStringLiteral("Texte%1").arg(index));
    grid->addWidget(texte, row, 0);
    grid->addWidget(field, row, 1);
    connect(field, &ctl::StdSais::gotFocus, this, [this, index] { fieldEntered(index); });
    connect(field, &ctl::StdSais::lostFocus, this, [this, index] { fieldLeft(index); });
    connect(field, &ctl::StdSais::searchRequested, this, [this, index] { guard(" (SK)", [&] { search(index); }); });
    field->installEventFilter(this);
    return field;
}

void frmEditTVA::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    addField(TypeTva, QStringLiteral("Type TVA :"), entry::TypeChoice,
             QStringLiteral("&Collectée;&Déductible;Collecté&e/Déductible;#F"));
    addField(Debut, QStringLiteral("Date de début :"), entry::TypeDate, QStringLiteral("D RCH Obl=N "));
    addField(Fin, QStringLiteral("Date de fin :"), entry::TypeDate, QStringLiteral("D RCH Obl=N "));
    addField(Parametrage, QStringLiteral("Paramétrage:"), entry::TypeNumber, QStringLiteral("2.0;B;G>0;R"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setMinimumWidth(160);
    grid->addWidget(Label4, grid->rowCount() - 1, 2);
    addField(Sortie, QStringLiteral("Sortie:"), entry::TypeChoice,
             QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(captions[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton"));
        Bouton[size_t(i)]->setProperty("Index", i);
        buttons->addWidget(Bouton[size_t(i)]);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    layout->addLayout(buttons);
}

frmEditTVA* frmEditTVA::ActiveForm(QWidget* FParent)
{
    if (!lienFinancier()) {
        AfficheMessage(QStringLiteral("i#Le lien avec le financier n'est pas actif.@@Veuillez installer le logiciel "
                                      "ZUVKYB Financier,@puis indiquer dans le menu initialisation avec@quel dossier "
                                      "vous souhaitez travailler."),
                       QStringLiteral("Accès à ZUVKYB Financier"));
        return nullptr;
    }
    auto* form = new frmEditTVA(FParent);
    if (!form->Charge()) {
        form->close();
        return nullptr;
    }
    OuvreFeuille(FParent, form);
    return form;
}

bool frmEditTVA::Charge()
{
    registered_ = VerifieDroitAcces(kRight);
    if (!registered_)
        return false;
    setWindowTitle(kCaption);
    const int numero = printing::LitParamDefaut(kTypeEdition);
    if (numero == 0) {
        printing::AvertitAucunParametrage(windowTitle());
        return false;
    }
    bool opened = false;
    guard(" (FL)", [&] {
        Saisie[TypeTva]->SetText(QStringLiteral("C"));
        Saisie[Parametrage]->SetText(QString::number(numero));
        ChercheParamEdition(kTypeEdition, numero, Label4);
        Saisie[Sortie]->SetText(QString(printing::SortieParDefaut()));
        const QString today = FormateDateCourte(QDate::currentDate());
        Saisie[Debut]->SetText(today);
        Saisie[Fin]->SetText(today);
        tables_ = taxes::VatWorkTables::forWorkstation(QString(taskContext().own.letter).trimmed());
        std::shared_ptr<dao::Database> base = companyDatabase();
        if (!base)
            return;
        answers_ = std::make_unique<taxes::VatReportAnswers>(*base, lienFinancier(), tables_);
        answers_->programme = QCoreApplication::applicationName();
        answers_->onError = [this](const QString& where, const runtime::RuntimeError& e) {
            return GereErreur(windowTitle() + where, e) == 0;
        };
        opened = true;
    });
    if (!opened)
        return false;
    loaded_ = true;
    LitPositionFiche(this);
    return true;
}

void frmEditTVA::fieldEntered(int index)
{
    guard(" (SGF)", [&] {
        if (index != focused_) {
            focused_ = index;
            former_ = Saisie[size_t(index)]->Text();
        }
        QString etat;
        if (index == Debut || index == Fin)
            etat = QStringLiteral("F4 : Calendrier");
        else if (index == Parametrage)
            etat = QStringLiteral("F4 : Liste des paramétrages");
        AfficheEtat(etat);
    });
}

void frmEditTVA::fieldLeft(int index)
{
    if (closing_ || !isActiveWindow() || focusWidget() == Bouton[0])
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (ErreurSaisie()) {
            field->SetText(former_);
            AfficheErreurSaisie(field);
            return;
        }
        if (index == Parametrage) {
            printing::ValideParametrage(kTypeEdition, field, former_, Label4);
            return;
        }
        if (index == Sortie && KeyLostFocus() == 13)
            Bouton_Click(1);
    });
}

void frmEditTVA::search(int index)
{
    if (index == Debut) {
        frmCalendrier::PopupCalendrier(this, Saisie[Debut], Saisie[Fin]);
    } else if (index == Fin) {
        frmCalendrier::PopupCalendrier(this, Saisie[Fin]);
    } else if (index == Parametrage) {
        printing::ChoisitParametrage(kTypeEdition, Saisie[Parametrage], Label4, &copies_);
        setWindowTitle(kCaption);
    }
}

bool frmEditTVA::videTables()
{
    std::shared_ptr<dao::Database> base = companyDatabase();
    if (base && taxes::prepareWorkTables(*base, tables_))
        return true;
    AfficheMessage(QStringLiteral("!#Impossible de réaliser l'édition.@Veuillez lancez une réorganisation des données."),
                   windowTitle());
    return false;
}

QVariant frmEditTVA::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (FAI)", [&] {
        if (answers_)
            answer = answers_->FROMZUVIMPR(Msg, ARG);
    });
    return answer;
}

void frmEditTVA::Imprime()
{
    guard(" (I)", [&] {
        if (focused_ >= 0)
            Saisie[size_t(focused_)]->setFocus();
        windowhooks::busyPointer(true);
        struct Restore {
            ~Restore()
            {
                AfficheEtat(QString());
                windowhooks::busyPointer(false);
            }
        } restore;
        bool ready = false;
        guard(" (CTT)", [&] { ready = videTables(); });
        if (!ready || !answers_)
            return;
        AfficheEtat(QStringLiteral("Impression en cours ..."));
        answers_->dateDebut = Saisie[Debut]->Text();
        answers_->dateFin = Saisie[Fin]->Text();
        answers_->settings = taxes::VatReportSettings::fromCompany();
        printing::DescriptionEdition edition;
        edition.TypeEdition = kTypeEdition;
        edition.NumParam = Saisie[Parametrage]->Text().toInt();
        edition.Sortie = firstLetter(Saisie[Sortie]->Text());
        edition.Exemplaires = copies_;
        edition.Titre = windowTitle();
        edition.Feuille = this;
        printing::LanceEdition(edition);
    });
    // A computation that the error handler stopped closes the window.
    if (answers_ && answers_->stopped() && !closing_)
        close();
}

void frmEditTVA::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0) {
            close();
        } else if (Index == 1) {
            VerifiePeriode(Saisie[Debut], Saisie[Fin]);
            if (answers_)
                answers_->typeEdition = Saisie[TypeTva]->Text().trimmed();
            Imprime();
        }
    });
}

bool frmEditTVA::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded_) {
        GestFleches(-1);
        if (focused_ >= 0)
            Saisie[size_t(focused_)]->setFocus();
    }
    return QWidget::event(e);
}

bool frmEditTVA::eventFilter(QObject* watched, QEvent* e)
{
    // The focus a field gets back with its window counts as entering it
    // when another field was entered last.
    if (e->type() == QEvent::FocusIn)
        for (int index = 0; index < int(Saisie.size()); ++index)
            if (Saisie[size_t(index)] && watched == Saisie[size_t(index)] && index != focused_)
                fieldEntered(index);
    return QWidget::eventFilter(watched, e);
}

void frmEditTVA::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        for (int index = 0; index < int(Saisie.size()); ++index)
            if (Saisie[size_t(index)] && Saisie[size_t(index)]->hasFocus())
                guard(" (SK)", [&] { search(index); });
        e->accept();
        return;
    }
    if (isActiveWindow()) {
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, 0);
    }
    e->accept();
}

void frmEditTVA::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        closing_ = true;
        unload();
    }
    QWidget::closeEvent(e);
}

void frmEditTVA::unload()
{
    // Whatever fails here, the window still goes.
    try {
        if (loaded_)
            if (std::shared_ptr<dao::Database> base = companyDatabase())
                taxes::prepareWorkTables(*base, tables_);
        if (registered_)
            TravailExclusifEnCours(kRight);
        registered_ = false;
        answers_.reset();
        if (loaded_)
            EcritPositionFiche(this);
        loaded_ = false;
        focused_ = -1;
        former_.clear();
    } catch (...) {
    }
    LibereFeuille(this);
}
