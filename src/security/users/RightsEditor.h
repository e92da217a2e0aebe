#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

#include <optional>

// What the rights editor does with the user table, apart from its window:
// one company password for everybody, or named users each allowed a
// selection of the options of the rights catalogue, someone always keeping
// right 6 (the rights editor itself).
namespace security {

inline constexpr int kRightsManagement = 6;

struct RightsOption {
    QString code;
    QString label;
};

struct RightsEntry {
    bool selective = false;  // "O": named users
    QString name;
    QString password;
    QList<bool> selected;    // one per option; selected = allowed
};

class RightsEditor {
public:
    // Reads the catalogue `SysDroits` in table order.
    explicit RightsEditor(dao::Database& db);

    const QList<RightsOption>& options() const { return options_; }

    // Every option selected; "N" with the company password when the table
    // holds one or nothing, "O" otherwise.
    RightsEntry reset() const;
    // The stored password and selection of a named user.
    std::optional<RightsEntry> load(const QString& name) const;

    QList<bool> selectionOf(const QString& deniedList) const;
    QString deniedOf(const QList<bool>& selected) const;

    enum class Outcome { Refused, Saved, Cancelled };
    // Every check runs before anything is written, and the writes of one
    // validation make one transaction: a refusal changes nothing.
    Outcome validate(const RightsEntry& entry);
    // True when the user's row was deleted.
    bool remove(const QString& name);

    // Some named user other than `name` keeps right 6.
    bool anotherKeepsManagement(const QString& name) const;

private:
    dao::Database& db_;
    QList<RightsOption> options_;
};

} // namespace security
