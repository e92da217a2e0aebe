#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

class QListWidget;

namespace grid {

// "Liste des champs": the caller fills the list, shows the form and waits
// until it is hidden; `Tag` is "-1" when the choice was validated.
class FrmListeChampsScroll : public QWidget {
    Q_OBJECT
public:
    explicit FrmListeChampsScroll(QWidget* parent = nullptr);
    ~FrmListeChampsScroll() override;

    QListWidget* lstChamps = nullptr;
    ctl::StdBout* Bouton = nullptr;

    QString Tag() const { return tag_; }
    // The rows chosen, in list order.
    QList<int> choisis() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void valide();

    QString tag_ = QStringLiteral("0");
};

// Shows the chooser over `parent` with these captions and waits; the rows
// chosen, empty when nothing was validated.
QList<int> ChoisitChamps(QWidget* parent, const QStringList& captions);

} // namespace grid
