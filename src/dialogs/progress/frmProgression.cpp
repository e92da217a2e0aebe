#include "dialogs/progress/frmProgression.h"

#include "core/forms/OpenerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/PendingInput.h"

frmProgression::frmProgression(ProgressEstimate::Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_estimate(std::move(clock))
{
    setObjectName(QStringLiteral("frmProgression"));
    PanelTitre = new QLabel(this);
    PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
    PanelTitre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelTitre->setAlignment(Qt::AlignCenter);
    NomFic = new QLabel(this);
    NomFic->setObjectName(QStringLiteral("NomFic"));
    TexteDefaut = new QLabel(QStringLiteral("Travail en cours..."), this);
    TexteDefaut->setObjectName(QStringLiteral("TexteDefaut"));
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->setValue(0);
    TimeRest = new QLabel(this);
    TimeRest->setObjectName(QStringLiteral("TimeRest"));
    TimeRest->hide();
    Bouton = new ctl::StdBout(QStringLiteral("&Interrompre;Ech"), this);
    Bouton->setObjectName(QStringLiteral("Bouton"));
    connect(Bouton, &QPushButton::clicked, this, [this] { m_stopAsked = true; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelTitre);
    layout->addWidget(NomFic);
    layout->addWidget(TexteDefaut);
    layout->addWidget(Progress);
    layout->addWidget(TimeRest);
    layout->addWidget(Bouton, 0, Qt::AlignHCenter);
    setMinimumWidth(380);
}

frmProgression::~frmProgression() { unload(); }

bool frmProgression::SetProgress(const QString& title, qint32 total, qint32 current,
                                 const std::optional<QString>& heading, const std::optional<QString>& fileText)
{
    PanelTitre->setVisible(heading.has_value());
    NomFic->setVisible(heading.has_value());
    TexteDefaut->setVisible(!heading.has_value());
    if (heading) {
        PanelTitre->setText(*heading);
        NomFic->setText(fileText.value_or(QString()));
    }
    if (!m_shown) {
        m_shown = true;
        m_unloading = false;
        adjustSize();
        CentreFeuille(this);
        // Over the window the run was started from even while no window is
        // active (a question just answered): what the run says at its end
        // then belongs to that window, not to the main one.
        OuvreFeuille(forms::openerWindow(), this, nullptr, 0);
    }
    setWindowTitle(title);
    m_total = total;
    m_estimate.restart();
    TimeRest->hide();
    repaint();
    return DoProgress(current);
}

bool frmProgression::DoProgress(qint32 current, const std::optional<QString>& fileText,
                                const std::optional<QString>& heading)
{
    if (!QGuiApplication::overrideCursor()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
    }
    if (fileText) {
        NomFic->setText(*fileText);
        NomFic->repaint();
    }
    if (heading) {
        PanelTitre->setText(*heading);
        PanelTitre->repaint();
    }
    if (m_total == 0) {
        unload();
        return true;
    }
    const ProgressEstimate::Step step = m_estimate.step(current, m_total);
    if (step.percentChanged)
        Progress->setValue(step.percent);
    if (step.hideLabel)
        TimeRest->hide();
    if (!step.text.isEmpty()) {
        TimeRest->setText(step.text);
        TimeRest->show();
    }
    if (!stopAsked())
        return true;
    if (confirmInterruption()) {
        unload();
        return false;
    }
    return true;
}

bool frmProgression::stopAsked()
{
    // Pending input is taken off the queue so the work is not re-entered.
    const bool pending = m_shown && TraiteMessagesAttente(ctl::VkEscape, this);
    const bool asked = m_stopAsked || pending;
    m_stopAsked = false;
    return asked;
}

bool frmProgression::confirmInterruption()
{
    WaitTime(true);
    const int answer = AfficheMessage(QStringLiteral("!#Confirmez-vous l'interruption ?"), windowTitle(),
                                      QStringLiteral("&Interrompre;+-&Poursuivre"));
    if (answer == 1)
        return true;
    WaitTime(false);
    return false;
}

void frmProgression::WaitTime(bool start)
{
    if (start)
        m_estimate.beginPause();
    else
        m_estimate.endPause();
}

void frmProgression::FinProgress() { unload(); }

void frmProgression::unload()
{
    if (m_cursorSet) {
        m_cursorSet = false;
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    if (!m_shown)
        return;
    m_shown = false;
    m_unloading = true;
    m_total = 0;
    m_stopAsked = false;
    TimeRest->hide();
    hide();
    LibereFeuille(this);
}

void frmProgression::closeEvent(QCloseEvent* e)
{
    // The close box is refused: the work stops only through the question.
    if (m_unloading)
        e->accept();
    else
        e->ignore();
}

void frmProgression::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_stopAsked = true;
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
