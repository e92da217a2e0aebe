/*
 * Lets the user pick one of two price lists, downloads it under a progress window and reports
 * whether the folder is ready to integrate. Telecharge opens the window and waits; Valider_Click
 * runs the whole download while the window is still open, stores the result in download_ and
 * closes. Telecharge then reads that result and deletes the window. Leaving by Quitter keeps the
 * default result, whose code is -1, so no folder is returned.
 */
#include "distributor/tariffwindow/TypeTarifCSO.h"

#include "core/forms/FormOpening.h"
#include "dialogs/progress/frmProgression.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The list's size is unknown before it arrives: the bar runs over a million
// bytes and stays full past them.
constexpr qint64 kTariffBarMaximum = 1000000;

} // namespace

TypeTarifCSO::TypeTarifCSO(QWidget* parent, QString folder)
    : forms::ToolWindow(QStringLiteral("TypeTarifCSO"), QStringLiteral("Import Internet"), parent),
      folder_(std::move(folder))
{
    Cadre = new QGroupBox(QStringLiteral("Tarifs"), this);
    auto* frame = new QVBoxLayout(Cadre);
    const char* captions[] = {"Tarif Références - 35 000 articles:", "Tarif Complet - 120 000 articles :"};
    const char* notes[] = {"(le tarif que vous recevez sur disquette)",
                           "(tarif comprenant toutes les références \nLegrand-Merlin et Télémécanique)"};
    for (int i : {0, 1}) {
        TypeFic[i] = new ctl::StdCoche(QString::fromUtf8(captions[i]), Cadre);
        TypeFic[i]->setObjectName(QStringLiteral("TypeFic"));
        TypeFic[i]->setProperty("Index", i);
        frame->addWidget(TypeFic[i]);
        frame->addWidget(new QLabel(QString::fromUtf8(notes[i]), Cadre));
        connect(TypeFic[i], &QCheckBox::clicked, this, [this, i] { guard(" (TF)", [this, i] { TypeFic_Click(i); }); });
    }
    // TypeFic_Click keeps one box ticked only if one is ticked to begin with. setChecked does not
    // emit clicked, so no handler runs here.
    TypeFic[0]->setChecked(true);
    Valider = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Quitter = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    // The form's key handling finds its buttons by this name.
    for (ctl::StdBout* b : {Valider, Quitter}) {
        b->setObjectName(QStringLiteral("Bouton"));
        b->setProperty("Index", b == Valider ? 0 : 1);
    }
    connect(Valider, &QPushButton::clicked, this, [this] { guard(" (BV)", [this] { Valider_Click(); }); });
    connect(Quitter, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Valider);
    buttons->addWidget(Quitter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Cadre);
    layout->addLayout(buttons);
}

std::optional<QString> TypeTarifCSO::Telecharge(QWidget* parent, const QString& folder)
{
    QPointer<TypeTarifCSO> window = new TypeTarifCSO(parent, folder);
    // The window must outlive its closing, or download_ would be gone before it is read. The
    // QPointer covers the case where it is destroyed during the wait all the same, for example
    // with its parent.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->openOver(parent, true, window->Valider);
    AttendFermetureFeuille(window);
    if (!window)
        return std::nullopt;
    const distributor::TariffDownload d = window->download();
    delete window;
    if (d.code == 200 && d.unpacked && d.integrate)
        return folder;
    return std::nullopt;
}

// The two boxes act as one choice: exactly one stays ticked.
void TypeTarifCSO::TypeFic_Click(int index)
{
    // clicked arrives after the box has changed: clicking box 0 while ticked unticks it, so box 1
    // gets ticked; clicking it while unticked ticks it and clears box 1.
    TypeFic[1 - index]->setChecked(!TypeFic[index]->isChecked());
}

void TypeTarifCSO::Valider_Click()
{
    const QString file = TypeFic[0]->isChecked() ? QStringLiteral("!Tarif-References.exe")
                                                 : QStringLiteral("!Tarif-Complet.exe");
    auto progress = std::make_unique<frmProgression>();
    // Stopped as the window opens, the transfer ends at its first bytes.
    bool going = progress->SetProgress(QStringLiteral("Téléchargement Tarifs CSO"), kTariffBarMaximum, 0);
    download_ = distributor::ImportTarifsInternet(
        file, folder_,
        [&progress, &going](qint64 bytesread) {
            // Once false, going stays false and DoProgress is not called again. The count is
            // capped before the cast: 2,500,000 bytes show as 1,000,000, which fits a qint32.
            going = going && progress->DoProgress(static_cast<qint32>(std::min(bytesread, kTariffBarMaximum)));
            return going;
        },
        [&progress] { progress->FinProgress(); });
    close();
}
