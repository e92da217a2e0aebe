#pragma once

#include <QWidget>
#include <optional>

#include "dialogs/progress/ProgressEstimate.h"
#include "platform/ctl/Forward.h"

class QLabel;
class QProgressBar;

// Progress of a long piece of work: a heading or the default text, an
// optional file or step line, the bar and the time left. Esc or the button
// asks to interrupt. One instance per piece of work, owned by the caller.
//
// The work calls SetProgress once, DoProgress for each step and FinProgress
// at the end; false from either call means the user stopped the work.
class frmProgression : public QWidget {
    Q_OBJECT
public:
    explicit frmProgression(ProgressEstimate::Clock clock = {}, QWidget* parent = nullptr);
    ~frmProgression() override;

    bool SetProgress(const QString& title, qint32 total, qint32 current,
                     const std::optional<QString>& heading = std::nullopt,
                     const std::optional<QString>& fileText = std::nullopt);
    bool DoProgress(qint32 current, const std::optional<QString>& fileText = std::nullopt,
                    const std::optional<QString>& heading = std::nullopt);
    void FinProgress();

    // true: a pause starts; false: it ends and is left out of the estimate.
    void WaitTime(bool start);

    QLabel* PanelTitre = nullptr;
    QLabel* NomFic = nullptr;
    QLabel* TexteDefaut = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* TimeRest = nullptr;
    ctl::StdBout* Bouton = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool stopAsked();
    bool confirmInterruption();
    void unload();

    ProgressEstimate m_estimate;
    qint32 m_total = 0;
    bool m_shown = false;
    bool m_unloading = false;
    bool m_stopAsked = false;
    bool m_cursorSet = false;
};
