#pragma once

#include <QVector>
#include <QWidget>

#include "core/records/MemoRequest.h"
#include "platform/ctl/Forward.h"

class QPlainTextEdit;

// Edits a long text. The tag is "true" when the text was confirmed.
class frmMemo : public QWidget {
    Q_OBJECT
public:
    explicit frmMemo(QWidget* parent = nullptr);

    // Shows the memo modal from the parent (or lets the test responder
    // answer) and gives back what the user chose.
    static MemoRequest::Answer editMemo(QWidget* parent, const MemoRequest& request);
    // Answers the record helpers' memo requests with this window.
    static void installWindow();

    QString tag() const { return m_tag; }

    QPlainTextEdit* txtMemo = nullptr;
    QVector<ctl::StdBout*> Bouton; // 0 "&Quitter;Ech", 1 "&Valider;F2"

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static MemoRequest::Answer showModal(QWidget* parent, const MemoRequest& request);
    void Bouton_Click(int index);

    QString m_tag = QStringLiteral("false");
};
