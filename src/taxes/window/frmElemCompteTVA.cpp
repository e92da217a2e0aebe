/*
 * Edits a sales and a purchase account for each VAT code from 0 to 5. The accepted accounts live
 * in comptes_, apart from the text in the fields: SetCompte fills both, fieldLeft moves a checked
 * text into comptes_, and GetCompte reads only from there. An accepted change to the article's own
 * code is also passed to the host at once. The window hides instead of closing, so its accounts
 * last until it is destroyed. SetTvaArticle should come before ActiveForm, which puts the focus on
 * that code's row.
 */
#include "taxes/window/frmElemCompteTVA.h"

#include "company/services/AccountingLink.h"
#include "company/vat/ListeTva.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheEtat.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "taxes/window/AccountFields.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCompteTitle = QStringLiteral("Comptes / TVA");
const QString kCompteRateFormat = QStringLiteral("N2.2 AFF=0: Plg=0->99.99");
const QString kCompteRateCheck = QStringLiteral("2.2;>0;<99.99;B");
// This array and the two after it are indexed by kVente (0) and kAchat (1), so their order has to
// follow those constants. Sales accounts begin with 7, purchase accounts with 6.
const char* const kCompteFormats[] = {"A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=7[0-9]*",
                                "A9 Pad=D0 Car=M Fil=[A-Z][0-9] Sel=-1 Obl=N Plg=6[0-9]*"};
const char* const kCompteChecks[] = {"7;F", "6;F"};
const char* const kCompteLabels[] = {"Vente T.V.A. ", "Achat T.V.A. "};


} // namespace

frmElemCompteTVA::frmElemCompteTVA(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmElemCompteTVA"));
    setWindowTitle(kCompteTitle);
    auto* grid = new QGridLayout;
    const char* const titles[] = {"Code", "Taux", "Vente", "Achat"};
    for (int c = 0; c < 4; ++c) {
        Titre[size_t(c)] = new QLabel(QString::fromLatin1(titles[c]), this);
        Titre[size_t(c)]->setObjectName(QStringLiteral("Titre%1").arg(c));
        // A QLabel has no click signal, so eventFilter catches the mouse presses on the titles.
        Titre[size_t(c)]->installEventFilter(this);
        grid->addWidget(Titre[size_t(c)], 0, c, Qt::AlignHCenter);
    }
    for (int code = 0; code <= 5; ++code) {
        // Row 0 holds the titles, so code 5 stands in row 6.
        const int row = code + 1;
        Texte[size_t(code)] = new QLabel(this);
        taxes::markCode(Texte[size_t(code)], code, false);
        Texte[size_t(code)]->setObjectName(QStringLiteral("Texte%1").arg(code));
        grid->addWidget(Texte[size_t(code)], row, 0, Qt::AlignHCenter);
        auto* rate = new ctl::StdSais(this);
        rate->setObjectName(QStringLiteral("SaisTva%1").arg(code));
        rate->setEntryFormat(kCompteRateFormat);
        rate->setFormat(kCompteRateCheck);
        // The rates are for reading only: without a focus policy, Tab goes straight from one
        // account to the next.
        rate->setReadOnly(true);
        rate->setFocusPolicy(Qt::NoFocus);
        SaisTva[size_t(code)] = rate;
        grid->addWidget(rate, row, 1);
        for (int kind : {kVente, kAchat}) {
            auto* f = new ctl::StdSais(this);
            f->setObjectName(QStringLiteral("%1%2").arg(kind == kVente ? QStringLiteral("SaisVente") : QStringLiteral("SaisAchat")).arg(code));
            f->setEntryFormat(QString::fromLatin1(kCompteFormats[kind]));
            f->setTypeChamp(entry::TypeAccount);
            f->setFormat(QString::fromLatin1(kCompteChecks[kind]));
            (kind == kVente ? SaisVente : SaisAchat)[size_t(code)] = f;
            // Kind 0 lands in column 2 under "Vente", kind 1 in column 3 under "Achat".
            grid->addWidget(f, row, 2 + kind);
            connect(f, &ctl::StdSais::gotFocus, this, [this, kind, code] { fieldEntered(kind, code); });
            connect(f, &ctl::StdSais::lostFocus, this, [this, kind, code] { fieldLeft(kind, code); });
            // linked_ and the format are read when the search is asked for, not now: both are
            // settled further down in this constructor.
            connect(f, &ctl::StdSais::searchRequested, this, [this, f] {
                if (linked_)
                    guard(" (SC)", [&] { ChoisitCompteCompta(this, f, f->Format()); });
            });
        }
    }
    Bouton = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton->setObjectName(QStringLiteral("Bouton"));
    Bouton->setProperty("Index", 0);
    connect(Bouton, &QPushButton::clicked, this, [this] { Bouton_Click(0); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    guard(" (FL)", [&] {
        showRates();
        // If this check throws, linked_ stays false and the window still works, without the
        // account search and control. It is read once, so it holds for the window's whole life.
        linked_ = VerifieLogicielCompta();
        // The accounting program's chooser behind each account field.
        if (linked_)
            for (int kind : {kVente, kAchat})
                for (int code = 0; code <= 5; ++code)
                    field(kind, code)->setFormat(QString::fromLatin1(kCompteChecks[kind]) + QStringLiteral(";R"));
    });
}

frmElemCompteTVA::~frmElemCompteTVA()
{
    comptes_ = {};
    // Covers a window destroyed while still open, without passing through Bouton_Click.
    LibereFeuille(this);
}

void frmElemCompteTVA::installWindow()
{
    // The unique_ptr gives ownership of the new window to whoever calls the maker.
    setArticleVatAccountsMaker([] { return std::make_unique<frmElemCompteTVA>(); });
}

template <class Body>
void frmElemCompteTVA::guard(const char* tag, Body&& body)
{
    // When handleErrors reports a failure the window is hidden; what comptes_ already holds is
    // kept.
    if (!handleErrors(kCompteTitle + QLatin1String(tag), std::forward<Body>(body)))
        Bouton_Click(0);
}

void frmElemCompteTVA::showRates()
{
    // Code 0 has no rate and shows a word instead, which is why the loop starts at 1.
    SaisTva[0]->SetText(QStringLiteral("Aucun"));
    for (int code = 1; code <= 5; ++code) {
        const double rate = TauxTva(code);
        // A zero rate is shown as an empty field, not as a number.
        if (rate == 0)
            SaisTva[size_t(code)]->SetText(QString());
        else
            SaisTva[size_t(code)]->setValeur(rate);
    }
}

ctl::StdSais* frmElemCompteTVA::field(int kind, int code) const
{
    // Any kind other than kVente gives the purchase field and the code is not checked, so callers
    // have to pass values in range.
    return (kind == kVente ? SaisVente : SaisAchat)[size_t(code)];
}

void frmElemCompteTVA::SetTypeArticle(const QString& TypeArticle)
{
    // Only type "F" opens the purchase accounts. Disabling the fields does not clear them, so
    // GetCompte still returns their accounts.
    const bool supply = TypeArticle == QLatin1String("F");
    Titre[3]->setEnabled(supply);
    for (ctl::StdSais* f : SaisAchat)
        f->setEnabled(supply);
}

void frmElemCompteTVA::SetCompte(int TypeAchatVente, int CodeTva, const QString& Compte)
{
    if (TypeAchatVente < 0 || TypeAchatVente > 1 || CodeTva < 0 || CodeTva > 5)
        return;
    // Stored along with the display, so that leaving the field unedited finds the same text and
    // reports no change to the article.
    comptes_[size_t(TypeAchatVente)][size_t(CodeTva)] = Compte;
    field(TypeAchatVente, CodeTva)->SetText(Compte);
}

QString frmElemCompteTVA::GetCompte(int TypeAchatVente, int CodeTva) const
{
    // Out of range gives an empty text, the same answer as for an account that was never set.
    if (TypeAchatVente < 0 || TypeAchatVente > 1 || CodeTva < 0 || CodeTva > 5)
        return {};
    return comptes_[size_t(TypeAchatVente)][size_t(CodeTva)];
}

void frmElemCompteTVA::SetTvaArticle(int CodeTvaArticle)
{
    // The old mark has to go before codeArticle_ changes, or two codes would stay underlined.
    taxes::markCode(Texte[size_t(codeArticle_)], codeArticle_, false);
    // Clamped because it indexes Texte and SaisVente: 7 becomes 5 and -1 becomes 0.
    codeArticle_ = qBound(0, CodeTvaArticle, 5);
    taxes::markCode(Texte[size_t(codeArticle_)], codeArticle_, true);
}

void frmElemCompteTVA::ActiveForm(ArticleVatHost* FArticle)
{
    article_ = FArticle;
    CentreFeuille(this);
    OuvreFeuille(forms::mainWindow(), this, nullptr, 0);
    // The sales field is used because it stays enabled for every article type, unlike the purchase
    // one.
    SaisVente[size_t(codeArticle_)]->setFocus();
}

void frmElemCompteTVA::fieldEntered(int kind, int code)
{
    guard(kind == kVente ? " (SVGF)" : " (SAGF)", [&] {
        // Kept after the focus is gone, since F4 and the account list both need to know which
        // field they serve.
        focused_ = field(kind, code);
        if (linked_)
            AfficheEtat(QStringLiteral("F4 : Plan comptable"));
    });
}

void frmElemCompteTVA::fieldLeft(int kind, int code)
{
    // Losing the focus to another window, such as the account list, is not leaving the field, so
    // nothing is checked yet.
    if (!isActiveWindow())
        return;
    guard(kind == kVente ? " (SVLF)" : " (SALF)", [&] {
        ctl::StdSais* f = field(kind, code);
        // A reference, so the assignment further down updates comptes_ itself; until then it holds
        // the value to go back to.
        QString& stored = comptes_[size_t(kind)][size_t(code)];
        if (taxes::entryErrorRestored(f, stored))
            return;
        const QString text = f->Text().trimmed();
        if (text == stored)
            return;
        if (article_)
            article_->ModifUtil();
        if (linked_) {
            // For a sale at 19.6 this gives "Vente T.V.A. 19,60 %".
            const QString label = QString::fromLatin1(kCompteLabels[kind]) + taxes::rateText(TauxTva(code));
            if (!ControleCompteCompta(f, text, label)) {
                // A refused account gives way to the last accepted one and the focus comes back;
                // comptes_ and the host's account are left alone.
                f->SetText(stored);
                DonneFocus(f);
                return;
            }
        }
        stored = text;
        // With the article on code 2, a change to code 3 stays in comptes_, while one to code 2
        // also reaches the host.
        if (code == codeArticle_ && article_) {
            if (kind == kVente)
                article_->LetCompteVente(text);
            else
                article_->LetCompteAchat(text);
        }
    });
}

void frmElemCompteTVA::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    // Only the field's text changes here; it enters comptes_ when the field is left and fieldLeft
    // accepts it.
    if (focused_)
        taxes::takeChosenAccount(FListe, indexBouton, focused_);
}

void frmElemCompteTVA::Bouton_Click(int Index)
{
    if (Index != 0)
        return;
    AfficheEtat(QString());
    LibereFeuille(this);
    // Hides and does not close, because closeEvent itself calls this method.
    hide();
}

bool frmElemCompteTVA::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int c = 0; c < 4; ++c)
            if (watched == Titre[size_t(c)]) {
                // Only the "Achat" title leads to the purchase column, and only while that is
                // enabled; the other titles lead to the first sales account.
                const bool purchase = c == 3 && SaisAchat[0]->isEnabled();
                (purchase ? SaisAchat[0] : SaisVente[0])->setFocus();
                return true;
            }
    }
    return QWidget::eventFilter(watched, e);
}

void frmElemCompteTVA::keyPressEvent(QKeyEvent* e)
{
    // Echap acts as F2.
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_Escape:
        Bouton_Click(0);
        return;
    case Qt::Key_F4:
        // Emits the same signal as the field's own search; before any field has been entered, F4
        // does nothing.
        if (focused_)
            emit focused_->searchRequested();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void frmElemCompteTVA::closeEvent(QCloseEvent* e)
{
    // The title bar's close only hides: the article form keeps the accounts.
    e->ignore();
    Bouton_Click(0);
}
