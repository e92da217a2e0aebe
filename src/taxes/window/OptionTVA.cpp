/*
 * Makes two check boxes behave as one exclusive choice and returns the result as a bool, true for
 * box 0. demande runs the whole exchange: it creates the window, opens it with ActiveForm, waits
 * for it to close and reads typeTva_ through GetTypeTva. ActiveForm stores the given type first
 * and only Valider replaces it, so leaving any other way returns what the caller passed in.
 */
#include "taxes/window/OptionTVA.h"

#include "core/forms/FormOpening.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/ButtonBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The row is IndexLib, the column is the box number.
const char* const kLabels[3][2] = {
    {"Déclaration de TVA sur encaissement / décaissement", "Déclaration de TVA sur débit / crédit"},
    {"Déclaration de TVA sur les encaissements", "Déclaration de TVA sur les débits"},
    {"Déclaration de TVA sur les décaissements", "Déclaration de TVA sur les crédits"}};
const char* const kDesignLabels[2] = {"Déclaration de TVA sur les décaissements", "Déclaration de TVA sur les débits"};

} // namespace

OptionTVA::OptionTVA(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("OptionTVA"));
    setWindowTitle(QStringLiteral("Déclaration TVA"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        TVA[size_t(i)] = new QCheckBox(this);
        TVA[size_t(i)]->setObjectName(QStringLiteral("TVA%1").arg(i));
        // Room for the indicator and its spacing: the text stands in `Texte`.
        TVA[size_t(i)]->setMinimumWidth(TVA[size_t(i)]->sizeHint().width() + 6);
        Texte[size_t(i)] = new QLabel(QString::fromUtf8(kDesignLabels[i]), this);
        Texte[size_t(i)]->setObjectName(QStringLiteral("Texte%1").arg(i));
        Texte[size_t(i)]->setBuddy(TVA[size_t(i)]);
        grid->addWidget(TVA[size_t(i)], i, 0);
        grid->addWidget(Texte[size_t(i)], i, 1);
        connect(TVA[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) { ticked(i, on); });
    }
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    auto* buttons = ctl::barreBoutons(Bouton, captions, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void OptionTVA::ActiveForm(QWidget* F, int IndexLib, bool TypeTVA, bool Disabled)
{
    const bool known = IndexLib >= 0 && IndexLib <= 2;
    for (int i = 0; i < 2; ++i)
        Texte[size_t(i)]->setText(QString::fromUtf8(known ? kLabels[IndexLib][i] : kDesignLabels[i]));
    typeTva_ = TypeTVA;
    // Both calls are needed. On a new window both boxes are clear, so with TypeTVA false the first
    // call changes nothing, emits no signal and would leave the pair empty.
    TVA[0]->setChecked(TypeTVA);
    TVA[1]->setChecked(!TypeTVA);
    for (QCheckBox* box : TVA)
        box->setEnabled(!Disabled);
    CentreFeuille(this);
    OuvreFeuille(F, this, nullptr, 0);
}

void OptionTVA::ticked(int index, bool on)
{
    // Ticking box 1 while box 0 is on clears box 0, whose own signal then finds box 1 already
    // opposite and stops. Unticking a box ticks the other in the same way, so one stays chosen.
    QCheckBox* other = TVA[size_t(1 - index)];
    if (other->isChecked() == on)
        other->setChecked(!on);
}

bool OptionTVA::GetTypeTva()
{
    // Closing does not touch typeTva_, so it can still be read afterwards.
    close();
    return typeTva_;
}

void OptionTVA::Bouton_Click(int Index)
{
    if (Index == 1)
        typeTva_ = TVA[0]->isChecked();
    close();
}

bool OptionTVA::demande(QWidget* F, int IndexLib, bool TypeTVA, bool Disabled)
{
    // Not a child of F: F is disabled while the option is open.
    QPointer<OptionTVA> option = new OptionTVA;
    option->ActiveForm(F, IndexLib, TypeTVA, Disabled);
    AttendFermetureFeuille(option);
    // The QPointer turns null if the window was destroyed during the wait; the given type is then
    // the answer.
    if (!option)
        return TypeTVA;
    const bool answer = option->GetTypeTva();
    // The window has no parent and does not delete itself on closing, so it is freed here.
    option->deleteLater();
    return answer;
}

void OptionTVA::keyPressEvent(QKeyEvent* e)
{
    // F2 and Echap press their buttons; the Echap character goes no further.
    if (!ctl::valideOuQuitte(e, [this](int n) { Bouton_Click(n); }))
        QWidget::keyPressEvent(e);
}

void OptionTVA::changeEvent(QEvent* e)
{
    // Each activation takes one override cursor off, so that a waiting cursor set before opening
    // does not stay over the question.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        GestFleches(-1);
        QApplication::restoreOverrideCursor();
    }
    QWidget::changeEvent(e);
}

void OptionTVA::closeEvent(QCloseEvent* e)
{
    // Done here so that the buttons, the keys and the title bar all release the window.
    LibereFeuille(this);
    QWidget::closeEvent(e);
}
