/*
 * Shows one fixed text with the information icon, one beep and the default Ok button.
 */
#include "core/messages/NotAvailable.h"

#include "core/messages/AfficheMessage.h"

const char* const kNotAvailableText = "i#Cette fonction n'est pas disponible dans cette version du logiciel.";

void AfficheNonDisponible(const QString& titre)
{
    AfficheMessage(QString::fromUtf8(kNotAvailableText), titre);
}
