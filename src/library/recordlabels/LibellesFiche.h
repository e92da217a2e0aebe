#pragma once

#include <QString>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QWidget;

// The standard and technical labels of a library record, one text box
// showing either. The form says why a label changed.
class LibellesFiche {
public:
    // The captions and the box, `lignes` lines high, on `row` of a four-column
    // grid of `form`, which filters the box's events.
    void build(QWidget* form, QGridLayout* grid, int row, int lignes);

    QLabel* TxtLib = nullptr;
    QLabel* TxtTec = nullptr;
    QPlainTextEdit* Libelle = nullptr;

    const QString& standard() const { return standard_; }
    const QString& technique() const { return technique_; }
    bool techniqueAffiche() const { return techniqueAffiche_; }
    // Both labels, the box showing the one in view.
    void affiche(const QString& standard, const QString& technique);
    // The box's text, its line ends dropped, taken as the label in view;
    // true when it changed.
    bool prendSaisie();
    // Shows the other label; `bouton` names the one it would show next.
    void bascule(QAbstractButton* bouton);

private:
    QString standard_;
    QString technique_;
    bool techniqueAffiche_ = false;
};
