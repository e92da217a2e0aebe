#pragma once

#include "core/tables/Tables.h"
#include "grid/model/GridHost.h"
#include "grid/model/LayoutStore.h"
#include "grid/model/Scroll.h"
#include "grid/view/FrmScrollParam.h"
#include "grid/view/GridBinding.h"
#include "grid/view/GridPicture.h"
#include "grid/view/GridTitleMenu.h"
#include "grid/view/ImageCanvas.h"
#include "grid/view/SaisEditor.h"
#include "grid/view/WidgetSurface.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// A host form whose grid of 3 lines in memory has eight columns: four shown
// (Ref, Lib, Qte, Prix), two known only (Unite, Remise) and, unless told
// otherwise, two in the complement (Livraison, a date of no width of its
// own there, and Note). Layouts are kept in a company file of its own.
struct ComplementGrid : grid::GridHost {
    struct Options {
        bool complement = true;
        int extraStyle = 0;
        // A saved default layout of the kind, written before set-up.
        QString savedComplement;
    };

    ComplementGrid() : ComplementGrid(Options{true, 0, QString()}) {}
    explicit ComplementGrid(Options o) : options(o)
    {
        dbPath = dir.filePath(QStringLiteral("Pradel.mdb"));
        dao::CreateDatabase(dbPath)->Close();
        db = OuvreBase({dbPath});
        if (!o.savedComplement.isEmpty()) {
            grid::LayoutStore store(db.get());
            store.open();
            grid::LayoutRecord r;
            r.typeVue = QStringLiteral("DEMO");
            r.nom = QStringLiteral("Saved");
            r.defaut = true;
            r.modifiable = true;
            r.champsScroll = QStringLiteral("Ref@60//Lib@150//Qte@80//Prix@80//");
            r.champsCompl = o.savedComplement;
            store.add(r);
        }

        form.resize(460, 260);
        picture = new grid::GridPicture(&form);
        picture->setGeometry(10, 10, 440, 200);
        bar = new QScrollBar(Qt::Vertical, picture);
        field = new ctl::StdSais(picture);
        field->resize(60, 18);
        canvas = std::make_unique<grid::ImageCanvas>(picture);
        picture->setCanvas(canvas.get());
        surface = std::make_unique<grid::WidgetSurface>(&form, picture, bar);
        surface->setEditorWidget(field);
        editor = std::make_unique<grid::SaisEditor>(field);

        using grid::place::Complement;
        using grid::place::Connue;
        using grid::place::Grille;
        add(QStringLiteral("Ref"), QStringLiteral("Référence"), 60, 0, Grille);
        add(QStringLiteral("Lib"), QStringLiteral("Désignation"), 150, 0, Grille);
        add(QStringLiteral("Qte"), QStringLiteral("Quantité"), 80, 1, Grille);
        add(QStringLiteral("Prix"), QStringLiteral("Prix unitaire"), 80, 1, Grille);
        add(QStringLiteral("Unite"), QStringLiteral("Unité"), 40, 0, Connue);
        add(QStringLiteral("Remise"), QStringLiteral("Remise"), 50, 1, Connue);
        add(QStringLiteral("Livraison"), QStringLiteral("Livraison"), 70, 2, o.complement ? Complement : Connue);
        // Note shows a label of the host beside its field.
        add(QStringLiteral("Note"), QStringLiteral("Note"), 90, 0, o.complement ? Complement : Connue, 2 | 64);
        add(QStringLiteral("Photo"), QStringLiteral("Photo"), 20, 0, Connue, 16);
        grid.setHost(this);
        grid.setSurface(surface.get());
        grid.setCanvas(canvas.get());
        grid.setEditor(editor.get());
        grid.setDataBase(db.get());
        grid.setTypeParametrage(QStringLiteral("DEMO"));
        grid.setStyle(grid::gridstyle::Memoire | grid::gridstyle::Personnalisable | grid::gridstyle::Complement
                      | grid::gridstyle::CelluleSortie | o.extraStyle);
        grid.setMajEcran(false);
        grid.FinParam();
        for (int line = 1; line <= 3; ++line) {
            grid.memory().setValue(line, 1, QStringLiteral("R%1").arg(line));
            grid.memory().setValue(line, 2, QStringLiteral("Article %1").arg(line));
            grid.memory().setValue(line, 8, QStringLiteral("note %1").arg(line));
        }
        grid.setCurMaxLigne(3);
        grid.records().holdsLines = true;
        grid.setMajEcran(true);
        binding = new grid::GridBinding(grid, picture, field, bar);
        grid::installComplement(grid, &form);
        grid::installTitleMenu(grid, &form);
        form.show();
        QApplication::setActiveWindow(&form);
        grid.Refresh();
        grid.SetFocus();
    }

    ~ComplementGrid() override
    {
        delete binding;
        grid.setDataBase(nullptr);
        FermeBase(db);
    }
    ComplementGrid(const ComplementGrid&) = delete;
    ComplementGrid& operator=(const ComplementGrid&) = delete;

    void add(const QString& id, const QString& titre, int largeur, int type, int localisation, int style = 2)
    {
        auto c = std::make_unique<grid::Colonne>();
        c->setIdentifiant(id);
        c->setTitreLong(titre);
        c->setTitreCourt(titre.left(3));
        c->setTypeSaisie(type);
        c->setLargeur(largeur);
        c->setStyle(style);
        c->setLocalisation(localisation);
        grid.AddCol(std::move(c));
    }

    bool CelluleLostFocus(const QString&) override { return !refuseLeaving; }
    void EvenementDansComplement(const QString&, int evt, int& v1, int& v2) override
    {
        events << QStringLiteral("%1:%2:%3").arg(evt).arg(v1).arg(v2);
        if (evt == 8 && v1 == swallowed)
            v1 = 0;
    }
    QString GetLibelle(const QString&, const QVariant& colonne, QObject* saisie) override
    {
        const auto* s = qobject_cast<ctl::StdSais*>(saisie);
        return colonne.toString() + QStringLiteral(" = ") + (s ? s->Text() : QString());
    }

    grid::FrmScrollParam* panel() const { return dynamic_cast<grid::FrmScrollParam*>(grid.complementPanel()); }

    // The identifiers shown in the grid, in order.
    QStringList shown() const
    {
        QStringList ids;
        for (int i = 1; i <= grid.NbCol(); ++i)
            if (grid.colonne(i)->shownInGrid())
                ids << grid.colonne(i)->Identifiant();
        return ids;
    }

    QPoint title(int position) const
    {
        const QRect t = grid.textRect(0, position);
        return {(t.left() + t.right()) / 2, t.bottom() / 2};
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(at), picture->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(picture, &e);
    }
    // The title menu of a column, opened by the right button.
    void rightClickTitle(int position)
    {
        mouse(QEvent::MouseButtonPress, title(position), Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, title(position), Qt::RightButton, Qt::NoButton);
    }

    Options options;
    QTemporaryDir dir;
    QString dbPath;
    std::shared_ptr<dao::Database> db;
    QWidget form;
    grid::GridPicture* picture = nullptr;
    QScrollBar* bar = nullptr;
    ctl::StdSais* field = nullptr;
    std::unique_ptr<grid::ImageCanvas> canvas;
    std::unique_ptr<grid::WidgetSurface> surface;
    std::unique_ptr<grid::SaisEditor> editor;
    grid::Scroll grid;
    grid::GridBinding* binding = nullptr;
    bool refuseLeaving = false;
    QStringList events;
    int swallowed = 0; // a character the host refuses in the complement
};

// Runs `act` once, from the event loop, as soon as `ready` finds what it
// needs: the way a test answers a window that the code waits on.
inline void whenReady(std::function<QObject*()> ready, std::function<void(QObject*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, act] {
        if (QObject* found = ready()) {
            timer->stop();
            timer->deleteLater();
            act(found);
        }
    });
    timer->start();
}

// The next pop-up menu: the entry of that object name is chosen, or with an
// empty name the menu is left; `seen` receives the menu first.
inline void chooseInMenu(const QString& entry, std::function<void(QMenu*)> seen = {})
{
    whenReady([] { return static_cast<QObject*>(qobject_cast<QMenu*>(QApplication::activePopupWidget())); },
              [entry, seen](QObject* o) {
                  auto* menu = static_cast<QMenu*>(o);
                  if (seen)
                      seen(menu);
                  QAction* chosen = entry.isEmpty() ? nullptr : menu->findChild<QAction*>(entry);
                  menu->close();
                  if (chosen)
                      chosen->trigger();
              });
}

// The next visible top-level widget of that object name.
inline QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}
