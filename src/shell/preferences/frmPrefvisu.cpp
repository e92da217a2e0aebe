/*
 * Shows the sections of the preference catalogue as a tree and opens the editor on the one chosen.
 * Affiche sets the starting section, fill turns the flat list of indented lines into parents and
 * children, and enter passes the section stored in the current item to a new FrmPreference.
 * Nothing is edited or saved here.
 */
#include "shell/preferences/frmPrefvisu.h"

#include "company/preferences/PreferenceCatalogue.h"
#include "company/preferences/PreferenceOutline.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Beep.h"
#include "shell/preferences/FrmPreference.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kPrefvisuCaption = QStringLiteral("Préférences");
// The section travels with the tree item, so enter needs no second look at the catalogue.
constexpr int kSectionRole = Qt::UserRole;

} // namespace

frmPrefvisu::frmPrefvisu(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPrefvisu"));
    setWindowTitle(kPrefvisuCaption);
    // The window deletes itself when closed and so must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    Outline = new QTreeWidget(this);
    Outline->setObjectName(QStringLiteral("Outline"));
    Outline->setHeaderHidden(true);
    Outline->setColumnCount(1);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Saisir;Entrée"};
    // Places "Saisir" to the left of "Quitter" while each keeps its own index for Bouton_Click.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Outline, 1);
    layout->addLayout(bar);
    resize(360, 400);
}

void frmPrefvisu::Affiche(QWidget* FParent, const QString& Section)
{
    setSection(Section);
    // The tree is filled before the window opens, so a catalogue that cannot be read closes it
    // before it is shown.
    guard(" (FL)", [&] {
        fill();
        CentreFeuille(this);
        OuvreFeuille(FParent, this, Outline);
    });
}

void frmPrefvisu::fill()
{
    Outline->clear();
    QList<QTreeWidgetItem*> parents; // the last line of each indentation
    const auto lines = preferences::buildOutline(preferences::readCatalogue(preferences::catalogueFile()), section_);
    for (const preferences::OutlineLine& l : lines) {
        // An indent of 0 or less counts as 1, a top-level line.
        const int depth = std::max(1, l.indent);
        // Drops the lines as deep as this one or deeper, which leaves its parent last. With
        // indents 1, 2, 2, 1, the second and third lines both go under the first, and the fourth
        // empties the list and starts a new root.
        while (parents.size() >= depth)
            parents.removeLast();
        QTreeWidgetItem* item = parents.isEmpty() ? new QTreeWidgetItem(Outline) : new QTreeWidgetItem(parents.last());
        item->setText(0, l.libelle);
        item->setData(0, kSectionRole, l.section);
        parents << item;
    }
    Outline->collapseAll();
    if (Outline->topLevelItemCount() > 0)
        Outline->setCurrentItem(Outline->topLevelItem(0));
}

template <class Body>
void frmPrefvisu::guard(const char* tag, Body&& body)
{
    if (!handleErrors([tag] { return kPrefvisuCaption + QLatin1String(tag); }, std::forward<Body>(body)) && !closing_) {
        // Prevents a second close if something else fails meanwhile.
        closing_ = true;
        close();
    }
}

void frmPrefvisu::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == 1) {
            enter();
        } else {
            closing_ = true;
            close();
        }
    });
}

// Only a line without children opens the editor; a heading beeps and an empty tree does nothing.
void frmPrefvisu::enter()
{
    QTreeWidgetItem* item = Outline->currentItem();
    if (!item)
        return;
    if (item->childCount() > 0) {
        win::Beep();
        return;
    }
    // The editor has no parent here and frees itself on closing, so this window keeps no pointer
    // to it.
    auto* editor = new FrmPreference;
    const QString section = item->data(0, kSectionRole).toString();
    editor->setSection(section);
    editor->Affiche(this, section);
}

// Every key that reaches the window goes to the shared key handling, with only Shift and Ctrl
// passed on as modifiers.
void frmPrefvisu::keyPressEvent(QKeyEvent* e)
{
    guard(" (FKP)", [&] {
        int key = ctl::virtualKey(e);
        GereToucheFeuille(this, key, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
    });
}

void frmPrefvisu::closeEvent(QCloseEvent* e)
{
    LibereFeuille(this);
    e->accept();
}
