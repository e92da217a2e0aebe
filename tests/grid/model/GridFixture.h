#pragma once

#include "core/tables/Tables.h"
#include "grid/model/GridHost.h"
#include "grid/model/GridSurface.h"
#include "grid/model/Scroll.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <QHash>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A host form of plain numbers: the form's inner size in pixels (its
// outer size in twips is that times 15), the surface's rectangle (no
// border) and an optional scroll bar.
struct FakeSurface : grid::GridSurface {
    QSize inner{400, 300};
    QRect surface{10, 40, 380, 200};
    bool scrollBar = false;
    int barWidth = 0;
    QRect barPlace;

    QSize formInnerSize() const override { return inner; }
    QSize formSizeTwips() const override { return inner * 15; }
    void setFormSizeTwips(const QSize& s) override { inner = s / 15; }
    QRect surfaceRect() const override { return surface; }
    void setSurfaceRect(const QRect& r) override { surface = r; }
    QSize surfaceInnerSize() const override { return surface.size(); }
    bool hasScrollBar() const override { return scrollBar; }
    int scrollBarWidth() const override { return barWidth; }
    void setScrollBarWidth(int w) override { barWidth = w; }
    void placeScrollBar(const QRect& r) override { barPlace = r; }
};

// A host that describes the columns of a table of its own on request and
// records the callbacks it receives.
struct RecordingHost : grid::GridHost {
    struct Description {
        QString titre;
        int numero = 0;
        int style = 2;
        int largeur = 60;
    };
    QHash<QString, Description> known;
    QStringList calls;

    bool DescriptionColonne(const QString&, grid::Colonne& c, const QString& id) override
    {
        calls << QStringLiteral("DescriptionColonne ") + id;
        if (!known.contains(id))
            return false;
        const Description& d = known[id];
        c.setTitreLong(d.titre);
        c.setNumero(d.numero);
        c.setStyle(d.style);
        c.setLargeur(d.largeur);
        return true;
    }
    void ParamCharge(const QString&) override { calls << QStringLiteral("ParamCharge"); }
    void ModificationColonnage(const QString&) override { calls << QStringLiteral("ModificationColonnage"); }
};

// A company file in a temporary folder, with no SysScroll yet.
struct CompanyFile {
    CompanyFile()
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        dao::CreateDatabase(path)->Close();
        db = OuvreBase({path});
    }
    ~CompanyFile() { FermeBase(db); }
    CompanyFile(const CompanyFile&) = delete;
    CompanyFile& operator=(const CompanyFile&) = delete;

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> db;
};

inline std::unique_ptr<grid::Colonne> makeColumn(const QString& id, int largeur, int style = 2,
                                                 int localisation = grid::place::Grille)
{
    auto c = std::make_unique<grid::Colonne>();
    c->setIdentifiant(id);
    c->setTitreLong(id);
    c->setLargeur(largeur);
    c->setStyle(style);
    c->setLocalisation(localisation);
    return c;
}
