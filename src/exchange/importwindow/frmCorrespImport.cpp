/*
 * Edits the raw value to replacement pairs of one import line, identified by the definition code
 * and the line's stored order. ActiveForm sets both along with the database, and the handlers then
 * work on that line alone. Pairs are written or deleted in the database at once, with nothing
 * pending in the window, so Quitter has nothing to save. A search reads the stored pairs again,
 * lets the user pick a raw value and loads its pair into the two fields.
 */
#include "exchange/importwindow/frmCorrespImport.h"

#include "exchange/importwindow/frmListesImport.h"

#include "exchange/import/DefinitionImport.h"

#include "core/forms/FieldRows.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

frmCorrespImport::frmCorrespImport(QWidget* parent)
    : ToolWindow(QStringLiteral("frmCorrespImport"), QStringLiteral("Correspondance"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* const captions[] = {"Donnée brute:", "Correspondance :"};
    for (int i = 0; i < 2; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(i == 0 ? QStringLiteral("A80 RCH") : QStringLiteral("A80"));
        Saisie[size_t(i)] = field;
        forms::addFieldRow(grid, i, forms::fieldCaption(this, QString::fromUtf8(captions[i]), i, field), {field});
    }
    layout->addLayout(grid);
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const buttons[] = {"&Quitter;Ech", "&Valider;F2", "&Suppr.;F10"};
    // Added in reverse so that Quitter stands last on the right; the index given to Bouton_Click
    // stays the one of the caption table.
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] =
            ctl::boutonIndexe(QString::fromUtf8(buttons[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);
    connect(Saisie[0], &ctl::StdSais::searchRequested, this, [this] { searchFocused(Saisie[0], false); });
}

// The context is filled in before the window is shown, since each handler dereferences base_ and
// keys on code_ and ordre_.
frmCorrespImport* frmCorrespImport::ActiveForm(QWidget* appelant, std::shared_ptr<dao::Database> base, qint32 code,
                                               int ordre, const QString& nomLigne, std::function<void()> ferme)
{
    auto* form = new frmCorrespImport;
    form->base_ = std::move(base);
    form->code_ = code;
    form->ordre_ = ordre;
    form->ferme_ = std::move(ferme);
    form->setWindowTitle(QStringLiteral("Correspondance - ") + nomLigne);
    form->setErrorCaption(QStringLiteral("Correspondance"));
    form->setLoaded(true);
    return openedOver(appelant, form, form->base_ != nullptr, form->Saisie[0]);
}

// The callback is emptied before it runs, so a second release cannot call it again.
void frmCorrespImport::release()
{
    if (auto ferme = std::exchange(ferme_, {}))
        ferme();
}

void frmCorrespImport::Bouton_Click(int Index)
{
    guard(" (BC)", [&] { ctl::pressButton(this, Index, {[this] { valide(); }, [this] { supprimeTout(); }}); });
}

// An empty raw value is no key: nothing is written and the focus goes back to it. After a write
// both fields are blanked for the next pair and the window stays open.
void frmCorrespImport::valide()
{
    const QString brute = Saisie[0]->Text();
    if (brute.isEmpty()) {
        Saisie[0]->setFocus();
        return;
    }
    ecritCorrespondance(*base_, code_, ordre_, brute, Saisie[1]->Text());
    Saisie[0]->SetText(QString());
    Saisie[1]->SetText(QString());
    Saisie[0]->setFocus();
}

void frmCorrespImport::supprimeTout()
{
    // With a raw value typed the key means nothing: only the whole line's
    // translations are deleted, and only once confirmed.
    if (!Saisie[0]->Text().isEmpty())
        return;
    const int r = AfficheMessage(QStringLiteral("?#Confirmez-vous la suppression de toutes les")
                                     + QStringLiteral("@correspondances de la rubrique ") + QString::number(ordre_)
                                     + QStringLiteral(" ?"),
                                 QStringLiteral("Confirmation"), QStringLiteral("&Oui;-+&Non"));
    // Oui is answer 1; with another answer the translations stay.
    if (r == 1)
        supprimeCorrespondances(*base_, code_, ordre_);
}

void frmCorrespImport::searchFocused(QWidget* focus, bool shift)
{
    if (shift || focus != Saisie[0])
        return;
    // Read again at each search, so a pair just written by valide is listed. A line without
    // translations gives an empty list.
    const Correspondances toutes = chargeCorrespondances(*base_, code_);
    QStringList brutes = toutes.value(ordre_).keys();
    brutes.sort();
    frmListesImport::Recherche(frmListesImport::Valeurs, brutes, this, [this](const QString& b) { choisit(b); },
                               QStringLiteral("Correspondances"));
}

// Loads the stored pair and puts the focus on the replacement, the part to be changed.
void frmCorrespImport::choisit(const QString& brute)
{
    const Correspondances toutes = chargeCorrespondances(*base_, code_);
    Saisie[0]->SetText(brute);
    Saisie[1]->SetText(toutes.value(ordre_).value(brute));
    Saisie[1]->setFocus();
}
