/*
 * Reports a refused entry. The message is the caller's text, else the error the field recorded,
 * else the one drawn from its format, and the focus goes back to the field before the message
 * shows. Library edit fields are told apart by a cast, which also lets a null widget through.
 */
#include "core/forms/AfficheErreurSaisie.h"

#include <QWidget>

#include "core/messages/AfficheMessage.h"
#include "platform/entry/EntryCheck.h"
#include "platform/ctl/StdSais.h"

void AfficheErreurSaisie(QWidget* champ, QString& texte)
{
    auto* field = qobject_cast<ctl::StdSais*>(champ);
    if (texte.isEmpty()) {
        QString own;
        if (field)
            field->GetMessageErreur(own);
        // A field that recorded no error of its own still has its format's.
        if (own.isEmpty())
            own = ValideSaisie(champ).mid(2);
        // Written into the caller's string, which holds the shown text on return.
        texte = QStringLiteral("!#") + own;
    }
    DonneFocus(champ);
    AfficheMessage(texte, QStringLiteral("Erreur de saisie"));
}

void AfficheErreurSaisie(QWidget* champ, const QString& texte)
{
    // The copy takes that write, as the caller's text is const.
    QString t = texte;
    AfficheErreurSaisie(champ, t);
}

void DonneFocus(QWidget* controle)
{
    if (!controle)
        return;
    if (auto* field = qobject_cast<ctl::StdSais*>(controle)) {
        field->GardeFocus();
        field->SetFocus();
        return;
    }
    controle->setFocus(Qt::OtherFocusReason);
}

QString ValideSaisie(QWidget* controle)
{
    auto* field = qobject_cast<ctl::StdSais*>(controle);
    if (!field)
        return QString();
    return entry::entryErrorText(field->entryFormat());
}
