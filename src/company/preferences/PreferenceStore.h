#pragma once

#include <QString>

#include <optional>

// The values of the preference items (`StePref.Dat` of the company folder):
// lines "[ID]value", or "[ID;workstation]value" for an item kept per
// workstation, each ended by CR LF.
namespace preferences {

class PreferenceStore {
public:
    // `station`: this workstation's name; `catalogue`: the catalogue file
    // giving defaults and which items are per workstation.
    PreferenceStore(const QString& storePath, const QString& station, const QString& catalogue);

    // The value of the item. When `parPoste` is given, only that form of
    // the entry is searched; otherwise the company-wide one, then this
    // workstation's. An item with no value (or an empty one) takes the
    // catalogue's default, which is written to the store. "" for an empty id.
    QString get(const QString& id, std::optional<bool> parPoste = std::nullopt) const;

    // Stores the value, per workstation when the catalogue says so. Raises
    // a run-time error (75, 61, 57) when the store cannot be written; the
    // store is then as it was.
    void put(const QString& id, const QString& value) const;

    QString storePath() const { return store_; }

private:
    // Rewrites the store, under its lock, with the entry set to `value`;
    // with `onlyIfEmpty` an entry found with a value is kept and returned.
    QString write(const QString& id, const QString& value, bool parPoste, bool onlyIfEmpty) const;

    QString store_;
    QString station_;
    QString catalogue_;
};

// The store of the open company, this workstation and the data directory's
// catalogue.
PreferenceStore currentStore();

} // namespace preferences

// The open company's preferences, for every window that reads or writes one.
QString GetPref(const QString& id, std::optional<bool> parPoste = std::nullopt);
void PutPref(const QString& id, const QString& v);
