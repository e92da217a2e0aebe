/*
 * Builds a small window with a grid held in memory, whose drawn image can be read back pixel by
 * pixel. The constructor makes the widgets, canvas and surface, declares the columns, connects the
 * grid to them, fills the lines and only then draws once. As the host of its own grid it also
 * counts the line formatting calls, which tells a test how many lines were redrawn.
 */
#pragma once

#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/WidgetSurface.h"

#include <QScrollBar>
#include <QWidget>
#include <memory>

// A host form with a grid of 30 lines held in memory: a narrow reference
// column whose long title does not fit, a label, a quantity and an amount.
struct DemoGrid : grid::GridHost {
    static constexpr int kLines = 30;

    DemoGrid()
    {
        form.resize(420, 240);
        picture = new grid::GridPicture(&form);
        picture->setGeometry(10, 10, 400, 200);
        bar = new QScrollBar(Qt::Vertical, picture);
        canvas = std::make_unique<grid::ImageCanvas>(picture);
        picture->setCanvas(canvas.get());
        surface = std::make_unique<grid::WidgetSurface>(&form, picture, bar);

        add(QStringLiteral("Ref"), QStringLiteral("Référence de l'article"), QStringLiteral("Réf."), 40, 0);
        add(QStringLiteral("Lib"), QStringLiteral("Désignation"), QStringLiteral("Dés."), 150, 0);
        add(QStringLiteral("Qte"), QStringLiteral("Quantité"), QStringLiteral("Qté"), 80, 1);
        grid.GetCol(QStringLiteral("Qte"))->setFormat(QStringLiteral("8.2"));
        // Screen updates stay off while the grid is set up and filled, and come back just before
        // the first drawing.
        grid.setMajEcran(false);
        grid.setHost(this);
        grid.setSurface(surface.get());
        grid.setCanvas(canvas.get());
        grid.setStyle(grid::gridstyle::Memoire | grid::gridstyle::FormatLigne);
        grid.FinParam();
        for (int line = 1; line <= kLines; ++line) {
            grid.memory().setValue(line, 1, QStringLiteral("R%1").arg(line));
            grid.memory().setValue(line, 2, QStringLiteral("Article %1").arg(line));
            grid.memory().setValue(line, 3, line * 12.5);
        }
        grid.setCurMaxLigne(kLines);
        grid.setMajEcran(true);
        form.show();
        grid.Refresh();
    }

    void add(const QString& id, const QString& titre, const QString& court, int largeur, int type)
    {
        auto c = std::make_unique<grid::Colonne>();
        c->setIdentifiant(id);
        c->setTitreLong(titre);
        c->setTitreCourt(court);
        c->setTypeSaisie(type);
        c->setLargeur(largeur);
        c->setStyle(2);
        c->setLocalisation(grid::place::Grille);
        grid.AddCol(std::move(c));
    }

    void SetFormatLigne(const QString&, int) override { ++linesDrawn; }

    QImage image() const { return canvas->image(); }

    // Members are destroyed in reverse order: the grid goes before the surface and canvas it
    // points to, and the form goes last, deleting its child widgets.
    QWidget form;
    grid::GridPicture* picture = nullptr;
    QScrollBar* bar = nullptr;
    std::unique_ptr<grid::ImageCanvas> canvas;
    std::unique_ptr<grid::WidgetSurface> surface;
    grid::Scroll grid;
    int linesDrawn = 0;
};
