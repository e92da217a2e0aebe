/*
 * Builds and runs the window that shows one body line's figures, or a whole-document figure from
 * the recap. ActiveForm is the way in: it stores the line number, type and flags, then fills the
 * entries and decides which are open, both steps reading what it stored. Afterwards
 * refreshInformation finds the visible windows on a changed line and MajInfos refills them.
 * Validating or closing hides the window, which is looked up again among the application's
 * top-level widgets at the next use. installLineInformation ties all this to the body, the recap
 * and the line-change hooks.
 */
#include "documents/lineinfowindow/frmDFInfos.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/settings/DocumentSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/SqlText.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/detailwindow/frmDFDetail.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/editor/RecalculeBloc.h"
#include "documents/lineinfowindow/InfoEntry.h"
#include "documents/recapwindow/frmDFRecap.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Format.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace body;

namespace {

const QColor kEditable(0, 0, 128);
const QColor kLocked(128, 128, 128);

QString errorTag(const char* tag) { return QStringLiteral("Informations") + QLatin1String(tag); }

} // namespace

// The window gets no Qt parent, which makes it top-level: existing() and refreshInformation() find
// it only among the top-level widgets.
frmDFInfos::frmDFInfos(frmDFCorps* corps) : QWidget(nullptr, Qt::Window), corps_(corps)
{
    setObjectName(QStringLiteral("frmDFInfos"));
    tieToBody(this, corps);
    setWindowTitle(QStringLiteral("Information"));
    build();
}

frmDFInfos::~frmDFInfos()
{
    // A window never shown has no place of its own yet, and saving it would overwrite the stored
    // one with a default position.
    if (placed_)
        place_.save(this);
    delete detail_.data();
}

frmDFInfos* frmDFInfos::existing(const frmDFCorps* corps)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* infos = qobject_cast<frmDFInfos*>(w); infos && infos->corps_ == corps)
            return infos;
    return nullptr;
}

frmDFInfos* frmDFInfos::of(frmDFCorps* corps)
{
    if (auto* made = existing(corps))
        return made;
    auto* infos = new frmDFInfos(corps);
    // InitForm must run before the first ActiveForm, which restores place_ and may lead to
    // detail_.
    infos->InitForm();
    return infos;
}

void frmDFInfos::build()
{
    std::array<QGridLayout*, 5> grids{};
    for (int f = 0; f < 5; ++f) {
        Cadre[size_t(f)] = new QGroupBox(this);
        Cadre[size_t(f)]->setObjectName(QStringLiteral("Cadre%1").arg(f));
        grids[size_t(f)] = new QGridLayout(Cadre[size_t(f)]);
    }
    std::array<int, 5> rows{};
    for (int i = 0; i < kInfoFields; ++i) {
        QGridLayout* grid = grids[size_t(infoFrame(i))];
        const int row = rows[size_t(infoFrame(i))]++;
        auto* label = new QLabel(infoCaption(i), Cadre[size_t(infoFrame(i))]);
        auto* s = new ctl::StdSais(Cadre[size_t(infoFrame(i))]);
        s->setObjectName(QStringLiteral("Saisie%1").arg(i));
        label->setBuddy(s);
        auto* devise = new QLabel(Cadre[size_t(infoFrame(i))]);
        devise->setObjectName(QStringLiteral("Devise%1").arg(i));
        grid->addWidget(label, row, 0);
        grid->addWidget(s, row, 1);
        grid->addWidget(devise, row, 2);
        Libelle[size_t(i)] = label;
        Saisie[size_t(i)] = s;
        Devise[size_t(i)] = devise;
        s->installEventFilter(this);
        connect(s, &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(s, &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
        connect(s, &ctl::StdSais::searchRequested, this, [this, i] { search(i); });
    }
    // The VAT code shows as its rate beside it; the supplier with its name.
    TauxTva = new QLabel(Cadre[2]);
    TauxTva->setObjectName(QStringLiteral("TauxTva"));
    // Row of the VAT entry, taking frame 2 to hold its fields one after another from index 15;
    // column 3 is the first one free after label, entry and currency.
    grids[2]->addWidget(TauxTva, kInfoVat - 15, 3);
    NomFournisseur = new QLabel(Cadre[2]);
    NomFournisseur->setObjectName(QStringLiteral("NomFournisseur"));
    grids[2]->addWidget(NomFournisseur, kInfoSupplier - 15 + 1, 0, 1, 4);
    Devise[kInfoVat]->hide();

    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int i) { Bouton_Click(i); });
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Détail;F5"), 1, this, [this](int i) { Bouton_Click(i); });
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(Bouton[1]);
    bar->addWidget(Bouton[0]);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Cadre[0]);
    outer->addWidget(Cadre[1]);
    outer->addWidget(Cadre[2]);
    outer->addWidget(Cadre[3]);
    outer->addWidget(Cadre[4]);
    outer->addLayout(bar);
}

frmDFDetail* frmDFInfos::InitForm()
{
    const BodyDocument& doc = corps_->document();
    place_ = WindowPlace{stationSection(), settingsPrefix(doc.devis()) + QStringLiteral("PositionInfos")};
    detail_ = new frmDFDetail;
    // The detail's changes reach this window through the body's own
    // refresh of the line information.
    detail_->InitForm(corps_, this);
    return detail_;
}

void frmDFInfos::ActiveForm(int NumLig, const CellValues& Sc_Tab)
{
    handleErrors(errorTag(" (AF)"), [&] {
        const BodyDocument& doc = corps_->document();
        numLig_ = NumLig;
        cells_ = Sc_Tab;
        const QString type = Sc_Tab[26].toString();
        // An empty type becomes a space, as there is no first character to take.
        type_ = type.isEmpty() ? QChar(u' ') : type.at(0);
        dossierEuro_ = doc.cellContext().dossierEuro;
        disabled_ = doc.readOnly();
        const bool avancement = !doc.devis();
        // avancement_ starts false, so on the first showing of an estimate the two are equal; the
        // placed_ test makes the frame be hidden all the same.
        if (avancement != avancement_ || !placed_)
            Cadre[3]->setVisible(avancement);
        avancement_ = avancement;
        const bool origineEuro = originInEuros();
        for (int i = 0; i < kInfoFields; ++i) {
            Devise[size_t(i)]->setText(infoCurrency(i, dossierEuro_, origineEuro));
            Saisie[size_t(i)]->setEntryFormat(
                infoEntryFormat(i, doc.columns().size() >= 19 ? doc.columns()[18].formatSaisie : QString()));
        }
        const bool bloc = infoShowsBlock(type_);
        Cadre[0]->setVisible(!bloc);
        Cadre[1]->setVisible(bloc);
        Bouton[1]->setVisible(bloc);
        // kind_ must be set before fill, which looks up the supplier's name only when there is a
        // kind.
        kind_ = supplierKind(type_);
        Libelle[kInfoSupplier]->setText(supplierCaption(kind_));
        fill(Sc_Tab);
        enableFields();
        const bool wholeDocument = NumLig == kWholeDocument;
        titre_ = wholeDocument ? corps_->windowTitle() : infoTitleSuffix(Sc_Tab[3].toString());
        setWindowTitle(QStringLiteral("Information ") + titre_);
        // The stored place is restored once; later showings keep the window where the user left
        // it.
        if (!placed_) {
            place_.restore(this);
            placed_ = true;
        }
        adjustSize();
        OuvreFeuille(corps_, this);
    });
}

// Refills the entries only: type, frames and open fields stay as ActiveForm set them. A visible
// recap is brought up to date too.
void frmDFInfos::MajInfos(const CellValues& InfoLig)
{
    handleErrors(errorTag(" (MajI)"), [&] {
        cells_ = InfoLig;
        fill(InfoLig);
        if (auto* recap = frmDFRecap::existing(corps_); recap && recap->isVisible())
            corps_->AffRecap();
    });
}

// Text goes in as it stands, and so does the VAT code whatever its type; the rest goes in as a
// number, where a value that does not convert counts as 0.
void frmDFInfos::put(int index, const QVariant& value)
{
    ctl::StdSais* s = Saisie[size_t(index)];
    if (value.typeId() == QMetaType::QString || index == kInfoVat)
        s->SetText(value.toString());
    else
        s->setValeur(value.toDouble());
}

void frmDFInfos::fill(const CellValues& cells)
{
    // While this is set, fieldLeft ignores a lost focus, so values written here are not sent back
    // to the body as changes.
    filling_ = true;
    const bool bloc = infoShowsBlock(type_);
    for (int i = 0; i < kInfoFields; ++i) {
        // Fields 0 to 6 and 7 to 14 are the two alternative sets, of which the hidden one is left
        // alone; later fields are filled in both cases.
        if ((i <= 6 && bloc) || (i >= 7 && i <= 14 && !bloc))
            continue;
        put(i, cells[size_t(infoCell(i, dossierEuro_))]);
    }
    // The margin on the sale price as shown.
    const int pv = bloc ? 13 : 5;
    const int pr = bloc ? 11 : 2;
    Saisie[15]->setValeur(infoMargin(Saisie[size_t(pv)]->valeur(), Saisie[size_t(pr)]->valeur()));
    showVatRate();
    showSupplierName(Saisie[kInfoSupplier]->Text().trimmed());
    colourSalePrice();
    // Taken last, from the entries themselves, so that fieldLeft later compares formatted text
    // with formatted text, the margin included.
    for (int i = 0; i < kInfoFields; ++i)
        shown_[size_t(i)] = Saisie[size_t(i)]->Text();
    filling_ = false;
}

bool frmDFInfos::editable(int index) const
{
    // These two cases must come first: the whole document has no line of its own to look up in the
    // store below.
    if (disabled_ || numLig_ == kWholeDocument)
        return false;
    if (index == 25)
        return false;
    // Outside estimates, frame 3 is open without asking the body.
    if (infoFrame(index) == 3 && avancement_)
        return true;
    // In this mode a line of type o takes just its quantity and field 18.
    if (type_ == u'o' && totalDryCostMode())
        return index == kInfoQuantity || index == 18;
    const LigneDocument& l = corps_->document().store().line(numLig_);
    return bodyTakesEntry(corps_, infoCell(index, dossierEuro_), l);
}

void frmDFInfos::enableFields()
{
    for (int i = 0; i < kInfoFields; ++i) {
        const bool on = editable(i);
        Saisie[size_t(i)]->setEnabled(on);
        if (i >= 16 && i <= kInfoQuantity) {
            QPalette p = Libelle[size_t(i)]->palette();
            p.setColor(QPalette::WindowText, on ? kEditable : kLocked);
            Libelle[size_t(i)]->setPalette(p);
        }
    }
}

void frmDFInfos::showVatRate()
{
    const int code = int(Saisie[kInfoVat]->valeur());
    const ParCodeTva& taux = corps_->document().rates();
    // Codes index the rate table from 1: code 0, or one past its end, gives rate 0, which the
    // format sends to its own third part.
    const double rate = code >= 1 && code < int(taux.size()) ? taux[size_t(code)] : 0;
    TauxTva->setText(runtime::Format(rate, QStringLiteral("0.00;;#")));
}

// Empty for a line without supplier kind, an empty code or a code the table does not hold; the
// first two run no query.
QString frmDFInfos::supplierName(const QString& code) const
{
    if (code.isEmpty() || kind_.isNull())
        return {};
    auto rs = corps_->document().database().OpenRecordset(
        QStringLiteral("SELECT Nom FROM Fournisseur WHERE Code = ") + sqlText(code), dao::dbOpenSnapshot);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

void frmDFInfos::showSupplierName(const QString& code) { NomFournisseur->setText(supplierName(code)); }

// The sale price turns red when it is under the first figure of its own set: 90 against 100 is
// red, 100 against 100 stays black. Both sets get the colour, but only the shown one is read.
void frmDFInfos::colourSalePrice()
{
    const bool bloc = infoShowsBlock(type_);
    const double pv = Saisie[bloc ? 13 : 5]->valeur();
    const double deb = Saisie[bloc ? 7 : 0]->valeur();
    for (int i : {5, 6, 13, 14}) {
        QPalette p = Saisie[size_t(i)]->palette();
        p.setColor(QPalette::Text, pv < deb ? QColor(255, 0, 0) : QColor(0, 0, 0));
        Saisie[size_t(i)]->setPalette(p);
    }
}

// The estimate an invoice comes from gives the currency of the prices of
// origin; without it, euros when the company has a euro rate.
bool frmDFInfos::originInEuros() const
{
    const BodyDocument& doc = corps_->document();
    if (doc.devis())
        return doc.opening().FlagCalcEuro;
    dao::Database& db = corps_->document().database();
    auto facture = db.OpenRecordset(
        QStringLiteral("SELECT DevOrig FROM Facture WHERE Code = ") + sqlText(doc.opening().CodeDF), dao::dbOpenSnapshot);
    // An invoice that is not found, that names no estimate or whose estimate is gone falls through
    // to the company rate.
    if (!facture->Eof()) {
        const QString devis = facture->Fields(0).Value().toString();
        auto rs = db.OpenRecordset(QStringLiteral("SELECT CalculEuro FROM Devis WHERE Code = ") + sqlText(devis),
                                   dao::dbOpenSnapshot);
        if (!devis.isEmpty() && !rs->Eof())
            return rs->Fields(0).Value().toBool();
    }
    return documentSettings().TauxEuro != 0;
}

void frmDFInfos::Bouton_Click(int Index)
{
    handleErrors(errorTag(" (BtnC)"), [&] {
        if (Index == 0) {
            valider();
            return;
        }
        if (Index != 1 || !Bouton[1]->isVisible() || !detail_ || numLig_ == kWholeDocument)
            return;
        // The flag is also set when field 17 is closed, so the detail follows what this line
        // allows here.
        detail_->ActiveForm(numLig_, disabled_ || !Saisie[17]->isEnabled(), titre_);
    });
}

// Stores the place, leaves the form register and hides. No figure is written here: each change
// went to the body when its field was left.
void frmDFInfos::valider()
{
    if (placed_)
        place_.save(this);
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

void frmDFInfos::refreshInformation(BodyDocument& doc, int ligne)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* infos = qobject_cast<frmDFInfos*>(w);
        // Hidden windows are passed over: ActiveForm gives them fresh values when they open again.
        if (!infos || !infos->isVisible() || &infos->corps_->document() != &doc || infos->numLig_ != ligne)
            continue;
        infos->MajInfos(ValeursCellules(doc.store().line(ligne), doc.cellContext()));
    }
}

void frmDFInfos::closeEvent(QCloseEvent* e)
{
    // Refusing the close keeps the window and its detail alive for the next use; valider hides it
    // instead.
    e->ignore();
    valider();
}

namespace body {

void installLineInformation()
{
    windowHooks().lineInformation = [](frmDFCorps* w) {
        const int ligne = w->screen().currentLine();
        frmDFInfos::of(w)->ActiveForm(ligne, ValeursCellules(w->document().store().line(ligne), w->document().cellContext()));
    };
    frmDFRecap::infosHook() = [](frmDFCorps* w, int ligne, const RecapEntry& e) {
        frmDFInfos::of(w)->ActiveForm(ligne, ligne == kWholeDocument ? recapCells(e, w->document().cellContext())
                                                                     : ValeursCellules(w->document().store().line(ligne),
                                                                                       w->document().cellContext()));
    };
    lineChangeHooks().majInfos = frmDFInfos::refreshInformation;
}

} // namespace body
