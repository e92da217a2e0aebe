#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QScrollBar;

// A grid drawn by its form: column titles, rows of texts from the form,
// one edit field moved over the current cell by the form. Widths are
// shares of the whole width, so the columns follow the window's size.
class GrilleDessinee : public QWidget {
    Q_OBJECT
public:
    struct Colonne {
        QString titre;
        int part = 10;          // share of the width, in percent
        bool aDroite = false;   // numbers
    };

    GrilleDessinee(QVector<Colonne> colonnes, QWidget* parent);

    // Row texts; rows past the data are drawn empty.
    std::function<QString(int ligne, int col)> texte;
    // Information rows are drawn in grey.
    std::function<bool(int ligne)> grise;
    // A press on a cell (row counted from the first of the data).
    std::function<void(int ligne, int col)> clic;

    void setScrollBar(QScrollBar* barre);
    // The rows of data, the scroll bar's range following them.
    void setNombreLignes(int n);
    int premiereLigne() const { return premiere_; }
    void setPremiereLigne(int ligne);
    int lignesVisibles() const;
    // Scrolls just enough for the row to show.
    void montreLigne(int ligne);
    // The cell's place on the grid; empty when its row is not shown.
    QRect cellule(int ligne, int col) const;
    int colonnes() const { return int(colonnes_.size()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    int hauteurLigne() const;
    int hauteurTitres() const;
    int gauche(int col) const;
    void majBarre();

    QVector<Colonne> colonnes_;
    QScrollBar* barre_ = nullptr;
    int premiere_ = 0;
    int nombre_ = 0;
};

// Where a key typed in the cell editor leaves the cell for: Entrée, Tab, and
// the right arrow at the end of the text go on; back tab, and the left arrow
// at its start, go back. Other keys, or these with a modifier or a selection,
// stay in the cell.
enum class SortieCellule { Aucune, Suivante, Precedente };
SortieCellule sortieCellule(const QKeyEvent* e, const QLineEdit* cellule);

// The key pressed in `cellule`, when that is what `e` is.
QKeyEvent* toucheCellule(const QObject* watched, QEvent* e, const QLineEdit* cellule);
