#include "library/updatewindow/UpdateWindowFrame.h"

#include "platform/ctl/StdBout.h"

#include <QHBoxLayout>

UpdateWindowFrame::UpdateWindowFrame(QWidget* parent, const QString& nom, const QString& titre, const QString& lieu)
    : QWidget(parent, Qt::Window), lieu_(lieu)
{
    setObjectName(nom);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titre);
}

void UpdateWindowFrame::ajouteBoutons(QHBoxLayout* bar, const std::array<const char*, 3>& legendes)
{
    bar->addStretch();
    for (int i : {1, 2, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(legendes[size_t(i)]), i, this,
                                              [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
}
