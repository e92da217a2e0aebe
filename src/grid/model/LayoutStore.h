#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace grid {

// One saved layout of a kind of grid (a row of `SysScroll`).
struct LayoutRecord {
    qint32 id = 0;
    QString typeVue;
    QString nom;
    bool defaut = false;
    bool modifiable = false;
    QString champsScroll;
    QString champsCompl;
    QString environnement;
};

// The name of the layout the grid makes for a kind on first use: the
// character 0, shown as "Standard".
QString standardLayoutName();
QString layoutCaption(const LayoutRecord& record);

// The saved layouts of the grids of a company (`SysScroll`), created when
// missing. Writes go through the locked table access; a failed write was
// reported there and gives false.
class LayoutStore {
public:
    explicit LayoutStore(dao::Database* db);
    ~LayoutStore();
    LayoutStore(const LayoutStore&) = delete;
    LayoutStore& operator=(const LayoutStore&) = delete;

    // False when the table can be neither opened nor created.
    bool open();
    bool isOpen() const { return rs_ != nullptr; }

    std::optional<LayoutRecord> byId(qint32 id);
    // The first layout of the kind in the order of names.
    std::optional<LayoutRecord> firstOf(const QString& typeVue);
    std::optional<LayoutRecord> defaultOf(const QString& typeVue);
    // The layouts offered by the title menu: the default first, at most 9.
    QList<LayoutRecord> menuList(const QString& typeVue);

    // The new row's ID, 0 when it could not be written.
    qint32 add(const LayoutRecord& record);
    bool writeTexts(qint32 id, const QString& champsScroll, const QString& champsCompl, const QString& environnement);
    bool writeName(qint32 id, const QString& nom, bool defaut);
    // Every other layout of the kind loses the default.
    bool clearOtherDefaults(const QString& typeVue, qint32 keptId);
    bool remove(qint32 id);

private:
    bool seekId(qint32 id);
    bool sameKind(const QString& typeVue) const;
    LayoutRecord current() const;
    bool update();

    dao::Database* db_ = nullptr;
    std::unique_ptr<dao::Recordset> rs_;
};

} // namespace grid
