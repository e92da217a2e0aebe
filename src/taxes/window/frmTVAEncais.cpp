/*
 * Shows one row of fields per VAT code and saves them together when the user validates. Charge
 * checks the access right, reads the table and hands it to show, which fills the fields and keeps
 * a copy in rates_. Rates and accounts then live in the fields, while rates_ carries what has no
 * field here: the default code, the note and the other accounts. fieldLeft checks each edit
 * against former_, the last accepted text. validate merges fields and rates_ through collect,
 * checks the result, saves it and closes. Handlers mostly run inside guard, so an error closes the
 * window.
 */
#include "taxes/window/frmTVAEncais.h"

#include "company/services/AccountingLink.h"
#include "company/services/CompanyServices.h"
#include "company/vat/StartingVatCodes.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/Fiche.h"
#include "core/tables/Tables.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/LibraryState.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/entry/EntryFormat.h"
#include "platform/win/Beep.h"
#include "taxes/window/AccountFields.h"
#include "taxes/window/frmTVAElem.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using taxes::VatRates;
using taxes::rateText;

namespace {

// Passed to the access check on opening and again to TravailExclusifEnCours on closing; both calls
// need the same number.
constexpr int kRight = 17;
constexpr int kLastField = 24;
const QString kTitle = QStringLiteral("TVA");
const QString kRateFormat = QStringLiteral("N2.2 AFF=0: Plg=0->99.99");
// A rate typed on an empty row must be above 0; a row that has one may be
// set back to 0 (the removal check then refuses it).
const QString kNewRateCheck = QStringLiteral("2.2;>0;<99.99;B");
const QString kRateCheck = QStringLiteral("2.2;>=0;<99.99");
const QString kEmptyRateCheck = QStringLiteral("2.2;>=0;<99.99;B");
// Columns 1 to 4: debit collected, debit deductible, receipts collected,
// payments deductible.
const char* const kAccountFormats[] = {
    "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=O Plg=4457*", "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=O Plg=4456*",
    "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=4457*", "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=4456*"};
const char* const kAccountChecks[] = {"4457", "4456", "4457;F", "4456;F"};
const char* const kAccountLabels[] = {"T.V.A. collectée ", "T.V.A. déductible ", "T.V.A. Encaissé ", "T.V.A. décaissé "};

// Integer division gives the row: field 7 is 7 / 5 + 1 = code 2, and 7 % 5 = 2 makes it an
// account, not a rate.
int codeOf(int field) { return field / 5 + 1; }
bool isRate(int field) { return field % 5 == 0; }


} // namespace

frmTVAEncais::frmTVAEncais(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTvaEncais"));
    setWindowTitle(QStringLiteral("TVA "));
    // Qt deletes the window once it has accepted a close, so a caller must not keep the pointer
    // after Charge has returned false.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

frmTVAEncais::~frmTVAEncais() = default;

template <class Body>
void frmTVAEncais::guard(const char* tag, Body&& body)
{
    // closing_ keeps an error raised during a close from asking for a second one.
    if (!handleErrors(kTitle + QLatin1String(tag), std::forward<Body>(body)) && !closing_)
        close();
}

void frmTVAEncais::build()
{
    auto* grid = new QGridLayout;
    const char* const titles[] = {"Code", "Taux", "TVA Collectée", "TVA Déductible", "TVA Collectée", "TVA Déductible",
                                  "Autres..."};
    auto* debit = new QLabel(QStringLiteral("TVA sur Débit / Crédit"), this);
    auto* receipts = new QLabel(QStringLiteral("TVA sur Encaissement"), this);
    grid->addWidget(debit, 0, 2, 1, 2, Qt::AlignHCenter);
    grid->addWidget(receipts, 0, 4, 1, 2, Qt::AlignHCenter);
    for (int c = 0; c < 7; ++c) {
        auto* title = new QLabel(QString::fromUtf8(titles[c]), this);
        grid->addWidget(title, 1, c, Qt::AlignHCenter);
        // The seventh title, over the buttons, has no field below it to lead to and no place in
        // Titre, so it gets no filter.
        if (c < 6) {
            title->setObjectName(QStringLiteral("Titre%1").arg(c));
            title->installEventFilter(this);
            Titre[size_t(c)] = title;
        }
    }
    for (int code = 0; code <= 5; ++code) {
        // Rows 0 and 1 hold the two levels of titles, so code 0 stands on row 2 and code 5 on row
        // 7.
        const int row = code + 2;
        Texte[size_t(code)] = new QLabel(this);
        Texte[size_t(code)]->setObjectName(QStringLiteral("Texte%1").arg(code));
        Texte[size_t(code)]->installEventFilter(this);
        grid->addWidget(Texte[size_t(code)], row, 0, Qt::AlignHCenter);
        if (code == 0) {
            grid->addWidget(new QLabel(QStringLiteral("Aucun"), this), row, 1);
        } else {
            for (int j = 0; j < 5; ++j) {
                // Code 3, column 2 gives 5 x 2 + 2 = 12; codeOf and isRate undo this formula, so
                // the three must change together.
                const int index = 5 * (code - 1) + j;
                auto* field = new ctl::StdSais(this);
                field->setObjectName(QStringLiteral("Saisie%1").arg(index));
                if (j == 0) {
                    field->setEntryFormat(kRateFormat);
                    field->setFormat(kNewRateCheck);
                } else {
                    field->setEntryFormat(QString::fromLatin1(kAccountFormats[j - 1]));
                    field->setTypeChamp(entry::TypeAccount);
                    field->setFormat(QString::fromLatin1(kAccountChecks[j - 1]));
                }
                Saisie[size_t(index)] = field;
                grid->addWidget(field, row, 1 + j);
                connect(field, &ctl::StdSais::gotFocus, this, [this, index] { fieldEntered(index); });
                connect(field, &ctl::StdSais::lostFocus, this, [this, index] { fieldLeft(index); });
                connect(field, &ctl::StdSais::searchRequested, this, [this, index] { searchAccount(index); });
                // textChanged also fires for text set by the program. rateChanged needs the whole
                // row and its button, which are created after this point, so no rate may be filled
                // in while the window is being built.
                if (j == 0)
                    connect(field, &QLineEdit::textChanged, this, [this, code] { rateChanged(code); });
            }
        }
        // Code 0 has this button too, and as rateChanged never runs for it, the button stays
        // enabled.
        BtElem[size_t(code)] = new ctl::StdBout(QStringLiteral("..."), this);
        BtElem[size_t(code)]->setObjectName(QStringLiteral("BtElem%1").arg(code));
        grid->addWidget(BtElem[size_t(code)], row, 6);
        connect(BtElem[size_t(code)], &QPushButton::clicked, this, [this, code] { guard(" (BEC)", [&] { openOthers(code); }); });
    }
    auto* type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("Déclaration de TVA sur  :"), this));
    TypeTVA = new QComboBox(this);
    TypeTVA->setObjectName(QStringLiteral("TypeTVA"));
    // show selects these entries by position, 0 or 1, while collect reads the letter; a new order
    // or letter must be carried into both.
    TypeTVA->addItem(QStringLiteral("Débits/Crédits"), QStringLiteral("D"));
    TypeTVA->addItem(QStringLiteral("Encaissements/Décaissements"), QStringLiteral("E"));
    TypeTVA->installEventFilter(this);
    type->addWidget(TypeTVA);
    type->addStretch();
    Note = new ctl::StdBout(QStringLiteral("Note;F12"), this);
    Note->setObjectName(QStringLiteral("Note"));
    type->addWidget(Note);
    connect(Note, &QPushButton::clicked, this, [this] {
        guard(" (BC)", [this] { OuvreMemo(1, this, Note, rates_.note, QStringLiteral("Note [TVA]")); });
    });
    // A caption's position is the index Bouton_Click receives: 0 quits, 1 validates, 2 sets the
    // default, 3 removes; the shortcut keys send the same numbers.
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Défaut;F3", "&Suppr;F10"};
    auto* buttons = ctl::barreBoutons(Bouton, captions, {1, 2, 3, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(type);
    layout->addLayout(buttons);
}

bool frmTVAEncais::Charge(QWidget* caller)
{
    if (!VerifieDroitAcces(kRight, QStringLiteral("{"))) {
        closing_ = true;
        close();
        return false;
    }
    // Set only once the right is granted: closeEvent then calls TravailExclusifEnCours, which a
    // refused window must skip.
    loaded_ = true;
    taxes::VatRates rates;
    // guard does not tell its caller about an error, so this flag, set last in the body, shows
    // whether the read went through.
    bool read = false;
    guard(" (DZ)", [&] {
        auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, QStringLiteral("Tva"));
        rates = taxes::loadVatRates(*db);
        read = true;
    });
    if (!read)
        return false;
    bool shown = false;
    guard(" (FL)", [&] {
        show(rates);
        linked_ = VerifieLogicielCompta();
        // The accounting program's chooser behind each account field.
        if (linked_)
            for (int i = 0; i < 25; ++i)
                if (!isRate(i))
                    Saisie[size_t(i)]->setFormat(QString::fromLatin1(kAccountChecks[i % 5 - 1]) + QStringLiteral(";R"));
        shown = true;
    });
    if (!shown)
        return false;
    CentreFeuille(this);
    OuvreFeuille(caller, this);
    if (Saisie[0]->isEnabled())
        Saisie[0]->setFocus();
    return true;
}

void frmTVAEncais::show(const VatRates& rates)
{
    rates_ = rates;
    for (int code = 1; code <= 5; ++code) {
        const taxes::VatCode& c = rates.codes[size_t(code)];
        const int i = 5 * (code - 1);
        if (c.rate == 0)
            Saisie[size_t(i)]->SetText(QString());
        else
            Saisie[size_t(i)]->setValeur(c.rate);
        for (int j = 0; j < taxes::kEnteredAccounts; ++j)
            Saisie[size_t(i + 1 + j)]->SetText(c.accounts[size_t(j)]);
        // Read back from the fields rather than from the table, so that former_ holds the text as
        // the field presents it and an untouched field compares equal.
        for (int j = 0; j < 5; ++j)
            former_[size_t(i + j)] = Saisie[size_t(i + j)]->Text();
        // Called explicitly because an empty field set to empty text emits no textChanged, and a
        // row without a rate would otherwise keep its accounts enabled.
        rateChanged(code);
    }
    TypeTVA->setCurrentIndex(rates.onReceipts ? 1 : 0);
    // A default that points to a code whose rate is 0 falls back to code 0, "Aucun".
    markDefault(rates.codes[size_t(qBound(0, rates.defaultCode, 5))].rate != 0 ? rates.defaultCode : 0);
}

// Reads the field, not rates_, so callers see the rate being typed before it is saved; code 0 has
// no field and counts as 0.
double frmTVAEncais::rateOf(int code) const
{
    return code == 0 ? 0 : Saisie[size_t(5 * (code - 1))]->valeur();
}

// With rates on codes 1 and 3 the answer is 5 x 2 + 4 = 14; with no rate at all it is 4, the end
// of the first row.
int frmTVAEncais::lastFieldWithRate() const
{
    for (int code = 5; code >= 1; --code)
        if (rateOf(code) != 0)
            return 5 * (code - 1) + 4;
    return 4;
}

void frmTVAEncais::fieldEntered(int index)
{
    guard(" (SGF)", [&] {
        // Not reset when the focus moves to a button, so the buttons and function keys still know
        // which row they act on; -1 means no field has been entered yet.
        focused_ = index;
        AfficheEtat(isRate(index) ? QString() : QStringLiteral("F4 : Plan comptable"));
    });
}

// Runs at each change of the rate's text, so the accounts and the button open as soon as the value
// differs from 0 and lock again when it returns to 0. The texts of the accounts are left alone
// here.
void frmTVAEncais::rateChanged(int code)
{
    guard(" (SC)", [&] {
        const bool withRate = rateOf(code) != 0;
        const int i = 5 * (code - 1);
        Saisie[size_t(i)]->setFormat(withRate ? kRateCheck : kEmptyRateCheck);
        for (int j = 1; j < 5; ++j)
            Saisie[size_t(i + j)]->setEnabled(withRate);
        BtElem[size_t(code)]->setEnabled(withRate);
    });
}

void frmTVAEncais::searchAccount(int index)
{
    if (linked_)
        guard(" (SC)", [&] { ChoisitCompteCompta(this, Saisie[size_t(index)], Saisie[size_t(index)]->Format()); });
}

void frmTVAEncais::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    if (focused_ >= 0)
        taxes::takeChosenAccount(FListe, indexBouton, Saisie[size_t(focused_)]);
}

void frmTVAEncais::fieldLeft(int index)
{
    // No check while the window closes, when another window takes the focus, or when the user goes
    // to "&Quitter": a rejected entry would pull the focus back and hinder leaving.
    if (closing_ || !isActiveWindow() || focusWidget() == Bouton[0])
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        QString& former = former_[size_t(index)];
        if (taxes::entryErrorRestored(field, former))
            return;
        if (isRate(index)) {
            const double value = field->valeur();
            // Compared as numbers, so writing the same rate another way does not count as a
            // change.
            const double before = ConvertitNombre(former);
            if (value != before && value == 0) {
                // A rate is removed with "&Suppr", never by typing 0.
                win::Beep();
                field->SetText(former);
                field->GardeFocus();
                field->setFocus();
                return;
            }
            // A first rate on an empty row brings that code's default accounts: field 10 fills
            // code 3 from field 11 on. former_ takes them too, so leaving those fields unchanged
            // does not trigger the account check.
            if (value != before && before == 0) {
                const auto accounts = company::defaultVatAccounts(codeOf(index));
                for (int j = 0; j < taxes::kEnteredAccounts; ++j) {
                    Saisie[size_t(index + 1 + j)]->SetText(accounts[size_t(j)]);
                    former_[size_t(index + 1 + j)] = accounts[size_t(j)];
                }
            }
        } else if (field->Text() != former && linked_) {
            // Only a changed account is checked, and only with the accounting link; the label
            // names the column and the row's rate.
            const QString label = QString::fromUtf8(kAccountLabels[index % 5 - 1]) + rateText(rateOf(codeOf(index)));
            if (!ControleCompteCompta(field, field->Text(), label)) {
                field->SetText(former);
                DonneFocus(field);
                return;
            }
        }
        // Reached only by accepted entries; the refusals above return first and keep the earlier
        // text to go back to.
        former = field->Text();
        // 13 is the Enter key. With rates on codes 1 and 2, the last field is 9: Enter there, or
        // on the still empty rate 10, goes to the declaration type. Once a rate is typed in 10 the
        // limit becomes 14, and entry continues along that row.
        if (KeyLostFocus() == 13 && (index >= lastFieldWithRate() || index == kLastField))
            TypeTVA->setFocus();
    });
}

void frmTVAEncais::markDefault(int code)
{
    rates_.defaultCode = code;
    for (int k = 0; k <= 5; ++k)
        taxes::markCode(Texte[size_t(k)], k, k == code);
}

void frmTVAEncais::markFocusedDefault()
{
    if (focused_ < 0)
        return;
    markDefault(codeOf(focused_));
    // Clicking the button took the focus from the field; it goes back there.
    Saisie[size_t(focused_)]->setFocus();
}

void frmTVAEncais::removeRate()
{
    if (focused_ < 0)
        return;
    const int code = codeOf(focused_);
    const int i = 5 * (code - 1);
    if (rateOf(code) == 0) {
        if (Saisie[size_t(focused_)]->isEnabled())
            Saisie[size_t(focused_)]->setFocus();
        win::Beep();
        return;
    }
    const int answer = AfficheMessage(
        QStringLiteral("?#Si vous avez déjà créé des articles, devis, factures, ...@la suppression de ce taux risque "
                       "d'entrainer une@incohérence des données liées à ce code TVA.@@Confirmez-vous cette "
                       "suppression ?"),
        kTitle, QStringLiteral("&Confirmer;+-&Annuler"));
    // 1 is the first button, "&Confirmer"; any other answer leaves the row as it was.
    if (answer != 1)
        return;
    for (int j = 0; j < 5; ++j) {
        Saisie[size_t(i + j)]->SetText(QString());
        // Cleared along with the field: otherwise fieldLeft would see the old rate turned into 0,
        // beep and put it back.
        former_[size_t(i + j)].clear();
    }
    // These accounts have no field in this window, so they are emptied in rates_ directly.
    rates_.codes[size_t(code)].others = {};
    if (rates_.defaultCode == code)
        markDefault(0);
    Saisie[size_t(i)]->setFocus();
}

VatRates frmTVAEncais::collect() const
{
    // Starts from rates_ to keep the note, the default code and the other accounts, then
    // overwrites what the fields hold.
    VatRates r = rates_;
    for (int code = 1; code <= 5; ++code) {
        taxes::VatCode& c = r.codes[size_t(code)];
        const int i = 5 * (code - 1);
        c.rate = rateOf(code);
        // A row whose rate is 0 is saved without accounts, even if its locked fields still show
        // some.
        for (int j = 0; j < taxes::kEnteredAccounts; ++j)
            c.accounts[size_t(j)] = c.rate == 0 ? QString() : Saisie[size_t(i + 1 + j)]->Text().trimmed();
        if (c.rate == 0)
            c.others = {};
    }
    r.onReceipts = TypeTVA->currentData().toString() == QLatin1String("E");
    return r;
}

void frmTVAEncais::validate()
{
    // The field still being typed is padded as leaving it would: "44566"
    // saved as typed is no account.
    if (focused_ >= 0)
        Saisie[size_t(focused_)]->validateEntry();
    const VatRates r = collect();
    const taxes::VatProblem problem = taxes::checkVatRates(r);
    if (problem.field >= 0) {
        AfficheMessage(problem.message, kTitle);
        // The problem carries a field index in the numbering of Saisie, so the user lands on the
        // entry to correct; nothing has been written yet.
        Saisie[size_t(problem.field)]->setFocus();
        return;
    }
    bool saved = false;
    guard(" (DZ)", [&] {
        auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, QStringLiteral("Tva"));
        taxes::saveVatRates(*db, r);
        saved = true;
    });
    // After a failed save guard has already closed the window, so the success message must not
    // appear.
    if (!saved)
        return;
    rates_ = r;
    AfficheMessage(QStringLiteral("i#La mise à jour des taux de TVA est automatiquement@répercutée sur l'ensemble de "
                                  "la bibliothèque.@@Les documents déjà établis conservent néanmoins@les taux de TVA "
                                  "effectifs lors de leur création.@@Si vous souhaitez actualiser les taux de TVA "
                                  "des@devis en cours de rédaction, reportez-vous à l'option@'Actualisation des "
                                  "tarifs' du menu Quotidien\\Devis."),
                   QStringLiteral("Information"));
    close();
}

void frmTVAEncais::openOthers(int code)
{
    // F8 comes here without going through the button, so a row without a rate is turned away here.
    if (!BtElem[size_t(code)]->isEnabled())
        return;
    const auto& o = rates_.codes[size_t(code)].others;
    auto* dialog = new frmTVAElem(this);
    // The rate comes from the field, saved or not; the order of the four accounts must match the
    // one FromTVAElem stores.
    dialog->ActiveForm(this, code, rateOf(code), o[0], o[1], o[2], o[3]);
}

void frmTVAEncais::FromTVAElem(int codeTva, const QString& venteF, const QString& achatF, const QString& mo,
                               const QString& mat)
{
    // Changes memory only: these accounts reach the table with the next validation and are lost if
    // the window is quit.
    if (codeTva >= 0 && codeTva <= 5)
        rates_.codes[size_t(codeTva)].others = {venteF, achatF, mo, mat};
}

void frmTVAEncais::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        ctl::pressButton(this, index,
                         {[this] { validate(); }, [this] { markFocusedDefault(); }, [this] { removeRate(); }});
    });
}

bool frmTVAEncais::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        // A click on a code makes it the default, provided it has a rate; code 0 is accepted
        // without one.
        for (int code = 0; code <= 5; ++code)
            if (watched == Texte[size_t(code)] && (code == 0 || rateOf(code) != 0))
                markDefault(code);
        // A column title leads to the first row's field of its column; the
        // code column's to the first rate.
        for (int c = 0; c < 6; ++c)
            if (watched == Titre[size_t(c)])
                DonneFocus(Saisie[size_t(c == 0 ? 0 : c - 1)]);
    }
    if (watched == TypeTVA && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Bouton_Click(1);
            // Consumed here, so the list does not handle Enter as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmTVAEncais::keyPressEvent(QKeyEvent* e)
{
    // A return inside the body leaves only the lambda, so this flag tells the code after guard
    // whether the key still has to go to QWidget.
    bool handled = true;
    guard(" (FKD)", [&] {
    switch (e->key()) {
    case Qt::Key_F2:
        Bouton_Click(1);
        return;
    case Qt::Key_F3:
        Bouton_Click(2);
        return;
    case Qt::Key_F10:
        Bouton_Click(3);
        return;
    case Qt::Key_Escape:
        Bouton_Click(0);
        return;
    case Qt::Key_F4:
        if (focused_ >= 0 && !isRate(focused_))
            searchAccount(focused_);
        return;
    case Qt::Key_F8:
        if (focused_ >= 0)
            openOthers(codeOf(focused_));
        return;
    case Qt::Key_F12:
        Note->click();
        return;
    default:
        handled = false;
    }
    });
    if (!handled)
        QWidget::keyPressEvent(e);
}

void frmTVAEncais::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            GestFleches(-1);
        else
            AfficheEtat(QString());
    }
    QWidget::changeEvent(e);
}

void frmTVAEncais::closeEvent(QCloseEvent* e)
{
    // Set first, so that focus changes during the close start no field check and guard asks for no
    // second close.
    closing_ = true;
    if (loaded_) {
        // Reset before the call, so a repeated close event does not make it twice.
        loaded_ = false;
        TravailExclusifEnCours(kRight);
    }
    LibereFeuille(this);
    QWidget::closeEvent(e);
}
