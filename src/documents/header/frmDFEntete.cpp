/*
 * Builds the widgets of the header window once, then ties them to the document rules while a
 * document is open. The constructor lays out the fields before the document kind is known; load()
 * then creates the rules in header_ and sets the texts, choices and saved place that differ
 * between estimate and invoice. loaded_ tells whether those rules exist, and entry points such as
 * changeEvent() test it before using them. guard() runs event code and closes the window on an
 * error, and a close goes through unload(), which drops the rules.
 */
#include "documents/header/frmDFEntete.h"

#include "company/fields/DecimalFields.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/RecordBar.h"
#include "core/forms/Tooltips.h"
#include "core/messages/AfficheEtat.h"
#include "core/positions/PositionFiche.h"
#include "core/records/frmSupplement.h"
#include "dialogs/addressfields/Completions.h"
#include "documents/header/WindowHeader.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Shared by the document code and the customer code: a change here touches both fields.
const char* const kText8 = "A8 Car=M RCH Sel=-1";

} // namespace

// Closes the window when handleErrors() returns false or the rules ask to unload. The body may
// itself close the window, which resets header_, so the word for the report is taken beforehand
// and header_ is tested again afterwards.
void frmDFEntete::guard(const char* tag, const std::function<void()>& body)
{
    // Before load() there are no rules to name the table: a click tagged " (BC)" is then reported
    // as "Devis (BC)".
    const QString word = header_ ? header_->kind().table : QStringLiteral("Devis");
    if (!handleErrors(word + QLatin1String(tag), body) || (header_ && header_->unloadRequested()))
        close();
}

frmDFEntete::frmDFEntete(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDFEntete"));
    // The window deletes itself after a close, so a pointer to it must not be kept past that
    // point.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

// Covers a window destroyed without a close event. After a normal close loaded_ is already false
// and unload() is not run again.
frmDFEntete::~frmDFEntete()
{
    unloading_ = true;
    if (loaded_)
        unload();
}

// Null until load() succeeds and again after unload(), so callers must test it.
const DocumentHeader* frmDFEntete::rules() const
{
    return header_.get();
}

// Creates the field, registers it in fields_ and wires its signals. The handlers receive the
// HeaderField rather than the widget, which lets the same ones serve every field made here. The
// object name carries the enum's number, 3 giving "Saisie3", so reordering HeaderField renames the
// fields.
ctl::StdSais* frmDFEntete::addField(HeaderField f, const QString& format)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(QStringLiteral("Saisie%1").arg(static_cast<int>(f)));
    field->setEntryFormat(format);
    fields_.insert(f, field);
    field->installEventFilter(this);
    connect(field, &ctl::StdSais::gotFocus, this, [this, f] { fieldEntered(f); });
    connect(field, &ctl::StdSais::lostFocus, this, [this, f] { fieldLeft(f); });
    connect(field, &QLineEdit::textChanged, this, [this, f] { takeChange(f); });
    connect(field, &ctl::StdSais::searchRequested, this, [this, f] { search(f, false); });
    return field;
}

void frmDFEntete::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildIdentity());
    auto* parties = new QHBoxLayout;
    parties->addWidget(buildCustomer());
    parties->addWidget(buildSite());
    layout->addLayout(parties);
    layout->addLayout(buildFree());
    layout->addLayout(buildButtons());

    // The focus field sits after the code: leaving the code lands on it,
    // and it sends the focus on as the document allows.
    hidden_ = new QWidget(this);
    hidden_->setObjectName(QStringLiteral("Hidden"));
    hidden_->setFixedSize(1, 1);
    hidden_->setFocusPolicy(Qt::NoFocus);
    hidden_->installEventFilter(this);
    layout->addWidget(hidden_);

    // field() returns null for a field not built yet, so the tab order can only be set after the
    // build functions above. The description is added by hand because it is not in fields_.
    QList<QWidget*> order{field(HeaderField::Code), hidden_};
    for (HeaderField f : {HeaderField::Etat, HeaderField::Date, HeaderField::CodeClient, HeaderField::Civilite,
                          HeaderField::Nom, HeaderField::Interloc, HeaderField::Adr, HeaderField::AdrSuite,
                          HeaderField::CP, HeaderField::Ville, HeaderField::Tel, HeaderField::Fax,
                          HeaderField::AdrTrav, HeaderField::AdrSuiteTrav, HeaderField::CPTrav,
                          HeaderField::VilleTrav, HeaderField::DateTrav})
        order << field(f);
    order << sujet_ << field(HeaderField::Info) << field(HeaderField::InfoSuite) << field(HeaderField::CalculEuro);
    // Links neighbours two by two, from the front: Code to the focus field, then the focus field
    // to Etat, and so on.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QLayout* frmDFEntete::buildIdentity()
{
    auto* row = new QHBoxLayout;
    const auto add = [&](HeaderField f, const char* caption, const QString& format) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        ctl::StdSais* sais = addField(f, format);
        label->setBuddy(sais);
        // Kept so that load() can change the caption of Etat for an invoice.
        labels_.insert(f, label);
        row->addWidget(label);
        row->addWidget(sais);
    };
    add(HeaderField::Code, "Référence :", QString::fromLatin1(kText8));
    add(HeaderField::Etat, "Etat :", QString());
    add(HeaderField::Date, "Date :", QStringLiteral("D RCH"));
    field(HeaderField::Etat)->setTypeChamp(entry::TypeChoice);
    auto* ordre = new QLabel(QStringLiteral("N° d'ordre :"), this);
    ordre->setObjectName(QStringLiteral("LabelNumOrdre"));
    // Slot 0 is the order number, shown for invoices only; buildFree() fills slots 1 to 3. These
    // fields are made without addField(), so they are not in fields_ and their changes never reach
    // takeChange().
    historyFields_[0] = new ctl::StdSais(this);
    historyFields_[0]->setObjectName(QStringLiteral("NumOrdre"));
    historyFields_[0]->setEntryFormat(QStringLiteral("N3.0 Pad=G0 Cad=G"));
    historyFields_[0]->setReadOnly(true);
    historyFields_[0]->setFocusPolicy(Qt::NoFocus);
    row->addWidget(ordre);
    row->addWidget(historyFields_[0]);
    row->addStretch();
    return row;
}

// The caption takes `column` and the field starts at `column + 1`: Nom, at column 0 with a span of
// 3, has its label in column 0 and fills columns 1 to 3. addField() creates the field under the
// window, so it is moved into the frame before it is laid out.
void frmDFEntete::addFramedField(QGroupBox* frame, QGridLayout* grid, HeaderField f, const char* caption,
                                 const QString& format, GridPlace place)
{
    ctl::StdSais* sais = addField(f, format);
    sais->setParent(frame);
    if (caption) {
        auto* label = new QLabel(QString::fromUtf8(caption), frame);
        label->setBuddy(sais);
        labels_.insert(f, label);
        grid->addWidget(label, place.line, place.column);
    }
    grid->addWidget(sais, place.line, place.column + 1, 1, place.span);
}

QGroupBox* frmDFEntete::buildCustomer()
{
    auto* frame = new QGroupBox(QStringLiteral("Client"), this);
    auto* grid = new QGridLayout(frame);
    const auto add = [&](HeaderField f, const char* caption, const QString& format, int line, int column, int span) {
        addFramedField(frame, grid, f, caption, format, {line, column, span});
    };
    add(HeaderField::CodeClient, "Client :", QString::fromLatin1(kText8), 0, 0, 1);
    add(HeaderField::Civilite, "Civilité :", QStringLiteral("A15 Car=m"), 0, 2, 1);
    add(HeaderField::Nom, "Nom :", QStringLiteral("A30 Car=m"), 1, 0, 3);
    add(HeaderField::Interloc, "Interlocuteur :", QStringLiteral("A30 Car=m"), 2, 0, 3);
    add(HeaderField::Adr, "Adresse :", QStringLiteral("A50 Car=m"), 3, 0, 3);
    add(HeaderField::AdrSuite, "Suite adresse :", QStringLiteral("A50"), 4, 0, 3);
    add(HeaderField::CP, "C.P. / Ville :", QStringLiteral("A15 Car=m Sel=-1"), 5, 0, 1);
    // Without a caption the label column is not used: column 1 puts the town at column 2, over
    // columns 2 and 3, right beside the postcode in column 1.
    add(HeaderField::Ville, nullptr, QStringLiteral("A25 Car=m"), 5, 1, 2);
    add(HeaderField::Tel, "Téléphone :", QStringLiteral("A20 Car=m"), 6, 0, 1);
    add(HeaderField::Fax, "Télécopie :", QStringLiteral("A20 Car=m"), 6, 2, 1);
    // The format given above stays when completeTitle() returns false.
    if (address::completeTitle(field(HeaderField::Civilite)))
        field(HeaderField::Civilite)->setEntryFormat(QStringLiteral("A15 Car=m RCH"));
    // Postcode and town are handed over as a pair, so both must have been added by now.
    address::completeAddress(field(HeaderField::CP), field(HeaderField::Ville));
    return frame;
}

QGroupBox* frmDFEntete::buildSite()
{
    auto* frame = new QGroupBox(QStringLiteral("Chantier"), this);
    auto* grid = new QGridLayout(frame);
    const auto add = [&](HeaderField f, const char* caption, const QString& format, int line, int column, int span) {
        addFramedField(frame, grid, f, caption, format, {line, column, span});
    };
    add(HeaderField::AdrTrav, "Adresse :", QStringLiteral("A50 Car=m"), 0, 0, 3);
    add(HeaderField::AdrSuiteTrav, "Suite adresse :", QStringLiteral("A50"), 1, 0, 3);
    add(HeaderField::CPTrav, "C.P. / Ville :", QStringLiteral("A15 Car=m Sel=-1"), 2, 0, 1);
    add(HeaderField::VilleTrav, nullptr, QStringLiteral("A25 Car=m"), 2, 1, 2);
    add(HeaderField::DateTrav, "Début des travaux le :", QStringLiteral("D RCH Obl=N"), 3, 0, 1);
    // The empty row 4 takes the spare height, which keeps the four site rows at the top when the
    // customer frame beside it, with seven rows, is taller.
    grid->setRowStretch(4, 1);
    address::completeAddress(field(HeaderField::CPTrav), field(HeaderField::VilleTrav));
    return frame;
}

QLayout* frmDFEntete::buildFree()
{
    auto* grid = new QGridLayout;
    auto* label = new QLabel(QStringLiteral("Description :"), this);
    sujet_ = new QPlainTextEdit(this);
    sujet_->setObjectName(QStringLiteral("Sujet"));
    // Otherwise Tab would be typed into the text instead of moving to the next field.
    sujet_->setTabChangesFocus(true);
    sujet_->setFixedHeight(sujet_->fontMetrics().lineSpacing() * 3 + 12);
    sujet_->installEventFilter(this);
    label->setBuddy(sujet_);
    // The description is no StdSais and does not pass through addField(), so its change signal is
    // wired here. field(HeaderField::Sujet) returns null; use sujet_.
    connect(sujet_, &QPlainTextEdit::textChanged, this, [this] { takeChange(HeaderField::Sujet); });
    grid->addWidget(label, 0, 0, Qt::AlignTop);
    grid->addWidget(sujet_, 0, 1, 1, 3);
    const auto add = [&](HeaderField f, const char* caption, const QString& format, int line, int column) {
        ctl::StdSais* sais = addField(f, format);
        if (caption) {
            auto* l = new QLabel(QString::fromUtf8(caption), this);
            l->setBuddy(sais);
            labels_.insert(f, l);
            grid->addWidget(l, line, column);
        }
        grid->addWidget(sais, line, column + 1);
    };
    add(HeaderField::Info, "Informations :", QStringLiteral("A30 Car=m"), 1, 0);
    add(HeaderField::InfoSuite, nullptr, QStringLiteral("A30"), 1, 1);
    // add() has put the field in column 1 + 1 = 2 alone; it is taken out and put back over columns
    // 2 and 3.
    grid->removeWidget(field(HeaderField::InfoSuite));
    grid->addWidget(field(HeaderField::InfoSuite), 1, 2, 1, 2);
    add(HeaderField::CalculEuro, "Calcul en Euro :", QString(), 2, 0);
    field(HeaderField::CalculEuro)->setTypeChamp(entry::TypeChoice);
    field(HeaderField::CalculEuro)->setFormat(QStringLiteral("&Oui;&Non;"));

    history_ = new QGroupBox(QStringLiteral("Historique"), this);
    history_->setObjectName(QStringLiteral("Historique"));
    auto* h = new QHBoxLayout(history_);
    const char* const captions[] = {"Devis :", "Fac. préc. :", "Fac. suiv. :"};
    // Slot 0 already holds the order number, so slot i goes with caption i - 1: "Devis :" belongs
    // to slot 1.
    for (int i = 1; i <= 3; ++i) {
        h->addWidget(new QLabel(QString::fromUtf8(captions[i - 1]), history_));
        historyFields_[size_t(i)] = new ctl::StdSais(history_);
        historyFields_[size_t(i)]->setObjectName(QStringLiteral("Historique%1").arg(i));
        historyFields_[size_t(i)]->setEntryFormat(QStringLiteral("A8 Car=M"));
        historyFields_[size_t(i)]->setReadOnly(true);
        historyFields_[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        h->addWidget(historyFields_[size_t(i)]);
    }
    history_->hide();
    grid->addWidget(history_, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QLayout* frmDFEntete::buildButtons()
{
    auto* bar = new QHBoxLayout;
    const RecordBar recordBar = addRecordBar(this, bar);
    PrecSuiv = recordBar.precSuiv;
    Note = recordBar.note;
    for (int i = 0; i < 2; ++i) {
        // The position is captured by value, 0 for the previous document and 1 for the next,
        // matching the tags set in load().
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
        forms::showTooltipOnHover(PrecSuiv[size_t(i)]);
    }
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { openNote(); }); });
    forms::showTooltipOnHover(Note);
    // The position in this array is the index Bouton_Click() receives and the place in Bouton, so
    // it must agree with the actions listed there.
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Supplément;F3", "&Lettre;F6", "Tau&x de TVA;F8"};
    for (int i : {2, 3, 4}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    bar->addStretch();
    // Added after the stretch, so Valider and then Quitter stand at the right end of the bar.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    // The keys press the buttons: Tab goes from field to field only.
    for (ctl::StdBout* b : Bouton) {
        b->setFocusPolicy(Qt::ClickFocus);
        forms::showTooltipOnHover(b);
    }
    for (ctl::StdBout* b : {PrecSuiv[0], PrecSuiv[1], Note})
        b->setFocusPolicy(Qt::ClickFocus);
    return bar;
}

// The new window has no parent and belongs to itself: the caller must not delete it. When opening
// fails the window has been closed and null is returned; the deletion after a close is deferred,
// so loaded_ can still be read here.
frmDFEntete* frmDFEntete::Ouvre(QWidget* FParent, const QString& TypeDF, int Op, const QVariant& Code)
{
    auto* form = new frmDFEntete;
    form->CodeAGerer(FParent, TypeDF, Op, Code);
    return form->loaded_ ? form : nullptr;
}

// Ties the window to one kind of document. Once loaded it answers true at once and does not look
// at typeDF, so the kind cannot change during the window's life.
bool frmDFEntete::load(const QString& typeDF)
{
    if (loaded_)
        return true;
    header_ = std::make_unique<WindowHeader>(this, typeDF);
    // The rules can refuse as soon as they are built. They are dropped and loaded_ stays false, so
    // the close that follows has nothing to unload.
    if (header_->unloadRequested()) {
        header_.reset();
        return false;
    }
    // Set before the remaining steps, so that a close or the destructor releases the rules even if
    // one of them fails.
    loaded_ = true;
    const bool estimate = header_->kind().estimate;
    ctl::StdSais* etat = field(HeaderField::Etat);
    if (estimate) {
        etat->setFormat(companyParameters().ListeChoixEtatsDevis);
    } else {
        // Only an invoice changes the caption; an estimate keeps the one from buildIdentity().
        labels_.value(HeaderField::Etat)->setText(QStringLiteral("Type:"));
        etat->setFormat(QStringLiteral("&Facture;&Avoir;#F"));
    }
    findChild<QLabel*>(QStringLiteral("LabelNumOrdre"))->setVisible(!estimate);
    historyFields_[0]->setVisible(!estimate);
    PrecSuiv[0]->setTag(estimate ? QStringLiteral("Devis précedent") : QStringLiteral("Facture précedente"));
    PrecSuiv[1]->setTag(estimate ? QStringLiteral("Devis suivant") : QStringLiteral("Facture suivante"));
    Note->setTag(QStringLiteral("Note"));
    supplement_ = new frmSupplement(this);
    // The button goes along so that it can follow whether there are extra fields; openSupplement()
    // does nothing when this index is -1.
    lastExtraField_ = header_->initExtraFields(supplement_, Bouton[2]);
    // The invoice header is the larger: each kind keeps its own place and
    // size, or an estimate opened after an invoice took the invoice's.
    placeName_ = estimate ? QString() : objectName() + QStringLiteral("Facture");
    // placeName_ must be set before this call, and unload() writes the place back under the same
    // name.
    LitPositionFiche(this, placeName_);
    AppliqueFormatsDecimales(this);
    return true;
}

// Releases what load() set up; a second call returns at once.
void frmDFEntete::unload()
{
    if (!loaded_)
        return;
    // Cleared before hide(): hiding can change the activation, and changeEvent() must then return
    // before it reads header_.
    loaded_ = false;
    unloading_ = true;
    hide();
    if (supplement_)
        supplement_->hide();
    // Closing ignores errors: the reservation goes with the rules.
    try {
        header_.reset();
        EcritPositionFiche(this, placeName_);
    } catch (...) {
    }
    AfficheEtat(QString());
    LibereFeuille(this);
    unloading_ = false;
}

void frmDFEntete::closeEvent(QCloseEvent* e)
{
    // Run while the widgets still exist, since the deletion comes only after the close has been
    // accepted.
    unload();
    e->accept();
}

void frmDFEntete::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Activation events also arrive before load() and during unload(), when there are no rules to
    // ask.
    if (e->type() != QEvent::ActivationChange || !loaded_)
        return;
    if (!isActiveWindow()) {
        AfficheEtat(QString());
        return;
    }
    GestFleches(-1);
    // "NoFocus" is a marker and not a text for the user, so it counts as no reason. A real reason
    // wins over the field's keys; with neither a reason nor a focused field the status is emptied.
    const QString reason = header_->mesDisabled() == QLatin1String("NoFocus") ? QString() : header_->mesDisabled();
    // Without a reason the field that has the focus tells its keys again.
    AfficheEtat(reason.isEmpty() && focused_ != HeaderField::None ? statusText(focused_) : reason);
    syncFocus();
}
