#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// Writes `valeur` in the shared settings file under the key of `section`
// that `choisit` picks from the section as the file holds it, read through
// the reader it is given: read and write under one lock, so no other
// workstation picks the same key meanwhile. The key written, empty when
// none was picked or the write failed (told as any failed write).
QString writeChosenSharedKey(const QString& section, const QVariant& valeur,
                             const std::function<QString(const std::function<QString(const QString&)>&)>& choisit);
