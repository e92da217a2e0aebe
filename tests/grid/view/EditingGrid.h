#pragma once

#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <memory>

// A host form with an entry grid of 30 lines held in memory (a reference, a
// label, a quantity and a date), its edit field inside the surface and a
// button outside the grid. Every instance is new: no state is carried from
// one test to the next.
struct EditingGrid : grid::GridHost {
    static constexpr int kLines = 30;

    explicit EditingGrid(int extraStyle = 0)
    {
        form.resize(460, 260);
        picture = new grid::GridPicture(&form);
        picture->setGeometry(10, 10, 440, 200);
        bar = new QScrollBar(Qt::Vertical, picture);
        field = new ctl::StdSais(picture);
        field->resize(60, 18);
        button = new QPushButton(QStringLiteral("OK"), &form);
        button->setGeometry(10, 220, 80, 24);
        canvas = std::make_unique<grid::ImageCanvas>(picture);
        picture->setCanvas(canvas.get());
        surface = std::make_unique<grid::WidgetSurface>(&form, picture, bar);
        surface->setEditorWidget(field);
        editor = std::make_unique<grid::SaisEditor>(field);

        add(QStringLiteral("Ref"), QStringLiteral("Référence"), 60, 0);
        add(QStringLiteral("Lib"), QStringLiteral("Désignation"), 150, 0);
        add(QStringLiteral("Qte"), QStringLiteral("Quantité"), 80, 1);
        add(QStringLiteral("Date"), QStringLiteral("Livraison"), 80, 2);
        grid.GetCol(QStringLiteral("Qte"))->setFormat(QStringLiteral("8.2"));
        grid.setHost(this);
        grid.setSurface(surface.get());
        grid.setCanvas(canvas.get());
        grid.setEditor(editor.get());
        grid.setStyle(grid::gridstyle::Memoire | extraStyle);
        grid.setMajEcran(false);
        grid.FinParam();
        for (int line = 1; line <= kLines; ++line) {
            grid.memory().setValue(line, 1, QStringLiteral("R%1").arg(line, 2, 10, QLatin1Char('0')));
            grid.memory().setValue(line, 2, QStringLiteral("Article %1").arg(line));
            grid.memory().setValue(line, 3, (line * 7) % 31 + 0.5);
        }
        grid.setCurMaxLigne(kLines);
        grid.records().holdsLines = true;
        grid.setMajEcran(true);
        binding = new grid::GridBinding(grid, picture, field, bar);
        form.show();
        QApplication::setActiveWindow(&form);
        grid.Refresh();
        grid.SetFocus();
    }

    // The binding goes first: the widgets going away must not call a grid
    // that is already gone.
    ~EditingGrid() override { delete binding; }
    EditingGrid(const EditingGrid&) = delete;
    EditingGrid& operator=(const EditingGrid&) = delete;

    void add(const QString& id, const QString& titre, int largeur, int type)
    {
        auto c = std::make_unique<grid::Colonne>();
        c->setIdentifiant(id);
        c->setTitreLong(titre);
        c->setTitreCourt(titre.left(3));
        c->setTypeSaisie(type);
        c->setLargeur(largeur);
        c->setStyle(2);
        c->setLocalisation(grid::place::Grille);
        grid.AddCol(std::move(c));
    }

    // One mouse event on the surface, its buttons and keys given: nothing
    // depends on what an earlier event left behind.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(at), picture->mapToGlobal(QPointF(at)), button, buttons, keys);
        QApplication::sendEvent(picture, &e);
    }
    void hover(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, keys);
    }
    void press(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, keys);
    }
    void drag(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, keys);
    }
    void click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        hover(at, keys);
        press(at, keys);
        release(at, keys);
    }

    // The middle of a title and of a cell on screen.
    QPoint title(int position) const
    {
        const QRect t = grid.textRect(0, position);
        return {(t.left() + t.right()) / 2, t.bottom() / 2};
    }
    QPoint cell(int screenLine, int position) const { return grid.editRect(screenLine, position).center(); }

    QWidget form;
    grid::GridPicture* picture = nullptr;
    QScrollBar* bar = nullptr;
    ctl::StdSais* field = nullptr;
    QPushButton* button = nullptr;
    std::unique_ptr<grid::ImageCanvas> canvas;
    std::unique_ptr<grid::WidgetSurface> surface;
    std::unique_ptr<grid::SaisEditor> editor;
    grid::Scroll grid;
    grid::GridBinding* binding = nullptr;
};
