#pragma once

#include "platform/dao/Forward.h"

#include <QByteArray>
#include <QString>

// Small services of the payment-terms windows that need no window.
namespace taxes {

// The key help of the status line: "F4 : Liste des " + name (plural),
// "F7 : Accès à la fiche " + name, "F11 : Premier code libre ", then the
// extra text, parts five spaces apart. Also shown by `AfficheAideTouches`.
QString keyHelpText(bool f4, bool f7 = false, bool f11 = false, const QString& nom = QString(),
                    const QString& extra = QString());
void AfficheAideTouches(bool f4, bool f7 = false, bool f11 = false, const QString& nom = QString(),
                        const QString& extra = QString());

QString TronqueTexte(int longueur, const QString& texte);

// A recordset's index and bookmark, kept and put back; errors are ignored.
void LitPositionTable(dao::Recordset* rs, QString& index, QByteArray& signet);
void RestaurePositionTable(dao::Recordset* rs, const QString& index, const QByteArray& signet);

} // namespace taxes
