#include "taxes/window/frmTVAElem.h"

#include "core/forms/Feuilles.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "taxes/window/frmTVAEncais.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

frmTVAElem::frmTVAElem(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTVAElem"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* frame = new QGroupBox(QStringLiteral("Comptes associés"), this);
    auto* form = new QFormLayout(frame);
    const char* const labels[] = {"Vente Fourniture:", "Achat Fourniture:", "Main d'oeuvre:", "Matériel:"};
    for (int i = 0; i < 4; ++i) {
        Saisie[size_t(i)] = new ctl::StdSais(frame);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Saisie[size_t(i)]->setEntryFormat(QStringLiteral("A9 Car=M Fil=[A-Z][0-9]"));
        form->addRow(QString::fromUtf8(labels[i]), Saisie[size_t(i)]);
    }
    Bouton = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton->setObjectName(QStringLiteral("Bouton"));
    connect(Bouton, &QPushButton::clicked, this, [this] { Valide(); });
    connect(Saisie[3], &ctl::StdSais::returnPressed, this, [this] { Valide(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
}

void frmTVAElem::ActiveForm(frmTVAEncais* fTva, int codeTva, double tauxTva, const QString& venteF,
                            const QString& achatF, const QString& mo, const QString& mat)
{
    caller_ = fTva;
    code_ = codeTva;
    const QString rate = codeTva == 0 ? QStringLiteral("Aucun")
                                      : QLocale(QLocale::French).toString(tauxTva, 'f', 2) + QStringLiteral(" %");
    setWindowTitle(QStringLiteral("TVA ") + QString::number(codeTva) + QStringLiteral(" - ") + rate);
    const QString values[] = {venteF, achatF, mo, mat};
    for (int i = 0; i < 4; ++i)
        Saisie[size_t(i)]->SetText(values[i]);
    OuvreFeuille(fTva, this, nullptr, 0);
    Saisie[0]->setFocus();
}

void frmTVAElem::Valide()
{
    if (caller_)
        caller_->FromTVAElem(code_, Saisie[0]->Text().trimmed(), Saisie[1]->Text().trimmed(),
                             Saisie[2]->Text().trimmed(), Saisie[3]->Text().trimmed());
    caller_ = nullptr;
    close();
}

void frmTVAElem::keyPressEvent(QKeyEvent* e)
{
    // Echap validates, as F2 does.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Escape) {
        Valide();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmTVAElem::closeEvent(QCloseEvent* e)
{
    LibereFeuille(this);
    QWidget::closeEvent(e);
}
