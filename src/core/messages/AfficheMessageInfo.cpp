/*
 * Decodes a message with the "\" marker allowed and shows it through presentMessage as an Info
 * window, whose busy flag is separate: it can open while an ordinary message is up.
 */
#include "core/messages/AfficheMessageInfo.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/CodedMessage.h"

int AfficheMessageInfo(const QVariant& texte, const QVariant& titre, const QVariant& boutons, const QVariant& aide,
                       const QString& document)
{
    messages::MessageRequest r = messages::decodeMessage(texte.toString(), titre.toString(), boutons.toString(),
                                                         aide.toInt(), true);
    r.window = messages::MessageWindow::Info;
    r.document = document;
    return messages::presentMessage(r);
}
