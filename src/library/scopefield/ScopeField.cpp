/*
 * Lets a user aim a bulk update at one code, at several marked items or at everything, and turns
 * that choice into a GlobalUpdateScope. Typed codes are checked in left, while answers from the
 * search list arrive through FromZUVListe and go to choose or setSelection. A code and a selection
 * exclude each other: setting one empties the other. When the code is blank, label_ decides the
 * caption laid over the field, so it has to be up to date before place is called.
 */
#include "library/scopefield/ScopeField.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/format/Libelles.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/KeptList.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

const QString kLibelle = QStringLiteral("libellestd");

} // namespace

ScopeField::ScopeField(QWidget* form, lists::ListOwner* owner, ctl::StdSais* code, QLabel* label, QLabel* all,
                       dao::Recordset* items, Kind kind)
    : QObject(form), form_(form), owner_(owner), code_(code), label_(label), all_(all), items_(items),
      kind_(std::move(kind))
{
    // The code keeps its place while "Tous" stands over it.
    QSizePolicy policy = code_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    code_->setSizePolicy(policy);
    // One filter watches both widgets: the caption for the pointer, the code for the Delete key
    // and for changes of geometry.
    code_->installEventFilter(this);
    all_->setAutoFillBackground(true);
    all_->installEventFilter(this);
    all_->hide();
    connect(code_, &ctl::StdSais::gotFocus, this, [this] { entered(); });
    connect(code_, &ctl::StdSais::searchRequested, this, [this] { search(); });
}

// Defined here, where RechercheFamille is a complete type, because the header only declares it and
// the unique_ptr must be able to delete it.
ScopeField::~ScopeField() = default;

void ScopeField::entered()
{
    AfficheEtat(kind_.status);
    place(false);
}

void ScopeField::place(bool shown)
{
    // A code that is not blank wins over the request, so place(true) can be called without testing
    // the field first.
    if (!shown || !code_->Text().trimmed().isEmpty()) {
        all_->hide();
        code_->show();
        return;
    }
    // An empty label means no selection, hence "Tous"; this holds because clear empties the label
    // and the selection together.
    all_->setText(label_->text().isEmpty() ? QStringLiteral("Tous") : QStringLiteral("Sélection"));
    all_->setGeometry(code_->geometry());
    code_->hide();
    all_->raise();
    all_->show();
}

void ScopeField::clear()
{
    label_->clear();
    selection_.clear();
}

void ScopeField::left()
{
    // Focus lost to another window, such as the search list, is not an exit from the field, so
    // nothing is checked yet.
    if (!form_->isActiveWindow())
        return;
    const QString code = code_->Text().trimmed();
    const bool changed = code != code_->ValeurGotFocus().trimmed();
    if (code.isEmpty()) {
        // Erasing "A1" drops its label and the caption becomes "Tous"; a field already blank on
        // entry keeps its selection and shows "Sélection" again.
        if (changed && !label_->text().isEmpty())
            clear();
        place(true);
        return;
    }
    if (!changed)
        return;
    const bool found = ChercheCle(items_, QStringLiteral("="), {code});
    // The refusal reads the row that ChercheCle has just found, so it is asked only after a
    // successful search.
    if (!found || (refuse_ && refuse_(items_))) {
        if (!found)
            AfficheMessage(kind_.missing, kind_.missingTitle);
        code_->SetText(code_->ValeurGotFocus());
        DonneFocus(code_);
        return;
    }
    // A valid single code replaces whatever had been marked in the list.
    selection_.clear();
    label_->setText(description());
}

void ScopeField::search()
{
    if (list_) {
        OuvreFeuille(form_, list_);
        return;
    }
    lists::ListOptions options;
    options.titre = kind_.listTitle;
    lists::OuvreListe(form_, kind_.listType, owner_, QStringLiteral("Selection"), options);
}

QString ScopeField::description() const
{
    // Reads the current row of items_, so a successful ChercheCle must come just before.
    return describe_ ? describe_(items_) : LitValeurChamp(items_, kLibelle).toString();
}

void ScopeField::setSelection(const QVariantList& keys)
{
    selection_ = keys;
    QStringList codes;
    for (const QVariant& key : keys)
        codes << key.toString();
    // The code is blanked because portee looks at it first and would otherwise ignore the
    // selection.
    code_->SetText(QString());
    label_->setText(LibelleMarques(codes));
    place(!code_->hasFocus());
}

bool ScopeField::choose(const QVariant& key)
{
    // A key that is null, not found or refused leaves the code, the label and the selection as
    // they were.
    if (key.isNull() || !ChercheCle(items_, QStringLiteral("="), {key}) || (refuse_ && refuse_(items_)))
        return false;
    selection_.clear();
    code_->SetText(key.toString());
    label_->setText(description());
    place(false);
    return true;
}

bool ScopeField::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (TypeListe != kind_.listType)
        return false;
    // True here means that the answer concerned this field, even though there is nothing to do.
    if (!FListe || indexBouton < 0)
        return true;
    if (indexBouton >= kind_.firstFamilyButton && indexBouton <= kBoutonFamille) {
        FiltreListeFamille(FListe, indexBouton, familyFilter_, kind_.familyType);
        return true;
    }
    if (indexBouton == 0) {
        // The selection given up: all items.
        code_->SetText(QString());
        clear();
        // The list is no longer kept, and with list_ null the next search opens a new one.
        FListe->setNoUnload(false);
        list_ = nullptr;
        if (all_->isVisible())
            place(true);
        return true;
    }
    if (indexBouton != 1 || FListe->NbrTotal() == 0)
        return true;
    const long long marked = FListe->NbrSelect();
    // No mark and one mark both end as a single code: with none, the key is taken where the list
    // already stands.
    if (marked <= 1) {
        if (marked == 1)
            FListe->MoveFirst();
        choose(FListe->GetID());
    } else {
        QVariantList keys;
        FListe->MoveFirst();
        for (long long i = 0; i < marked; ++i) {
            keys.append(FListe->GetID());
            FListe->MoveNext();
        }
        setSelection(keys);
        FListe->MoveFirst();
    }
    // The list is kept and hidden rather than closed, and list_ below lets search bring the same
    // one back.
    FListe->setNoUnload(true);
    LibereFeuille(FListe);
    FListe->hide();
    // Back to the code field the list answered.
    form_->activateWindow();
    // The code field must be visible again before it is given the focus, as a hidden widget cannot
    // take it at once.
    place(false);
    code_->setFocus();
    list_ = FListe;
    return true;
}

GlobalUpdateScope ScopeField::portee() const
{
    GlobalUpdateScope p;
    p.code = code_->Text().trimmed();
    // The code comes first, then the selection; when both are empty, the scope keeps the genre it
    // was constructed with.
    if (!p.code.isEmpty()) {
        p.genre = GlobalUpdateScope::Code;
    } else if (!selection_.isEmpty()) {
        p.genre = GlobalUpdateScope::Selection;
        p.cles = selection_;
    }
    return p;
}

lists::frmZUVListe* ScopeField::list() const
{
    return list_;
}

void ScopeField::release()
{
    lists::closeKeptList(list_);
    familyFilter_.reset();
}

bool ScopeField::eventFilter(QObject* watched, QEvent* e)
{
    const bool pointed = e->type() == QEvent::MouseButtonPress || (kind_.hoverGivesFocus && e->type() == QEvent::Enter);
    if (watched == all_ && pointed) {
        place(false);
        if (code_->isEnabled())
            DonneFocus(code_);
        // A click on the caption is consumed, while a mere hover still reaches the label.
        return e->type() == QEvent::MouseButtonPress;
    }
    // Delete in a blank code gives up the selection: all items.
    if (watched == code_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete
        && code_->Text().trimmed().isEmpty())
        clear();
    if (watched == code_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move) && all_->isVisible())
        place(true);
    return QObject::eventFilter(watched, e);
}
