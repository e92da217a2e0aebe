#include "printing/printerwindow/frmModeTexte.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/startup/StartState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "printing/textmode/SequenceForms.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace printing;

namespace {

constexpr int kSequenceFields = 10;
constexpr int kSemiGr = 10;
constexpr int kLpi = 11;
constexpr int kCpi2 = 14;

const char* const kLabels[kSequenceKeyCount] = {
    "Début Edition:", "Fin Edition:", "Ejection:", "Début Gras:", "Fin Gras:", "Début Italique:",
    "Fin Italique:", "Inférieure à 8 pts:", "Entre 8 et 12 pts:", "Supérieure à 12 pts:",
    "Caractères semi-graphiques:", "Lignes par pouce:", "Lignes par page:", "Cpp", "Cpp", "Cpp"};

QString sequenceFile() { return startup::printEngine().sequenceFile; }

} // namespace

frmModeTexte::frmModeTexte(const QString& printer, QWidget* parent) : QWidget(parent, Qt::Window), printer_(printer)
{
    setObjectName(QStringLiteral("frmModeTexte"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto label = [this](int i) { return new QLabel(QString::fromUtf8(kLabels[i]), this); };
    for (int i = 0; i < kSequenceKeyCount; ++i) {
        if (i == kSemiGr)
            continue;
        Saisie[i] = new ctl::StdSais(this);
        Saisie[i]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Saisie[i]->setMaxLength(255);
        if (i < kSequenceFields)
            Saisie[i]->installEventFilter(this);
    }
    // The text mode divides by the lines an inch: 0 is no value.
    Saisie[kLpi]->setEntryFormat(QStringLiteral("N2.1 Plg=1->"));
    Saisie[12]->setEntryFormat(QStringLiteral("N3.0 Plg=0->"));
    for (int i = 13; i <= 15; ++i)
        Saisie[i]->setEntryFormat(QStringLiteral("N2.1 Plg=1->"));
    for (int i = 0; i < kSequenceFields; ++i) {
        grid->addWidget(label(i), i, 0);
        grid->addWidget(Saisie[i], i, 1);
        // The fonts' characters an inch beside their sequences.
        if (i >= 7) {
            grid->addWidget(label(i + 6), i, 2);
            grid->addWidget(Saisie[i + 6], i, 3);
        }
    }
    cmbSemiGr = new QComboBox(this);
    cmbSemiGr->addItems({QStringLiteral("Oui"), QStringLiteral("Non")});
    grid->addWidget(label(kSemiGr), kSemiGr, 0);
    grid->addWidget(cmbSemiGr, kSemiGr, 1);
    grid->addWidget(label(kLpi), kLpi, 0);
    grid->addWidget(Saisie[kLpi], kLpi, 1);
    grid->addWidget(label(12), 12, 0);
    grid->addWidget(Saisie[12], 12, 1);
    layout->addLayout(grid);

    panCourantes = new QWidget(this);
    auto* panel = new QVBoxLayout(panCourantes);
    panel->addWidget(new QLabel(QStringLiteral("Imprimantes définies"), panCourantes));
    lstCourantes = new QListWidget(panCourantes);
    lstCourantes->addItems(sequencePrinters(sequenceFile()));
    if (lstCourantes->count() > 0)
        lstCourantes->setCurrentRow(0);
    lstCourantes->installEventFilter(this);
    connect(lstCourantes, &QListWidget::itemDoubleClicked, this, [this] { Bouton_Click(5); });
    panel->addWidget(lstCourantes);
    const auto click = [this](int index) { Bouton_Click(index); };
    auto* panelButtons = new QHBoxLayout;
    Bouton[4] = ctl::boutonIndexe(QStringLiteral("&Annuler;Ech"), 4, panCourantes, click);
    Bouton[5] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 5, panCourantes, click);
    panelButtons->addStretch();
    panelButtons->addWidget(Bouton[5]);
    panelButtons->addWidget(Bouton[4]);
    panel->addLayout(panelButtons);
    panCourantes->hide();
    layout->addWidget(panCourantes);

    auto* buttons = new QHBoxLayout;
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Annuler;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Mode;F3"), 2, this, click);
    Bouton[3] = ctl::boutonIndexe(QStringLiteral("&Imprimantes définies;F4"), 3, this, click);
    buttons->addStretch();
    for (int b : {3, 2, 1, 0})
        buttons->addWidget(Bouton[b]);
    layout->addLayout(buttons);

    setTitle();
    if (const std::optional<SequenceValues> values = readSequenceSection(sequenceFile(), printer_))
        load(*values);
}

void frmModeTexte::setTitle()
{
    setWindowTitle(QStringLiteral("Mode Rapide - ") + printer_ + QStringLiteral(" (")
                   + (ascii_ ? QStringLiteral("ASCII") : QStringLiteral("DECIMAL")) + QLatin1Char(')'));
}

void frmModeTexte::load(const SequenceValues& values)
{
    for (int i = 0; i < kSequenceKeyCount; ++i) {
        if (i == kSemiGr)
            cmbSemiGr->setCurrentIndex(values[i].trimmed().compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0 ? 0 : 1);
        else if (i < kSequenceFields)
            Saisie[i]->SetText(ascii_ ? decimalToAscii(values[i]) : asciiToDecimal(decimalToAscii(values[i])));
        else
            Saisie[i]->SetText(values[i].trimmed());
    }
}

SequenceValues frmModeTexte::decimalValues() const
{
    SequenceValues v;
    for (int i = 0; i < kSequenceKeyCount; ++i) {
        if (i == kSemiGr)
            v[i] = cmbSemiGr->currentIndex() == 0 ? QStringLiteral("O") : QStringLiteral("N");
        else if (i < kSequenceFields)
            v[i] = ascii_ ? asciiToDecimal(Saisie[i]->Text()) : asciiToDecimal(decimalToAscii(Saisie[i]->Text()));
        else
            v[i] = Saisie[i]->Text();
    }
    return v;
}

void frmModeTexte::switchForm()
{
    QWidget* focused = focusWidget();
    for (int i = 0; i < kSequenceFields; ++i) {
        const QString text = Saisie[i]->Text();
        Saisie[i]->SetText(ascii_ ? asciiToDecimal(text) : decimalToAscii(text));
    }
    ascii_ = !ascii_;
    setTitle();
    if (focused)
        focused->setFocus();
}

void frmModeTexte::showPanel(bool shown)
{
    for (int i = 0; i < kSequenceKeyCount; ++i)
        if (Saisie[i])
            Saisie[i]->setEnabled(!shown);
    cmbSemiGr->setEnabled(!shown);
    for (int b = 0; b < 4; ++b)
        Bouton[b]->setEnabled(!shown);
    panCourantes->setVisible(shown);
    if (shown)
        lstCourantes->setFocus();
}

void frmModeTexte::copyChosenPrinter()
{
    if (QListWidgetItem* item = lstCourantes->currentItem())
        load(sequenceKeys(sequenceFile(), item->text()));
}

bool frmModeTexte::save()
{
    const SequenceValues values = decimalValues();
    if (const QString refusal = linesPerInchRefusal(values[kLpi]); !refusal.isEmpty()) {
        AfficheMessage(refusal, windowTitle());
        Saisie[kLpi]->setFocus();
        return false;
    }
    writeSequenceSection(sequenceFile(), printer_, values);
    if (const QString warning = charsPerInchWarning(values[kCpi2]); !warning.isEmpty())
        AfficheMessage(warning, QStringLiteral("Attention"));
    return true;
}

void frmModeTexte::Bouton_Click(int index)
{
    switch (index) {
    case 0:
        close();
        break;
    case 1:
        if (save())
            close();
        break;
    case 2:
        switchForm();
        break;
    case 3:
        showPanel(true);
        break;
    case 5:
        copyChosenPrinter();
        showPanel(false);
        break;
    case 4:
        showPanel(false);
        break;
    default:
        break;
    }
}

void frmModeTexte::Affiche(QWidget* parent)
{
    adjustSize();
    CentreFeuille(this);
    OuvreFeuille(parent, this, Saisie[0], kModeModal);
}

bool frmModeTexte::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A sequence left is shown in its canonical form.
        for (int i = 0; i < kSequenceFields; ++i)
            if (watched == Saisie[i]) {
                const QString text = Saisie[i]->Text();
                Saisie[i]->SetText(ascii_ ? decimalToAscii(asciiToDecimal(text)) : asciiToDecimal(decimalToAscii(text)));
            }
    } else if (event->type() == QEvent::KeyPress && watched == lstCourantes) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Bouton_Click(5);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmModeTexte::keyPressEvent(QKeyEvent* event)
{
    int key = ctl::virtualKey(event);
    event->accept();
    GereToucheFeuille(this, key, ctl::shiftState(event->modifiers()));
}
