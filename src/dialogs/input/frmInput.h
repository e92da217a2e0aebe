#pragma once

#include <QDialog>
#include <QVector>

#include "dialogs/input/InputRequest.h"
#include "platform/ctl/Forward.h"

class QLabel;
class QLineEdit;

// Asks for one line of text. The caller reads the tag ("true" when
// confirmed, "false" otherwise), `txt` and, when it showed it, `chkDéfaut`.
class frmInput : public QDialog {
    Q_OBJECT
public:
    explicit frmInput(QWidget* parent = nullptr);

    // Shows the window modal (or lets the test responder answer).
    void Saisie(const QString& label, const QString& value, const QString& title, bool emptyAllowed = true,
                int helpContext = 0);

    QString tag() const { return m_tag; }

    QLabel* lbl = nullptr;
    QLineEdit* txt = nullptr;
    ctl::StdCoche* chkDéfaut = nullptr;
    QVector<ctl::StdBout*> Bouton; // 0 "&Annuler", 1 "&Valider"

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Bouton_Click(int index);
    void applyAnswer(const InputRequest::Answer& answer);
    void centreOverActiveWindow();

    QString m_tag = QStringLiteral("false");
    bool m_emptyAllowed = true;
    int m_helpContext = 0;
};
