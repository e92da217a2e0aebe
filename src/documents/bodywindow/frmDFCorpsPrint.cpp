/*
 * Prints and repaginates the body, then uses the resulting page table to move around in it.
 * Imprime and Repagine both pass through readyToPrint, which saves pending changes, and then
 * runEdition, which keeps printAnswers_ alive for the messages reaching FROMZUVIMPR during the
 * run. preparePrintRecord must come first, since readyToPrint refuses without it. The current flag
 * of pagination_ ties the rest together: it shows the page panel, lets a page number be typed, and
 * falls when the pagination goes stale.
 */
#include "documents/bodywindow/frmDFCorps.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/bodyprint/BodyPrintAnswers.h"
#include "documents/bodyprint/BodyPrintRecord.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/BodyIconBar.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdSais.h"
#include "printing/Edition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/preview/frmVisu.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QLabel>

using namespace body;

void frmDFCorps::buildPrinting(QBoxLayout* outer)
{
    PanIcone = new BodyIconBar(this);
    PanIcone->clicked = [this](int index) { guard(" (IcoC)", [&] { Icone_Click(index); }); };
    PanIcone->windowIconClicked = [this](int index) { guard(" (IcoF)", [&] { IconeForm_Click(index); }); };
    PanIcone->tooltip = [this](int index) { return iconTooltip(index, iconContext()); };

    PanPage = new QWidget(this);
    PanPage->setObjectName(QStringLiteral("PanPage"));
    auto* pages = new QHBoxLayout(PanPage);
    pages->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Page"), PanPage);
    NumPage = new ctl::StdSais(PanPage);
    NumPage->setObjectName(QStringLiteral("NumPage"));
    NumPage->setTypeChamp(entry::TypeNumber);
    NumPage->setFormat(QStringLiteral("2.0;>0;B;Z"));
    NumPage->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    auto* of = new QLabel(QStringLiteral("/"), PanPage);
    NbPage = new QLabel(PanPage);
    NbPage->setObjectName(QStringLiteral("NbPage"));
    pages->addWidget(label);
    pages->addWidget(NumPage);
    pages->addWidget(of);
    pages->addWidget(NbPage);
    PanPage->hide();
    connect(NumPage, &ctl::StdSais::lostFocus, this, [this] { guard(" (NumP)", [&] { pageTyped(); }); });
    // Enter does no search itself: moving the focus away makes the field lose it, and that runs
    // pageTyped. A hidden cell cannot take the focus, so the grid does.
    connect(NumPage, &QLineEdit::returnPressed, this, [this] {
        if (Cellule->isVisible())
            Cellule->setFocus();
        else
            grid_->setFocus();
    });

    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    bar->addWidget(PanIcone, 1);
    bar->addWidget(PanPage);
    outer->addLayout(bar);
}

void frmDFCorps::preparePrintRecord(bool devis)
{
    printRecord_ = bodyPrintRecord(devis, printing::LitParamDefaut(printListCode(devis)), printing::SortieParDefaut());
    printRecordReady_ = true;
}

// Without a header the addressee keeps its default values and the record is still stamped with the
// current time.
void frmDFCorps::addressPrintRecord()
{
    FaxAddressee fax;
    if (header_)
        header_->GetFaxClient(fax.numero, fax.idTiers, fax.nomTiers);
    body::addressPrintRecord(printRecord_, fax, QDateTime::currentDateTime());
}

// True means the cell is validated, a layout exists and pending changes are saved. The layout is
// checked first, so a missing one stops the request before anything is written.
bool frmDFCorps::readyToPrint(const QString& title)
{
    if (!opened_ || !printRecordReady_)
        return false;
    const int layout = printing::LitParamDefaut(printRecord_.TypeEdition);
    if (layout == 0) {
        AfficheMessage(noLayoutMessage(), title);
        return false;
    }
    // Only an unset layout number takes the default; one chosen earlier in the dialog is kept.
    if (printRecord_.NumParam == 0)
        printRecord_.NumParam = layout;
    if (!validateCell())
        return false;
    // The cell stays hidden from here on, which is why the callers run placeCell on their way out,
    // after a refusal too.
    Cellule->hide();
    // BodyPrintAnswers is built from the company database and the document's codes, not from the
    // lines in memory, so changes have to be saved before the run.
    if ((document_->modified() || footerModified_) && !readOnly())
        return save(false, std::nullopt, false);
    return true;
}

// A null mode asks through the print dialog; another value is the output for this run alone.
void frmDFCorps::Imprime(QChar mode)
{
    if (!readyToPrint(QStringLiteral("Imprimer"))) {
        placeCell();
        return;
    }
    // The output is put back after the run, while the layout and copies chosen in the dialog are
    // not: after choosing 2 copies on another output, the record returns to its former output
    // only.
    const QChar before = printRecord_.Sortie;
    if (mode.isNull()) {
        printing::PrintDialogRequest request;
        request.typeParam = printRecord_.TypeEdition;
        request.numero = printRecord_.NumParam;
        request.mode = printRecord_.Sortie;
        request.exemplaires = printRecord_.Exemplaires;
        const printing::PrintDialogRequest::Choice choice = printing::SaisieEdition(request);
        if (!choice.valid) {
            placeCell();
            return;
        }
        printRecord_.NumParam = choice.numero;
        printRecord_.Sortie = choice.mode;
        printRecord_.Exemplaires = choice.exemplaires;
    } else {
        printRecord_.Sortie = mode;
    }
    printRecord_.Titre = printTitle(document_->opening().TypeDF, GetCodeDF());
    runEdition(printRecord_, printingStatus());
    // After the run the body follows the preview to the first line of its current page. Without a
    // preview the page counts as 0 and the body stays where it is.
    if (pagination_.exists()) {
        const frmVisu* preview = printing::previewWindow();
        if (const int page = preview ? preview->GetPageCourante() : 0; page > 0)
            goToLine(pagination_.firstLineOf(document_->store().lines(), page));
    }
    printRecord_.Sortie = before;
    AfficheEtat(QString());
    placeCell();
    showStatus();
}

void frmDFCorps::Repagine()
{
    if (!readyToPrint(QStringLiteral("Repaginer"))) {
        placeCell();
        return;
    }
    // Working on a copy keeps the silent output, the single copy and the title out of the record
    // used for real prints.
    printing::DescriptionEdition silent = printRecord_;
    silent.Sortie = QLatin1Char(printing::kOutputSilent);
    silent.Exemplaires = 1;
    silent.Titre = printTitle(document_->opening().TypeDF, GetCodeDF());
    runEdition(silent, repaginationStatus());
    AfficheEtat(QString());
    placeCell();
    showStatus();
}

void frmDFCorps::runEdition(printing::DescriptionEdition& edition, const QString& status)
{
    AfficheEtat(status);
    pagination_.setCurrent(false);
    const BodyOpening& o = document_->opening();
    printAnswers_ = std::make_unique<BodyPrintAnswers>(companyDatabase(), o.TypeDF, o.CodeDF, o.FlagCalcEuro,
                                                       pagination_);
    edition.Feuille = this;
    printing::LanceEdition(edition);
    // Both signs of a stopped run are read before the reset below destroys the answers.
    const bool complete = !printing::ImpressionArretee() && !printAnswers_->interrupted();
    printAnswers_.reset();
    if (!complete)
        pagination_.clear();
    pagination_.setCurrent(complete);
    // This count is the yardstick of checkPaginationCount.
    paginatedCount_ = document_->store().count();
    showPagination();
}

// A request to print again is taken at all times, but ignored if its mode is absent or empty.
// Other messages get an answer only while runEdition holds printAnswers_; otherwise the result is
// an invalid QVariant.
QVariant frmDFCorps::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    guard(" (FAImp)", [&] {
        if (Msg == printing::kCallPrintAgain) {
            const QString mode = ARG.value(0).toString();
            if (!mode.isEmpty())
                Imprime(mode.at(0));
        } else if (printAnswers_) {
            answer = printAnswers_->FROMZUVIMPR(Msg, ARG);
        }
    });
    return answer;
}

// Lowers the flag but keeps the page table.
void frmDFCorps::PaginationPerimee()
{
    if (!pagination_.current())
        return;
    pagination_.setCurrent(false);
    showPagination();
}

// Only growth counts here: after a run on 40 lines, 41 make the pagination stale and 39 do not.
void frmDFCorps::checkPaginationCount()
{
    if (pagination_.current() && document_->store().count() > paginatedCount_)
        PaginationPerimee();
}

void frmDFCorps::showPagination()
{
    const bool current = pagination_.current();
    PanPage->setVisible(current);
    PanIcone->setLatched(kIconRepaginate, current);
    NbPage->setText(QString::number(pagination_.pageCount()));
    grid_->setPageStarts(pagination_.startSet(), current);
    grid_->repaintAll();
    showPageOfLine();
}

void frmDFCorps::showPageOfLine()
{
    // A field with the focus is left alone, so that moving through the lines does not overwrite a
    // number being typed.
    if (!pagination_.current() || NumPage->hasFocus())
        return;
    NumPage->SetText(QString::number(pagination_.pageOf(document_->store().lines(), screen_->currentLine())));
}

void frmDFCorps::pageTyped()
{
    if (!pagination_.current() || !opened_)
        return;
    // Text that is not a number converts to 0 and, like 0 itself, brings back the page of the
    // current line.
    const int page = NumPage->Text().toInt();
    if (page <= 0) {
        showPageOfLine();
        return;
    }
    AfficheEtat(QStringLiteral("Recherche de la page ") + QString::number(page) + QStringLiteral(" en cours ..."));
    const int line = pagination_.firstLineOf(document_->store().lines(), page);
    if (line == 0) {
        AfficheMessage(QStringLiteral("!#Numéro de page inexistant !"), QStringLiteral("Pages"));
        showStatus();
        NumPage->GardeFocus();
        NumPage->SetFocus();
        return;
    }
    goToLine(line);
    showStatus();
}

// The cell is validated before the screen moves, so a refused entry keeps the user on its line.
void frmDFCorps::goToLine(int line)
{
    if (line <= 0 || !validateCell())
        return;
    ScreenChange c = screen_->place(line, 1);
    c.full = true;
    refresh(c);
    placeCell();
    if (Cellule->isVisible())
        Cellule->setFocus();
}

void frmDFCorps::closeOwnPreview()
{
    // The preview may belong to another form; Feuille, set in runEdition, tells whose edition it
    // shows.
    if (frmVisu* preview = printing::previewWindow(); preview && preview->edition().Feuille == this)
        preview->FinForm();
}
