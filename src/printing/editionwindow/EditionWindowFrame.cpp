/*
 * Builds the parts that edition windows share and handles their layout field. The vertical frame
 * and the criteria grid are made on first demand, so the order in which a window first asks for
 * criteria and buttons is their order from top to bottom. Signals of criteria go by index to
 * virtual methods for the window to override, while the layout number is checked here against the
 * last accepted one.
 */
#include "printing/editionwindow/EditionWindowFrame.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/ButtonBar.h"
#include "core/messages/AfficheEtat.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "printing/ChercheParamEdition.h"
#include "printing/layoutfield/LayoutField.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace printing {

EditionWindowFrame::EditionWindowFrame(const QString& name, const QString& title, QWidget* parent)
    : forms::ToolWindow(name, title, parent)
{
}

QVBoxLayout* EditionWindowFrame::frameLayout()
{
    if (!layout_)
        layout_ = new QVBoxLayout(this);
    return layout_;
}

QGridLayout* EditionWindowFrame::criteriaGrid()
{
    if (!criteria_) {
        criteria_ = new QGridLayout;
        frameLayout()->addLayout(criteria_);
    }
    return criteria_;
}

ctl::StdSais* EditionWindowFrame::addCriterion(const Criterion& row, QLabel** name, QLabel** caption)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(QStringLiteral("Saisie%1").arg(row.index));
    if (row.type == entry::TypeDate || row.entryFormat) {
        field->setEntryFormat(row.format);
    } else {
        field->setTypeChamp(row.type);
        field->setFormat(row.format);
    }
    QLabel* label = nullptr;
    // A width of 0 still makes a name label; only a negative one leaves it out.
    if (row.nameWidth >= 0) {
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(row.index));
        label->setMinimumWidth(row.nameWidth);
    }
    // Written even when there is no label, so that the caller gets null rather than an old
    // pointer.
    if (name)
        *name = label;
    QGridLayout* grid = criteriaGrid();
    // Taken once, before the widgets go in, so that all of them share the line. An empty
    // QGridLayout already counts one row, so rows placed automatically start at 1.
    const int line = row.row >= 0 ? row.row : grid->rowCount();
    auto* texte = new QLabel(row.caption, this);
    texte->setObjectName(QStringLiteral("Texte%1").arg(row.index));
    // A mnemonic in the caption moves the focus to the field.
    texte->setBuddy(field);
    if (caption)
        *caption = texte;
    grid->addWidget(texte, line, 0);
    grid->addWidget(field, line, 1);
    if (label)
        grid->addWidget(label, line, 2);
    // Copied because the lambdas outlive the row they were given.
    const int index = row.index;
    connect(field, &ctl::StdSais::gotFocus, this, [this, index] { criterionEntered(index); });
    connect(field, &ctl::StdSais::lostFocus, this, [this, index] { criterionLeft(index); });
    connect(field, &ctl::StdSais::searchRequested, this, [this, index] { criterionSearched(index); });
    // The filter does nothing by itself here: it lets a derived window see the field's focus
    // events in its eventFilter.
    field->installEventFilter(this);
    return field;
}

EditionWindowFrame::LayoutRows EditionWindowFrame::addLayoutRows(QGridLayout* grid, int row, const QString& type)
{
    layoutType_ = type;
    // A window has one set of these rows: the methods below work on the stored pointers, so they
    // need this call first, and a second call would replace them.
    LayoutRows& r = layoutRows_;
    grid->addWidget(new QLabel(QStringLiteral("Paramétrage:"), this), row, 0);
    r.parametrage = new ctl::StdSais(this);
    r.parametrage->setObjectName(QStringLiteral("Parametrage"));
    r.parametrage->setEntryFormat(QStringLiteral("N2.0 RCH AFF=0: Cad=G"));
    grid->addWidget(r.parametrage, row, 1);
    r.nom = new QLabel(this);
    r.nom->setObjectName(QStringLiteral("NomParametrage"));
    r.nom->setMinimumWidth(240);
    grid->addWidget(r.nom, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Sortie:"), this), row + 1, 0);
    r.sortie = new ctl::StdSais(this);
    r.sortie->setObjectName(QStringLiteral("Sortie"));
    r.sortie->setTypeChamp(entry::TypeChoice);
    r.sortie->setFormat(QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F"));
    grid->addWidget(r.sortie, row + 1, 1);
    connect(r.parametrage, &ctl::StdSais::gotFocus, this, [this] { layoutEntered(); });
    connect(r.parametrage, &ctl::StdSais::lostFocus, this, [this] { layoutLeft(); });
    connect(r.parametrage, &ctl::StdSais::searchRequested, this, [this] { guard(" (SR)", [&] { chooseLayout(); }); });
    return r;
}

void EditionWindowFrame::showLayout(int numero)
{
    // The former number is left alone here; it is taken from the field when the focus enters it.
    layoutRows_.parametrage->SetText(QString::number(numero));
    ChercheParamEdition(layoutType_, numero, layoutRows_.nom);
}

int EditionWindowFrame::layoutNumber() const
{
    // An empty or non-numeric text gives 0.
    return layoutRows_.parametrage->Text().toInt();
}

void EditionWindowFrame::layoutEntered()
{
    // This text is what both a format error and a refused number fall back on.
    formerLayout_ = layoutRows_.parametrage->Text();
    AfficheEtat(QStringLiteral("F4 : Liste des paramétrages"));
}

void EditionWindowFrame::layoutLeft()
{
    // Losing the focus because the window closes, is still loading or gives way to another one is
    // not leaving the field, so nothing is checked then.
    if (closing() || !loaded() || !isActiveWindow())
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = layoutRows_.parametrage;
        // The format is checked before the number is looked up. The return leaves only the lambda,
        // with the former number unchanged.
        if (ErreurSaisie()) {
            field->SetText(formerLayout_);
            AfficheErreurSaisie(field);
            return;
        }
        // Moves on only when the number is accepted, so that a later refusal returns to the last
        // valid one rather than to the one found on entering.
        if (ValideParametrage(layoutType_, field, formerLayout_, layoutRows_.nom))
            formerLayout_ = field->Text();
    });
}

void EditionWindowFrame::chooseLayout()
{
    // The chooser also receives the copy count to fill. A choice made becomes the new fallback at
    // once, without waiting for the field to be left.
    if (ChoisitParametrage(layoutType_, layoutRows_.parametrage, layoutRows_.nom, &copies_))
        formerLayout_ = layoutRows_.parametrage->Text();
}

QChar EditionWindowFrame::outputOf(const ctl::StdSais* field, QChar again, QChar whenEmpty)
{
    // With `again` set to R, a field showing "Ecran" gives R and is not read; with it null the
    // same field gives E. An empty field gives `whenEmpty`, itself a null character by default.
    if (!again.isNull())
        return again;
    const QString text = field->Text();
    return text.isEmpty() ? whenEmpty : text.at(0);
}

void EditionWindowFrame::addButtonBar(std::initializer_list<const char*> captions, ctl::StdBout** buttons,
                                      const std::function<void(int)>& click)
{
    forms::addButtonBar(this, frameLayout(), captions, buttons, click);
}

EditionBusy::~EditionBusy()
{
    // Being in the destructor, this also runs on an early return or an exception, before the base
    // class ends its part.
    AfficheEtat(QString());
}

} // namespace printing
