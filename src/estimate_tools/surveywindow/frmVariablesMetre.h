#pragma once

#include "platform/ctl/Forward.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QListWidget;
class QListWidgetItem;
class frmMetre;

// The declared variables of a survey; the chosen one goes back to the
// survey window, which inserts it.
class frmVariablesMetre : public QWidget {
    Q_OBJECT
public:
    explicit frmVariablesMetre(QWidget* parent = nullptr);

    // The survey window the chosen variable goes back to.
    void setSurveyWindow(frmMetre* window) { parent_ = window; }
    // Starts a group of lines shown sorted once FinListe appends it.
    void DebutListe();
    void AddLigne(const QString& ligne);
    void AddLigneTriee(const QString& ligne);
    void FinListe();
    // 0 closes, 1 inserts the current line's variable.
    Q_INVOKABLE void Bouton_Click(int Index);

    QListWidget* Liste = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void choose(QListWidgetItem* item);
    void finish(const QString& variable);

    frmMetre* parent_ = nullptr;
    QStringList sorted_;
    bool finished_ = false;
};
