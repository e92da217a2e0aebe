/*
 * Shows lines of declared variables and hands the picked one to the survey window. Lines enter the
 * list directly or through a sorted buffer that FinListe empties. A double click, Enter in the
 * list or a button ends in finish, which closes the window and then calls FromVariables; closing
 * by the title bar answers from closeEvent instead. The flag finished_ is shared by both routes so
 * that the survey window gets one answer at most.
 */
#include "estimate_tools/surveywindow/frmVariablesMetre.h"

#include "estimate_tools/surveyentry/EntryAids.h"
#include "estimate_tools/surveywindow/frmMetre.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/records/Fiche.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

frmVariablesMetre::frmVariablesMetre(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmVariablesMetre"));
    setWindowTitle(QStringLiteral("Variables déclarées"));
    // The window deletes itself once closed, so it must be created on the heap and not be used by
    // its creator after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    DefinitTabulationsListe(Liste, 70);
    connect(Liste, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { choose(item); });
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    auto* bar = ctl::barreBoutons(Bouton, captions, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Liste, 1);
    layout->addLayout(bar);
    setMinimumSize(win::twipsToPixels(2775), win::twipsToPixels(3195));
}

void frmVariablesMetre::DebutListe()
{
    sorted_.clear();
}

void frmVariablesMetre::AddLigne(const QString& ligne)
{
    Liste->addItem(ligne);
}

void frmVariablesMetre::AddLigneTriee(const QString& ligne)
{
    sorted_ << ligne;
}

void frmVariablesMetre::FinListe()
{
    // Lines that differ only in case compare as equal, and std::sort gives no fixed order between
    // them.
    std::sort(sorted_.begin(), sorted_.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The group goes after the rows already present, so each group is sorted on its own and not
    // with the earlier ones.
    Liste->addItems(sorted_);
    sorted_.clear();
    if (Liste->count() > 0 && !Liste->currentItem())
        Liste->setCurrentRow(0);
}

void frmVariablesMetre::Bouton_Click(int Index)
{
    if (Index == 1)
        choose(Liste->currentItem());
    else
        finish(QString());
}

void frmVariablesMetre::choose(QListWidgetItem* item)
{
    // With no current line the result is empty, which finish turns into a plain return of the
    // focus.
    finish(item ? surveyentry::variableOfLine(item->text()) : QString());
}

// The window closes before the survey window takes the focus back.
void frmVariablesMetre::finish(const QString& variable)
{
    if (finished_)
        return;
    // Must be set before close(), which runs closeEvent at once; otherwise closeEvent would send
    // its own answer as well.
    finished_ = true;
    // Copied first so that nothing after close() reads a member of a window due for deletion.
    frmMetre* parent = parent_;
    close();
    if (!parent)
        return;
    if (variable.isEmpty())
        parent->FromVariables(1, QString());
    else
        parent->FromVariables(0, variable);
}

void frmVariablesMetre::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Enter validates only while the list has the focus; elsewhere it goes through the common key
    // handling below.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Liste->hasFocus()) {
        Bouton_Click(1);
        return;
    }
    int code = ctl::virtualKey(e);
    GereToucheFeuille(this, code, ctl::shiftState(e->modifiers()));
}

void frmVariablesMetre::closeEvent(QCloseEvent* e)
{
    hide();
    LibereFeuille(this);
    e->accept();
    if (!finished_) {
        // Closed by its title bar: the survey window takes the focus back.
        finished_ = true;
        if (parent_)
            parent_->FromVariables(1, QString());
    }
}
