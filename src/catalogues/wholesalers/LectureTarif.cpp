#include "catalogues/wholesalers/LectureTarif.h"

#include "catalogues/wholesalers/LigneTarif.h"
#include "core/format/FileRefusals.h"
#include "core/format/ValueChecks.h"
#include "platform/files/TextCodec.h"

#include <QFile>

namespace wholesalers {

QString LitLigneTarif(QFile& file, valuecheck::FileRefusals& refusees, bool oem,
                      const std::function<void(const QString&)>& ligne)
{
    QByteArray bytes = file.readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    refusees.nextLine();
    QString l = files::fromWindows1252(bytes);
    PrepareLigne(l, oem);
    // Blank lines and the end-of-file mark of old DOS files say nothing
    // of the file's format.
    const bool blank = l.trimmed().isEmpty() || l == QStringLiteral("\x1A");
    if (!blank)
        refusees.countLine();
    // Tabs separate the fields of some formats.
    if (!blank && valuecheck::hasControlCharacter(l, true))
        refusees.refuse(QStringLiteral("caractère de contrôle"));
    else if (l != QStringLiteral("\x1A"))
        ligne(l);
    return l;
}

} // namespace wholesalers
