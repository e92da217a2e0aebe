/*
 * Drives a conversion from a window that stays up while it runs. showAndWait() creates the form,
 * ChangeDeMonnaie() checks the rate and shows the warning, and the validate button leads to
 * convert(), which runs the whole conversion in the same call. The run calls back into the form
 * through showFile(), showProgress() and stopRequested(). The flag converting_ decides how buttons
 * and closing behave meanwhile, and convertOk_ carries the result back to the caller.
 */
#include "taxes/euroconversionwindow/FrmChangeMonnaie.h"

#include "company/files/DataDirectory.h"
#include "company/settings/Monnaie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/AfficheMessageInfo.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/entry/EntryFormat.h"
#include "platform/win/PendingInput.h"
#include "taxes/currency/EuroCheck.h"
#include "taxes/euroconversion/ConversionFolders.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Conversion du dossier en Euro");
enum Column { Label = 0, Existing = 1, Converted = 2 };
// The counts of a file repaint at most this often while its rows run.
constexpr int kShowEveryMs = 40;

QString cell(const QString& text)
{
    return QStringLiteral("  ") + text;
}

} // namespace

// The window has no Qt parent, so nothing deletes it with its owner; showAndWait() does that.
FrmChangeMonnaie::FrmChangeMonnaie(QWidget* owner) : QWidget(nullptr, Qt::Window), owner_(owner)
{
    setObjectName(QStringLiteral("FrmChangeMonnaie"));
    setWindowTitle(kCaption);
    build();
}

void FrmChangeMonnaie::build()
{
    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("Cadre"));
    auto* grid = new QGridLayout(options);
    auto* prices = new QLabel(QStringLiteral("Mise à jour des tarifs de la bibliothèque:"), options);
    prices->setObjectName(QStringLiteral("Texte0"));
    Saisie = new ctl::StdSais(options);
    Saisie->setObjectName(QStringLiteral("Saisie0"));
    Saisie->setTypeChamp(entry::TypeChoice);
    // The marked letters are the values of the entry: load() sets P, and convert() looks for B.
    Saisie->setFormat(QStringLiteral("Conserver le &P.V.;Conserver le &Bénéfice;#F"));
    Saisie->setMinimumWidth(Saisie->fontMetrics().horizontalAdvance(QStringLiteral("Conserver le Bénéfice")) + 24);
    prices->setBuddy(Saisie);
    auto* customers = new QLabel(QStringLiteral("Mettre à jour la monnaie de référence des clients :"), options);
    customers->setObjectName(QStringLiteral("Texte1"));
    Coche = new ctl::StdCoche(options);
    Coche->setObjectName(QStringLiteral("Coche"));
    Coche->setMinimumWidth(Coche->sizeHint().width() + 6);
    customers->setBuddy(Coche);
    grid->addWidget(prices, 0, 0);
    grid->addWidget(Saisie, 0, 1);
    grid->addWidget(customers, 1, 0);
    grid->addWidget(Coche, 1, 1, Qt::AlignLeft);

    Grid = new QTableWidget(0, 3, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels(
        {QStringLiteral("  Fichiers"), QStringLiteral("Existants   "), QStringLiteral("Convertis   ")});
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->horizontalHeader()->setSectionResizeMode(Label, QHeaderView::Stretch);
    Grid->installEventFilter(this);
    // The 13 files in view at once, at any font size.
    const int rowHeight = Grid->fontMetrics().height() + 6;
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // With a font 16 pixels high, a row takes 22 and the 13 rows 286, plus header and frame. The
    // 13 must follow the length of convertedFiles().
    Grid->setMinimumHeight(Grid->horizontalHeader()->sizeHint().height() + 13 * rowHeight + 2 * Grid->frameWidth());
    Grid->setMinimumWidth(Grid->fontMetrics().horizontalAdvance(QStringLiteral("  Suivi : prévision des consommations"))
                          + 2 * Grid->fontMetrics().horizontalAdvance(QStringLiteral("Existants   ")) + 60);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);

    // The position of a caption is the number given to Bouton_Click(): 0 interrupts, 1 validates.
    const char* const captions[] = {"&Interrompre;Ech", "&Valider;F2"};
    auto* buttons = ctl::barreBoutons(Bouton, captions, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(Grid, 1);
    layout->addWidget(ProgressBar);
    layout->addLayout(buttons);
    setTabOrder(Saisie, Coche);
    setTabOrder(Coche, Grid);
    setTabOrder(Grid, Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
}

// Answers false on every path; the outcome is read from ConvertOk() once the window has closed.
bool FrmChangeMonnaie::ChangeDeMonnaie(double ValeurEuro)
{
    convertOk_ = false;
    // Amounts are divided by the rate, so 0 is refused before the window opens.
    if (ValeurEuro == 0) {
        AfficheMessage(QStringLiteral("!#Vous ne pouvez pas définir une valeur d'Euro nulle !"), QStringLiteral("Erreur"));
        return false;
    }
    rate_ = ValeurEuro;
    const int answer = AfficheMessageInfo(
        QStringLiteral("!#Ce message est à lire attentivement avant de procéder à la@conversion du dossier en Euro :"
                       "@@- La procédure de changement de monnaie est IRREVERSIBLE."
                       "@@- Il est OBLIGATOIRE d'avoir effectué une sauvegarde préalable"
                       "@sur un support fiable que vous conserverez."
                       "@@- Il est fortement recommandé de lire les informations relatives aux"
                       "@traitements réalisés lors de la conversion et ses incidences sur les"
                       "@données du dossier.@@Si vous n'avez pas encore effectué l'ensemble de ces opérations,"
                       "@cliquez sur Annuler et relancez la procédure ultèrieurement."),
        QStringLiteral("Avertissement sur la conversion Euro"),
        QStringLiteral("&Continuer;\\&Lire les informations;+-&Annuler"), QVariant(),
        euroconversion::informationDocument(company::RepertoireDonnees()));
    // The third button cancels. The window was never opened, so showAndWait() finds it hidden and
    // does not wait.
    if (answer == 3) {
        close();
        return false;
    }
    load();
    // Once the franc period is over, customers must be converted too.
    if (EstPeriodeEuro()) {
        Coche->setChecked(true);
        Coche->setEnabled(false);
    }
    OuvreFeuille(owner_, this, nullptr, 0);
    return false;
}

// Row numbers equal the positions in convertedFiles(), which showFile() relies on. Count cells
// stay blank until the estimate fills them.
void FrmChangeMonnaie::load()
{
    converting_ = false;
    Saisie->SetText(QStringLiteral("P"));
    const QVector<euroconversion::ConvertedFile> files = euroconversion::convertedFiles();
    Grid->setRowCount(int(files.size()));
    for (int row = 0; row < files.size(); ++row)
        for (int column : {Label, Existing, Converted}) {
            auto* item = new QTableWidgetItem(column == Label ? cell(files.at(row).label) : QString());
            if (column != Label)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(row, column, item);
        }
    Grid->resizeColumnToContents(Existing);
    Grid->resizeColumnToContents(Converted);
    Grid->selectRow(0);
    CentreFeuille(this);
}

void FrmChangeMonnaie::Bouton_Click(int Index)
{
    if (Index == 0) {
        // During a conversion the button is read by the poll between rows.
        if (!converting_)
            convertOk_ = false;
        return;
    }
    // Refused during a run, as input handled meanwhile could otherwise start a second conversion
    // inside the first.
    if (Index == 1 && !converting_)
        convert();
}

void FrmChangeMonnaie::convert()
{
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous la conversion du dossier ?"), windowTitle(),
                       QStringLiteral("&Oui;+-&Non"))
        != 1)
        return;
    convertOk_ = false;
    Bouton[0]->setEnabled(true);
    Bouton[1]->setEnabled(false);
    Saisie->setEnabled(false);
    // ChangeDeMonnaie() may have locked this box, so its earlier state is put back after the run
    // instead of plain true.
    const bool cocheEnabled = Coche->isEnabled();
    Coche->setEnabled(false);
    euroconversion::Request request;
    request.rate = rate_;
    // Only a text starting with B keeps the profit; an empty one falls back on the selling price.
    request.option = Saisie->Text().trimmed().startsWith(QLatin1Char('B')) ? euroconversion::kKeepProfit
                                                                            : euroconversion::kKeepSellingPrice;
    request.customers = Coche->isChecked();
    // Set before the run, since closeEvent() and Bouton_Click() rely on it as soon as events are
    // handled.
    converting_ = true;
    lastFile_ = -1;
    euroconversion::Conversion conversion(request, *this);
    const euroconversion::Outcome outcome = conversion.run();
    // Cleared before close() below, which closeEvent() would otherwise refuse.
    converting_ = false;
    convertOk_ = outcome == euroconversion::Outcome::Converted;
    Bouton[0]->setEnabled(false);
    Bouton[1]->setEnabled(true);
    Saisie->setEnabled(true);
    Coche->setEnabled(cocheEnabled);
    close();
}

void FrmChangeMonnaie::showFile(int index, const euroconversion::ConvertedFile& file)
{
    // Every file shows its first and last counts; in between, a repaint
    // at most every few hundredths of a second keeps long files fast.
    const bool last = file.converted < 0 || file.converted >= file.existing;
    if (index == lastFile_ && !last && lastShown_.isValid() && lastShown_.elapsed() < kShowEveryMs)
        return;
    lastFile_ = index;
    lastShown_.start();
    Grid->item(index, Existing)->setText(cell(QString::number(file.existing)));
    // A negative count shows as blank, unlike 0, which means an empty file or works still being
    // queued.
    Grid->item(index, Converted)->setText(file.converted < 0 ? QString() : cell(QString::number(file.converted)));
    Grid->selectRow(index);
    Grid->scrollToItem(Grid->item(index, Label));
}

void FrmChangeMonnaie::showProgress(int percent)
{
    ProgressBar->setValue(percent);
}

bool FrmChangeMonnaie::stopRequested()
{
    // The way a running conversion learns of a stop: it polls here between rows, while
    // Bouton_Click(0) does nothing.
    return TraiteMessagesAttente(ctl::VkEscape, Bouton[0]);
}

// True means the key is used up. Enter is swallowed; Up on the first row and Down on the last move
// the focus out of the grid. With 13 rows, Down leaves from row 12 and is left to the grid before
// it.
bool FrmChangeMonnaie::gridKey(int key)
{
    const int row = Grid->currentRow();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Up:
        if (row > 0)
            return false;
        focusPreviousChild();
        return true;
    case Qt::Key_Down:
        if (row < Grid->rowCount() - 1)
            return false;
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool FrmChangeMonnaie::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Grid) {
        if (e->type() == QEvent::FocusIn)
            AfficheEtat(QString());
        if (e->type() == QEvent::KeyPress && gridKey(static_cast<QKeyEvent*>(e)->key()))
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

void FrmChangeMonnaie::keyPressEvent(QKeyEvent* e)
{
    if (!ctl::valideOuQuitte(e, [this](int n) { Bouton_Click(n); }))
        QWidget::keyPressEvent(e);
}

void FrmChangeMonnaie::closeEvent(QCloseEvent* e)
{
    // A running conversion ends by itself, through its own abandon when stopped.
    if (converting_) {
        // The window must outlive the run, which holds a reference to it as its view.
        e->ignore();
        return;
    }
    LibereFeuille(this);
    QWidget::closeEvent(e);
}

bool FrmChangeMonnaie::showAndWait(double ValeurEuro, QWidget* parent)
{
    // Becomes null if the form is deleted while its closing is awaited, which the test below turns
    // into no conversion.
    QPointer<FrmChangeMonnaie> form = new FrmChangeMonnaie(parent);
    form->ChangeDeMonnaie(ValeurEuro);
    // A refused rate or a cancelled warning leaves the form hidden, with nothing to wait for.
    if (form && form->isVisible())
        AttendFermetureFeuille(form);
    if (!form)
        return false;
    const bool converted = form->ConvertOk();
    // Deferred, so that events still under way for the form can finish.
    form->deleteLater();
    return converted;
}

void installEuroConversionWindow()
{
    // The main window is looked up at each start, not when the hook is installed. The answer is
    // true only after a completed conversion.
    taxes::euroCheckHooks().startConversion = [](double rate) {
        return FrmChangeMonnaie::showAndWait(rate, forms::mainWindow());
    };
}
