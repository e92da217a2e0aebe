#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text of the preference store as lines, one entry each.
namespace preferences {

class StoreContent {
public:
    // A text not starting with "[" reads as if it did; a missing last line
    // end is supplied.
    explicit StoreContent(const QString& text);

    // The value of the first entry with that key ("[ID]" or "[ID;station]").
    std::optional<QString> value(const QString& key) const;
    // Removes every entry with that key; true when one was there.
    bool remove(const QString& key);
    void append(const QString& key, const QString& value);

    // Lines ended by CR LF.
    QString text() const;

    static QString key(const QString& id);
    static QString key(const QString& id, const QString& station);

private:
    QStringList lines_;
};

} // namespace preferences
