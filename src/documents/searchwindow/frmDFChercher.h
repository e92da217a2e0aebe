#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>
#include <functional>

// "Recherche": the text the body searches for and the column it looks in.
// One per body; hidden, never closed, between searches.
class frmDFChercher : public QWidget {
    Q_OBJECT
public:
    explicit frmDFChercher(QWidget* parent = nullptr);

    // The body's search, run with a line-store move (14: next line).
    void InitForm(std::function<void(int OpCode)> chercher);

    // The text to find, trimmed.
    QString Cherche() const;
    void setCherche(const QString& texte);
    // 1 for the references, 3 for the designations.
    int Colonne() const;
    void setColonne(int colonne);

    // Shown over the body, prefilled.
    void Ouvre(QWidget* corps);
    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdSais*, 2> Saisie{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void suivant();
    void masque();

    std::function<void(int)> chercher_;
};
