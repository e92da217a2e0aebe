#include "estimate_tools/estimateupdatewindow/frmDevisActua.h"

#include "company/services/CompanyServices.h"
#include "company/vat/ListeTva.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "dialogs/progress/frmProgression.h"
#include "estimate_tools/estimateupdate/EstimateUpdate.h"
#include "estimate_tools/updatereportwindow/BatchRunWindow.h"
#include "library/scopefield/ScopeField.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Recordset.h"
#include "platform/entry/EntryFormat.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace estimateupdate;

namespace {

const QString kCaption = QStringLiteral("Actualisation des tarifs");
const QString kTitreMessages = QStringLiteral("Actualisation des devis");
const QString kOui = QStringLiteral("O");
const QString kNon = QStringLiteral("N");

bool oui(const ctl::StdSais* field) { return field->Text() == kOui; }

} // namespace

frmDevisActua::frmDevisActua(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDevisActua"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

frmDevisActua::~frmDevisActua() = default;

template <class Body>
void frmDevisActua::guard(const char* tag, Body&& body)
{
    if (!handleErrors(kCaption + QLatin1String(tag), std::forward<Body>(body)) && !closing_)
        close();
}

ctl::StdSais* frmDevisActua::yesNo(const QString& name)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(name);
    field->setTypeChamp(entry::TypeChoice);
    field->setFormat(QStringLiteral("&Oui;&Non;#F"));
    field->SetText(kNon);
    return field;
}

void frmDevisActua::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Devis:"), this), 0, 0);
    Code = new ctl::StdSais(this);
    Code->setObjectName(QStringLiteral("Code"));
    Code->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1"));
    top->addWidget(Code, 0, 1);
    Libelle = new QLabel(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setMinimumWidth(260);
    top->addWidget(Libelle, 0, 2);
    top->setColumnStretch(2, 1);
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    layout->addLayout(top);

    auto* tarifs = new QGroupBox(this);
    auto* gt = new QGridLayout(tarifs);
    Tarifs = new ctl::StdCoche(QStringLiteral("Tarifs"), tarifs);
    Tarifs->setObjectName(QStringLiteral("Tarifs"));
    gt->addWidget(Tarifs, 0, 0, 1, 2);
    const char* const tarifCaptions[] = {"Recalcul du P.V.:", "M.A.J. sous-traitance :"};
    for (int i = 0; i < 2; ++i) {
        OptionTarifs[size_t(i)] = yesNo(QStringLiteral("OptionTarifs%1").arg(i));
        gt->addWidget(new QLabel(QString::fromUtf8(tarifCaptions[i]), tarifs), i + 1, 0);
        gt->addWidget(OptionTarifs[size_t(i)], i + 1, 1);
    }
    layout->addWidget(tarifs);

    auto* tva = new QGroupBox(this);
    auto* gv = new QGridLayout(tva);
    Tva = new ctl::StdCoche(QStringLiteral("TVA"), tva);
    Tva->setObjectName(QStringLiteral("Tva"));
    gv->addWidget(Tva, 0, 0, 1, 2);
    const char* const tvaCaptions[] = {"Appliquer les taux du dossier:", "Appliquer les codes des fiches:",
                                       "Appliquer un taux unique :", "Appliquer les comptes associés:"};
    int row = 1;
    for (int i = 0; i < 4; ++i) {
        OptionTva[size_t(i)] = yesNo(QStringLiteral("OptionTva%1").arg(i));
        if (i == 3) {
            CodeTva = new ctl::StdSais(tva);
            CodeTva->setObjectName(QStringLiteral("CodeTva"));
            CodeTva->setTypeChamp(entry::TypeChoice);
            gv->addWidget(new QLabel(QStringLiteral("Taux TVA:"), tva), row, 0);
            gv->addWidget(CodeTva, row++, 1);
        }
        gv->addWidget(new QLabel(QString::fromUtf8(tvaCaptions[i]), tva), row, 0);
        gv->addWidget(OptionTva[size_t(i)], row++, 1);
    }
    layout->addWidget(tva);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        buttons->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(buttons);

    for (ctl::StdCoche* box : {Tarifs, Tva})
        connect(box, &QCheckBox::toggled, this, [this] { appliqueRegles(); });
    for (int i = 0; i < 3; ++i)
        connect(OptionTva[size_t(i)], &QLineEdit::textChanged, this, [this] { appliqueRegles(); });
}

frmDevisActua* frmDevisActua::Actualisation(QWidget* parent)
{
    auto* form = new frmDevisActua(parent);
    if (!form->charge()) {
        form->close();
        return nullptr;
    }
    OuvreFeuille(parent, form, form->Code);
    return form;
}

bool frmDevisActua::charge()
{
    bool opened = false;
    guard(" (FL)", [&] {
        devis_ = openTableOnIndex(companyDatabase().get(), QStringLiteral("Devis"), QStringLiteral("Code"));
        devis_->SetLockEdits(false);
        if (VerifieTableVide(devis_.get())) {
            AfficheMessage(QStringLiteral("!#Actualisation impossible : la liste est vide."), kTitreMessages);
            return;
        }
        progression_ = new frmProgression({}, this);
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
        scope_->setRefusal([](dao::Recordset* rs) {
            if (!LitValeurChamp(rs, QStringLiteral("Locked")).toBool())
                return false;
            AfficheMessage(QStringLiteral("i#Ce devis ne peut pas être modifié."), QStringLiteral("Information"));
            return true;
        });
        connect(Code, &ctl::StdSais::lostFocus, this, [this] {
            if (!closing_ && loaded_)
                guard(" (SLF)", [this] { scope_->left(); });
        });
        CodeTva->setFormat(ListeTva());
        CodeTva->SetText(QString::number(TauxTvaDefaut()));
        CentreFeuille(this);
        opened = true;
    });
    if (!opened)
        return false;
    appliqueRegles();
    loaded_ = true;
    return true;
}

frmProgression* frmDevisActua::progression() const
{
    return progression_;
}

lists::frmZUVListe* frmDevisActua::listeDevis() const
{
    return scope_ ? scope_->list() : nullptr;
}

void frmDevisActua::appliqueRegles()
{
    if (applying_)
        return;
    applying_ = true;
    for (ctl::StdSais* f : OptionTarifs)
        f->setEnabled(Tarifs->isChecked());
    const bool tva = Tva->isChecked();
    ctl::StdSais* const taux = OptionTva[0];
    ctl::StdSais* const fiches = OptionTva[1];
    ctl::StdSais* const unique = OptionTva[2];
    taux->setEnabled(tva);
    if (tva) {
        const auto enable = [](ctl::StdSais* f, bool on) {
            f->setEnabled(on);
            if (!on && f->Text() != kNon)
                f->SetText(kNon);
        };
        enable(fiches, !oui(unique));
        enable(unique, oui(taux) && !oui(fiches));
        fiches->setEnabled(!oui(unique));
        CodeTva->setEnabled(unique->isEnabled() && oui(unique));
        OptionTva[3]->setEnabled(oui(fiches) || oui(unique));
    } else {
        for (ctl::StdSais* f : {fiches, unique, CodeTva, OptionTva[3]})
            f->setEnabled(false);
    }
    applying_ = false;
}

Options frmDevisActua::options() const
{
    Options o;
    o.tarifs = Tarifs->isChecked();
    o.recalculPV = o.tarifs && oui(OptionTarifs[0]);
    o.sousTraitance = o.tarifs && oui(OptionTarifs[1]);
    o.tva = Tva->isChecked();
    o.tauxDossier = o.tva && oui(OptionTva[0]);
    o.codesFiches = o.tva && oui(OptionTva[1]);
    o.tauxUnique = o.tva && oui(OptionTva[2]);
    o.codeTva = quint8(CodeTva->Text().toInt());
    o.comptes = o.tva && oui(OptionTva[3]);
    return o;
}

void frmDevisActua::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (ZL)", [&] { scope_->FromZUVListe(FListe, TypeListe, indexBouton); });
}

void frmDevisActua::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0)
            close();
        else if (Index == 1)
            valide();
    });
}

void frmDevisActua::valide()
{
    const Options o = options();
    const QString refus = refusOptions(o);
    if (!refus.isEmpty()) {
        AfficheMessage(refus, kTitreMessages);
        if (o.tarifs || o.tva)
            DonneFocus(OptionTva[0]);
        return;
    }
    const PorteeMaj champ = scope_->portee();
    const Portee portee = champ.genre == PorteeMaj::Code        ? Portee::UnDevis
                          : champ.genre == PorteeMaj::Selection ? Portee::Selection
                                                                : Portee::Tous;
    if (AfficheMessage(texteConfirmation(o, portee, champ.code), kTitreMessages, QStringLiteral("+&Confirmer;-&Annuler"))
        != 1)
        return;
    QStringList selection;
    for (const QVariant& cle : champ.cles)
        selection << cle.toString();
    guard(" (Trait)", [&] { lance(o, portee, champ.code, selection); });
    if (!closing_)
        close();
}

void frmDevisActua::lance(const Options& o, Portee portee, const QString& code, const QStringList& selection)
{
    dao::Database& db = *companyDatabase();
    const QStringList codes = devisATraiter(db, portee, code, selection);
    if (codes.isEmpty())
        return;
    const Resultat resultat = lanceAvecProgression(
        *progression_, [&](Suivi& suivi) { return actualiseDevis(db, o, codes, suivi); });
    montreResultat(this, resultat, kCaption, QStringLiteral("Compte-rendu de l'actualisation des tarifs"));
}

void frmDevisActua::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        if (focusWidget() == Code)
            guard(" (SR)", [this] { scope_->search(); });
        return;
    }
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, 0);
}

void frmDevisActua::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        closing_ = true;
        unload();
    }
    QWidget::closeEvent(e);
}

void frmDevisActua::unload()
{
    // Whatever fails here, the window still goes.
    try {
        if (scope_)
            scope_->release();
        if (progression_)
            progression_->FinProgress();
        FermeRecordset(devis_);
        loaded_ = false;
    } catch (...) {
    }
    LibereFeuille(this);
}
