/*
 * Shows a tip window, at start or on request, and remembers per workstation which tip comes next
 * and whether to show tips at start. AfficheAstuce reads the settings, opens the tip file and
 * keeps it in the shared module() state; AstuceSuivante reads on from there, and FermeAstuces
 * writes both settings back and closes file and window. The state outlives the window, so each
 * showing begins by clearing it.
 */
#include "shell/tips/Astuces.h"

#include "company/files/DataDirectory.h"
#include "core/errors/GereErreur.h"
#include "core/format/Numbers.h"
#include "core/forms/FormOpening.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdCoche.h"
#include "shell/tips/TipFile.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kNumberKey = QStringLiteral("NumeroAstuce");
const QString kTickedKey = QStringLiteral("CaseCochee");

struct TipsModule {
    tips::TipState state;
    QPointer<Astuces> window;
};

TipsModule& module()
{
    static TipsModule m;
    return m;
}

// One settings section per workstation, so each station has its own tip number and tick.
QString section() { return QStringLiteral("Poste : ") + currentStationNumber(); }
QString tipsPath() { return company::fileIn(company::RepertoireDonnees(), QStringLiteral("Astuces.dat")); }

void clearState()
{
    module().state.file.close();
    module().state.number = 0;
    module().state.text.clear();
}

} // namespace

namespace tips {
Astuces* tipWindow() { return module().window; }
} // namespace tips

Astuces::Astuces(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Astuces"));
    setWindowTitle(QStringLiteral("Astuce ..."));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral("Le savez-vous..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("Times New Roman"), 14, QFont::Bold));
    TexteTips = new QLabel(QStringLiteral("Texte de l'astuce ..."), this);
    TexteTips->setObjectName(QStringLiteral("TexteTips"));
    TexteTips->setFont(QFont(QStringLiteral("Arial"), 10));
    TexteTips->setWordWrap(true);
    TexteTips->setMinimumSize(360, 90);
    TexteTips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Coche = new ctl::StdCoche(QStringLiteral("&Afficher les astuces au démarrage"), this);
    Coche->setObjectName(QStringLiteral("Coche"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Coche);
    buttons->addStretch();
    const char* const captions[] = {"&Suivante;F2", "&Fermer;Ech"};
    ctl::ajouteBoutons(buttons, Bouton, captions, {0, 1}, this, [this](int n) { Bouton_Click(n); });
    // Buttons in a QDialog are auto-default, so without this Enter would press one of them.
    for (ctl::StdBout* b : Bouton)
        b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TexteTips, 1);
    layout->addLayout(buttons);
}

void Astuces::Bouton_Click(int index)
{
    try {
        if (index == 0)
            AstuceSuivante();
        else
            FermeAstuces();
    } catch (...) {
        GereErreur(windowTitle() + QStringLiteral(" (BC)"));
        FermeAstuces();
    }
}

void Astuces::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::AltModifier) {
        Coche->click();
        return;
    }
    // F2 and Esc are the buttons' keys; Esc never closes the window by itself.
    if (event->key() == Qt::Key_F2) {
        Bouton[0]->click();
        return;
    }
    // Going through the button, Esc reaches FermeAstuces, so the next number and the tick are
    // saved.
    if (event->key() == Qt::Key_Escape) {
        Bouton[1]->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Astuces::closeEvent(QCloseEvent* event)
{
    LibereFeuille(this);
    QDialog::closeEvent(event);
}

bool OuvreFichierAstuces() { return module().state.file.open(tipsPath()); }

void AfficheTexteAstuce()
{
    const QString text = module().state.text.trimmed();
    // A blank tip leaves the label as it was.
    if (!text.isEmpty() && module().window)
        module().window->TexteTips->setText(text);
}

void AfficheAstuce(QWidget* parent, bool demarrage)
{
    clearState();
    if (!QFile::exists(tipsPath()))
        return;
    const QString ticked = LitParametre(section(), kTickedKey).trimmed();
    // A tick never saved counts as set, so tips show at start until the user clears the box; a
    // saved 0 means no.
    const bool atStart = ticked.isEmpty() || ConvertitNombre(ticked) != 0;
    // Only the start obeys the tick; with demarrage false the window opens anyway.
    if (demarrage && !atStart)
        return;
    if (!OuvreFichierAstuces())
        return;
    int number = int(ConvertitNombre(LitParametre(section(), kNumberKey)));
    if (number <= 0)
        number = 1;
    // The number kept is the one readUpTo returns, not the one asked for, as FermeAstuces counts
    // on from it.
    module().state.number = tips::readUpTo(module().state, number);
    // A window still open is reused, with its tick and text renewed.
    if (!module().window)
        module().window = new Astuces(parent);
    module().window->Coche->setChecked(atStart);
    AfficheTexteAstuce();
    CentreFeuille(module().window);
    OuvreFeuille(parent, module().window, nullptr, 0);
}

void AstuceSuivante()
{
    if (!module().state.file.isOpen())
        return;
    tips::readNext(module().state);
    AfficheTexteAstuce();
}

void FermeAstuces()
{
    // Read before clearState() zeroes it. Closing at tip 4 saves 5, which the next AfficheAstuce
    // passes to readUpTo.
    const int next = module().state.number + 1;
    module().state.file.close();
    EcritParametre(section(), kNumberKey, next);
    if (module().window) {
        EcritParametre(section(), kTickedKey, module().window->Coche->valeur());
        Astuces* window = module().window;
        // The local pointer carries the window through its closing, as the shared one is cleared
        // first.
        module().window = nullptr;
        LibereFeuille(window);
        window->close();
    }
    clearState();
}
