/*
 * Connects the edit fields of a form to the completion classes through Qt signals and an event
 * filter. The filter sees a key before the field does, so the completer already knows about
 * Backspace or Delete when the resulting textChanged arrives. Each object is a child of the field
 * it completes and is destroyed with it.
 */
#include "dialogs/addressfields/Completions.h"

#include "company/settings/GeneralOptions.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QKeyEvent>

namespace address {

AddressCompletion::AddressCompletion(ctl::StdSais* cp, ctl::StdSais* ville)
    : QObject(ville), cp_(cp), ville_(ville)
{
    ville->installEventFilter(this);
    // textChanged also fires for text set by code, so the completer's own writes return here and
    // its guards are needed.
    connect(ville, &QLineEdit::textChanged, this, [this] { adresse_.VilleChange(cp_, ville_); });
    connect(cp, &ctl::StdSais::lostFocus, this, [this] { adresse_.CPLostFocus(cp_, ville_); });
    connect(ville, &ctl::StdSais::lostFocus, this, [this] { adresse_.VilleLostFocus(cp_, ville_); });
}

bool AddressCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        adresse_.PrKeyDown(ctl::virtualKey(static_cast<QKeyEvent*>(event)));
    // The key is only observed; the base class returns false and the field still handles it.
    return QObject::eventFilter(watched, event);
}

TitleCompletion::TitleCompletion(ctl::StdSais* titre) : QObject(titre), field_(titre), titre_(titre)
{
    titre->installEventFilter(this);
    connect(titre, &QLineEdit::textChanged, this, [this] { civilite_.Change(titre_); });
    connect(titre, &ctl::StdSais::lostFocus, this, [this] {
        const QString valeur = civilite_.LostFocus(field_->Text());
        if (valeur != field_->Text())
            field_->SetText(valeur);
    });
}

bool TitleCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        civilite_.KeyDown(ctl::virtualKey(static_cast<QKeyEvent*>(event)));
    return QObject::eventFilter(watched, event);
}

AddressCompletion* completeAddress(ctl::StdSais* cp, ctl::StdSais* ville)
{
    // The parent field owns the new object; callers must test for null before using it.
    return generalOptions().postcodes ? new AddressCompletion(cp, ville) : nullptr;
}

TitleCompletion* completeTitle(ctl::StdSais* titre)
{
    return generalOptions().civilite ? new TitleCompletion(titre) : nullptr;
}

} // namespace address
