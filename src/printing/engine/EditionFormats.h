#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class FormatEdition;

namespace printing {

// The formats an edition prints its values through, each read once: every
// line of a list goes through the same few. Emptied at each edition, since
// a format code reads the company's settings.
class EditionFormats {
public:
    // A format told by the calling form could differ at each line: past
    // this many the store starts again.
    static constexpr qsizetype kMaxFormats = 1000;

    EditionFormats();
    ~EditionFormats();
    // As FormateValeurEdition gives it.
    QString apply(const QVariant& value, const QString& format);
    void clear() { formats_.clear(); }

private:
    QHash<QString, std::shared_ptr<const FormatEdition>> formats_;
};

} // namespace printing
