#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

#include <array>
#include <functional>

class QPlainTextEdit;

// The editor of a layout's script and of a formula item's expression. Its
// tag answers "1" when validated, "0" otherwise.
class frmParamTexte : public QDialog {
    Q_OBJECT
public:
    explicit frmParamTexte(QWidget* parent = nullptr);

    // Shows the editor modal on `text`; true when validated.
    bool edit(const QString& title, const QString& text, bool originShown = false);
    QString text() const;
    QString tag() const { return tag_; }

    void Bouton_Click(int index);
    // Called by "&Origine": the script of origin of the text, or "".
    std::function<QString(const QString&)> ScriptClauseOrigine;

    QPlainTextEdit* txt = nullptr;
    std::array<ctl::StdBout*, 3> Bouton{}; // 0 "&Annuler", 1 "&Valider", 2 "&Origine"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString tag_ = QStringLiteral("0");
};
