#pragma once

#include "platform/ctl/Forward.h"
#include "taxes/euroconversion/EuroConversion.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>

class QCheckBox;
class QProgressBar;
class QTableWidget;

// "Conversion du dossier en Euro": the options of the conversion of the
// open franc company, the grid of the files converted with their counts,
// the progress bar, and the buttons that start and interrupt it.
class FrmChangeMonnaie : public QWidget, private euroconversion::ConversionView {
    Q_OBJECT
public:
    // Not a child of `owner`, which is disabled while this window is open.
    explicit FrmChangeMonnaie(QWidget* owner = nullptr);

    // Prepares and shows the window at that rate (francs for one euro);
    // always false: the outcome is `ConvertOk` once the window is closed.
    bool ChangeDeMonnaie(double ValeurEuro);
    // True only after a conversion that went to its end.
    bool ConvertOk() const { return convertOk_; }

    // 1 runs the conversion; 0 outside a conversion clears `ConvertOk`.
    void Bouton_Click(int Index);

    // Shows the window over `parent`, waits until it is closed and answers
    // `ConvertOk`.
    static bool showAndWait(double ValeurEuro, QWidget* parent);

    ctl::StdSais* Saisie = nullptr; // library prices: "P" or "B"
    ctl::StdCoche* Coche = nullptr; // customers too
    QTableWidget* Grid = nullptr;
    QProgressBar* ProgressBar = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void load();
    void convert();
    bool gridKey(int key);
    void showFile(int index, const euroconversion::ConvertedFile& file) override;
    void showProgress(int percent) override;
    bool stopRequested() override;

    QWidget* owner_ = nullptr; // disabled while the window is open
    double rate_ = 0;
    bool convertOk_ = false;
    bool converting_ = false;
    int lastFile_ = -1;
    QElapsedTimer lastShown_;
};

// Lets the currency check's "&Convertir" and the preferences run this
// window.
void installEuroConversionWindow();
