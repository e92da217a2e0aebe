#include "lists/choice/frmListe.h"

#include "core/forms/Tooltips.h"
#include "core/messages/ModalSeam.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace lists {

frmListe::frmListe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListe"));
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Liste);
    connect(Liste, &QListWidget::itemActivated, this, [this] { accept(); });
    forms::ownTooltipsWhileActive(this);
}

void frmListe::AddListe(const QString& ligne)
{
    lines_ << ligne;
    Liste->addItem(ligne);
}

int frmListe::GetChoix(const QString& titre, QString& choix, int& position)
{
    choix.clear();
    position = 0;
    if (lines_.isEmpty())
        return 0;
    setWindowTitle(titre);
    std::optional<int> answer = modal::Seam<ChoiceListRequest>::ask({titre, lines_});
    if (!answer) {
        Liste->setCurrentRow(0);
        answer = exec() == QDialog::Accepted && Liste->currentRow() >= 0 ? Liste->currentRow() + 1 : 0;
    }
    if (*answer >= 1 && *answer <= lines_.size()) {
        position = *answer;
        choix = lines_.at(position - 1);
    }
    return position;
}

} // namespace lists
