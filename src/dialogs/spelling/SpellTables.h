#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The words the user chose to ignore always or to replace everywhere, for
// the life of one engine context. Lookups compare whole texts, case
// included; the first match wins.
namespace spelling {

class SpellTables {
public:
    void clear(bool ignore, bool replace);

    void addIgnored(const QString& word) { ignored_ << word; }
    bool isIgnored(const QString& word) const { return ignored_.contains(word); }
    int ignoredCount() const { return int(ignored_.size()); }

    bool hasReplacement(const QString& word) const;
    QString replacement(const QString& word) const;
    void addReplacement(const QString& word, const QString& replacement);
    int replacementCount() const { return int(replaced_.size()); }

private:
    QStringList ignored_;
    QList<QPair<QString, QString>> replaced_;
};

} // namespace spelling
