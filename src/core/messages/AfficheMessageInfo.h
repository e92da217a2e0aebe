#pragma once

#include <QVariant>

// As AfficheMessage, in the information window: a button marked "\" opens
// `document` (a web page) and leaves the message up.
int AfficheMessageInfo(const QVariant& texte, const QVariant& titre = QVariant(), const QVariant& boutons = QVariant(),
                       const QVariant& aide = QVariant(), const QString& document = QString());
