/*
 * Builds a window with ten pairs of label and entry field, then fits it to the table of the record
 * form that calls InitForm. InitForm must run before Ouvre: it sets the index of the last field in
 * use, on which Ouvre and the Return key depend. The button, the closing keys and the window's
 * close box all end in ferme, which hides the window without destroying it, so the values stay
 * readable through RubSup.
 */
#include "core/records/frmSupplement.h"

#include "core/forms/FormOpening.h"
#include "core/positions/PositionFiche.h"
#include "core/records/ChampsFiche.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmSupplement::frmSupplement(QWidget* parent) : QWidget(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName(QStringLiteral("frmSupplement"));
    setWindowTitle(QStringLiteral("Supplément"));
    auto* grille = new QGridLayout;
    for (int i = 0; i < kMaximum; ++i) {
        auto* libelle = new QLabel(QStringLiteral("Rubrique supplém. %1:").arg(i + 1), this);
        auto* champ = new ctl::StdSais(this);
        champ->setObjectName(QStringLiteral("RubSup"));
        champ->setProperty("Index", i);
        libelle->setBuddy(champ);
        grille->addWidget(libelle, i, 0);
        grille->addWidget(champ, i, 1, Qt::AlignLeft);
        libelle->hide();
        champ->hide();
        champ->installEventFilter(this);
        connect(champ, &ctl::StdSais::gotFocus, this, [this, champ] { valeurEntree_ = champ->Text(); });
        // Only a change made while the field has the focus counts, so values loaded by the record
        // form don't mark it modified. Entering on "12" and typing "123" calls ModifUtil; going
        // back to "12" makes no call and withdraws nothing.
        connect(champ, &QLineEdit::textChanged, this, [this, champ] {
            if (champ->hasFocus() && fiche_ && champ->Text() != valeurEntree_)
                QMetaObject::invokeMethod(fiche_, "ModifUtil", Qt::DirectConnection);
        });
        libelles_ << libelle;
        RubSup << champ;
    }
    valider_ = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int) { ferme(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grille);
    layout->addWidget(valider_, 0, Qt::AlignRight);
}

void frmSupplement::InitForm(QWidget* F, dao::Recordset* Rcs, ctl::StdBout* Bt, int& LastSaisSup)
{
    fiche_ = F;
    InitialiseRubriquesSup(Rcs, libelles_, RubSup, LastSaisSup);
    dernier_ = LastSaisSup;
    if (Bt)
        Bt->setEnabled(LastSaisSup >= 0);
    if (LastSaisSup < 0)
        return;
    adjustSize();
    LitPositionFiche(this, QStringLiteral("frmSupplement"), false);
}

// An index of -1 empties nothing, and one past the list stops at its end.
void frmSupplement::ReInitForm(int LastSaisSup)
{
    for (int i = 0; i <= LastSaisSup && i < RubSup.size(); ++i) {
        auto* champ = qobject_cast<ctl::StdSais*>(RubSup[i]);
        if (!champ)
            continue;
        // A field that refuses the empty text takes 0, then today.
        champ->SetText(QString());
        // The text is read back after the clearing: only a number or date field that is really
        // empty gets a default, and other types stay empty.
        if (champ->Text().isEmpty() && champ->TypeChamp() == entry::TypeNumber)
            champ->SetText(QStringLiteral("0"));
        else if (champ->Text().isEmpty() && champ->TypeChamp() == entry::TypeDate)
            // The whole year, so that the value still reads as today after 2029.
            champ->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
}

void frmSupplement::Ouvre()
{
    if (dernier_ < 0)
        return;
    show();
    raise();
    activateWindow();
    RubSup[0]->setFocus();
}

// Null when no field is in use, so the comparison in eventFilter then never matches a field.
QWidget* frmSupplement::dernier() const
{
    return dernier_ >= 0 ? RubSup[dernier_] : nullptr;
}

void frmSupplement::ferme()
{
    // The position is stored while the window is still on screen, before it is hidden.
    EcritPositionFiche(this, QStringLiteral("frmSupplement"));
    hide();
    if (fiche_)
        fiche_->activateWindow();
}

bool frmSupplement::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const int key = ctl::virtualKey(k);
    // Return closes only from the last field in use. With three fields, dernier_ is 2: Return in
    // RubSup[2] closes the window, in RubSup[0] it goes on to the field.
    const bool entree = key == ctl::VkReturn && watched == dernier();
    if (k->modifiers() == Qt::NoModifier && (entree || key == ctl::VkEscape || key == ctl::VkF2)) {
        ferme();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmSupplement::closeEvent(QCloseEvent* e)
{
    // The record form keeps the window and reads its values.
    e->ignore();
    // The ignored event leaves the window open, so ferme has to hide it.
    ferme();
}
