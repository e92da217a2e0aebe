#pragma once

#include "platform/ctl/Forward.h"
#include "printing/textmode/SequenceSection.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QListWidget;

// "Mode Rapide": the control sequences of a text-mode printer, shown in
// ASCII form (control names) or in DECIMAL form (as stored).
class frmModeTexte : public QWidget {
    Q_OBJECT
public:
    explicit frmModeTexte(const QString& printer, QWidget* parent = nullptr);

    void Bouton_Click(int index);
    // Modal over `parent`.
    void Affiche(QWidget* parent);
    bool asciiForm() const { return ascii_; }

    // Fields 0 to 9 are sequences, 10 "SemiGr" (`chkSemiGr`), 11 to 15 numbers.
    std::array<ctl::StdSais*, printing::kSequenceKeyCount> Saisie{};
    QComboBox* cmbSemiGr = nullptr;
    QWidget* panCourantes = nullptr;
    QListWidget* lstCourantes = nullptr;
    // 0 "&Annuler", 1 "&Valider", 2 "&Mode", 3 "&Imprimantes définies",
    // then the panel's 4 "&Annuler" and 5 "&Valider".
    std::array<ctl::StdBout*, 6> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(const printing::SequenceValues& values);
    printing::SequenceValues decimalValues() const;
    void setTitle();
    void switchForm();
    void showPanel(bool shown);
    void copyChosenPrinter();
    bool save();

    QString printer_;
    bool ascii_ = true;
};
