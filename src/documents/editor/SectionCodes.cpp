/*
 * Picks free two-character section codes, and refuses a new section when the table is full or the
 * codes have run out.
 */
#include "documents/editor/SectionCodes.h"

#include "core/messages/AfficheMessage.h"
#include "documents/editor/LineStore.h"

namespace body {

QString NewSectionCode(const QString& codes)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (QChar first : alphabet)
        for (QChar second : alphabet) {
            const QString code = QString(first) + second;
            bool taken = false;
            // Codes start at every third character, and the bound accepts a last entry without its
            // third one. "00 01 03 " gives "02".
            for (int k = 0; k + 2 <= codes.size() && !taken; k += 3)
                taken = codes.mid(k, 2) == code;
            if (!taken)
                return code;
        }
    return QString();
}

bool CanAddSection(const LineStore& store)
{
    // One entry isn't counted, so the limit is reached at 501 entries.
    const bool full = static_cast<int>(store.sections().size()) - 1 >= kMaxSections ||
                      NewSectionCode(store.sectionCodes()).isEmpty();
    if (full)
        AfficheMessage(QStringLiteral("i#Nombre maximum de tranches ou sous-totaux atteint"), QStringLiteral("Information"));
    return !full;
}

} // namespace body
