/*
 * Creates, edits and deletes backup methods. A method is either a copy to a directory, entered as
 * an optional drive letter plus a path, or two lists of commands, one to back up and one to
 * restore; the radio buttons decide which half is enabled and which is saved. LireMethode()
 * spreads a stored method over the fields and remembers its slot, and validation checks the fields
 * and rebuilds the method from them. A slot of -1 means that no method has been loaded.
 */
#include "utilities/backupwindow/MethodeSauve.h"

#include "company/files/DataDirectory.h"
#include "core/messages/AfficheMessage.h"
#include "dialogs/filesearch/frmSeekFile.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "platform/files/Paths.h"
#include "utilities/backup/BackupMethods.h"
#include "utilities/backupwindow/DriveChoice.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Commands are stored on one line with "<>" between them, which LireMethode() turns back into line
// breaks. Blank lines at the end are dropped but those between commands stay: "a", "b" and two
// empty lines give "a<>b". A box with blank lines only gives an empty string, which validation
// refuses.
QString commandes(const QPlainTextEdit* box)
{
    QStringList lignes = box->toPlainText().split(QLatin1Char('\n'));
    while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    return lignes.join(QLatin1String("<>"));
}

// True for the folder itself and for what lies below it. The slash added to both sides keeps a
// mere common beginning from matching: "/x/app2/" does not start with "/x/app/". Case is ignored,
// and an empty `dossier` contains nothing.
bool sousDossier(const QString& chemin, const QString& dossier)
{
    const QString a = QDir::cleanPath(chemin) + QLatin1Char('/');
    const QString b = QDir::cleanPath(dossier) + QLatin1Char('/');
    return !dossier.isEmpty() && a.startsWith(b, Qt::CaseInsensitive);
}

} // namespace

MethodeSauve* MethodeSauve::Ouvre(QWidget* parent)
{
    auto* window = new MethodeSauve(parent);
    return openedOver(parent, window, true, window->Saisie);
}

MethodeSauve::MethodeSauve(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("MethodeSauve"), QStringLiteral("Méthode de sauvegarde/restauration"), parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setMaxLength(backup::kMethodNameLength);
    OptCopie = new QRadioButton(QStringLiteral("&Copie du dossier en cours vers"), this);
    OptAvancee = new QRadioButton(QStringLiteral("&Avancée"), this);
    Lecteur = new DriveChoice(this, true);
    Chemin = new ctl::StdSais(this);
    Chemin->setObjectName(QStringLiteral("Chemin"));
    btnListe = new QToolButton(this);
    btnListe->setText(QStringLiteral("..."));
    Compression = new QCheckBox(QStringLiteral("Compression des données"), this);
    Sauvegarde = new QPlainTextEdit(this);
    Restauration = new QPlainTextEdit(this);
    const char* const captions[] = {"&Valider;F2", "&Supprimer;F10", "&Quitter;Ech"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ctl::ajouteBoutons(buttons, Bouton, captions, {0, 1, 2}, this, [this](int n) { Bouton_Click(n); });
    // One connection is enough: the two buttons exclude each other, so choosing the advanced one
    // also toggles this one.
    connect(OptCopie, &QRadioButton::toggled, this, [this] { Option_Click(); });
    connect(btnListe, &QToolButton::clicked, this, [this] { guard(" (BL)", [this] { btnListe_Click(); }); });
    // Checked after the connection, so that the toggle sets the first enabled states; the fields
    // it touches must already exist.
    OptCopie->setChecked(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Nom :"), this), 0, 0);
    grid->addWidget(Saisie, 0, 1, 1, 2);
    grid->addWidget(OptCopie, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Lecteur :"), this), 2, 0);
    grid->addWidget(Lecteur, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Répertoire :"), this), 3, 0);
    grid->addWidget(Chemin, 3, 1);
    grid->addWidget(btnListe, 3, 2);
    grid->addWidget(Compression, 4, 1, 1, 2);
    grid->addWidget(OptAvancee, 5, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Sauvegarde:"), this), 6, 0);
    grid->addWidget(Sauvegarde, 6, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Restauration:"), this), 7, 0);
    grid->addWidget(Restauration, 7, 1, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

void MethodeSauve::Bouton_Click(int index)
{
    if (index == 2) {
        close();
        return;
    }
    guard(" (BC)", [&] {
        if (index == 1)
            Supprimer_Click();
        else if (Valider_Click())
            close();
    });
}

void MethodeSauve::Option_Click()
{
    const bool copie = OptCopie->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Lecteur, Chemin, btnListe, Compression})
        w->setEnabled(copie);
    Sauvegarde->setEnabled(!copie);
    Restauration->setEnabled(!copie);
}

void MethodeSauve::LireMethode(int n)
{
    const backup::Methode m = backup::LireMethode(n);
    // Later saving and deleting aim at this slot, even if the name is edited.
    slot_ = n;
    Saisie->setText(m.nom);
    (m.copie() ? OptCopie : OptAvancee)->setChecked(true);
    if (m.copie()) {
        const QString dir = m.sauvegarde;
        // A directory such as "D:\sauve" is split into "D:" for the drive box and "\sauve" for the
        // path. Without a colon in second place the whole text is the path, and the drive box goes
        // to its empty entry.
        const bool lettre = dir.size() >= 2 && dir.at(1) == QLatin1Char(':');
        Lecteur->choisit(lettre ? dir.left(2) : QString());
        Chemin->setText(lettre ? dir.mid(2) : dir);
        Compression->setChecked(m.compresse());
    } else {
        Sauvegarde->setPlainText(QString(m.sauvegarde).replace(QLatin1String("<>"), QLatin1String("\n")));
        Restauration->setPlainText(QString(m.restauration).replace(QLatin1String("<>"), QLatin1String("\n")));
    }
    // The button sends no signal if it was already in the wanted state, so the enabled states are
    // set here in any case.
    Option_Click();
}

// Joins the two halves that LireMethode() splits. Separators at the end are removed, but a lone
// one is kept: drive D with "\sauve\" gives "D:\sauve", and with "\" gives "D:\".
QString MethodeSauve::repertoire() const
{
    QString dir = Chemin->text().trimmed();
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/'))))
        dir.chop(1);
    return Lecteur->lecteur().isNull() ? dir : QString(Lecteur->lecteur()) + QLatin1Char(':') + dir;
}

void MethodeSauve::btnListe_Click()
{
    const QString start = Chemin->text().isEmpty() ? company::RepertoireDonnees() : files::nativePath(repertoire());
    const QString chosen = frmSeekFile::Recherche(this, false, start, QStringLiteral("Répertoire de sauvegarde"));
    if (chosen.isEmpty())
        return;
    // The chosen path goes whole into the path field; a letter left in the drive box would be put
    // in front of it by repertoire().
    Lecteur->choisit(QString());
    Chemin->setText(chosen);
}

// Returns true only when the method was really saved, which is what closes the window. Checks stop
// at the first fault and tell it.
bool MethodeSauve::Valider_Click()
{
    const QString titre = windowTitle();
    if (Saisie->text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le nom doit être renseigné"), titre);
        return false;
    }
    backup::Methode m;
    m.nom = Saisie->text();
    if (OptCopie->isChecked()) {
        if (Chemin->text().trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!#Le chemin doit être renseigné"), titre);
            return false;
        }
        const QChar l = Lecteur->lecteur();
        // A letter that stands for no folder cannot receive a copy.
        if (!l.isNull() && files::driveFolder(l).isEmpty()) {
            AfficheMessage(QStringLiteral("!#L'unité saisie n'est pas valide : ") + l + QStringLiteral(": ."), titre);
            return false;
        }
        if (sousDossier(files::nativePath(repertoire()), company::programFolder())) {
            AfficheMessage(QStringLiteral("!#Vous ne pouvez pas sauvegarder dans le repertoire de l'application ."), titre);
            return false;
        }
        // "1" marks a copy, "1 (+)" a compressed copy and "0" a method with its own commands.
        m.standard = Compression->isChecked() ? QStringLiteral("1 (+)") : QStringLiteral("1");
        m.sauvegarde = repertoire();
        // A copy is restored from the directory it was written to, so one entry serves both ways.
        m.restauration = m.sauvegarde;
    } else {
        m.standard = QStringLiteral("0");
        m.sauvegarde = commandes(Sauvegarde);
        m.restauration = commandes(Restauration);
        if (m.sauvegarde.trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!#Les commandes de sauvegarde doivent être renseignées"), titre);
            return false;
        }
        if (m.restauration.trimmed().isEmpty()) {
            AfficheMessage(QStringLiteral("!#Les commandes de restauration doivent être renseignées"), titre);
            return false;
        }
    }
    return backup::EnregistreMethode(m, &slot_) == backup::SaveOutcome::Saved;
}

void MethodeSauve::Supprimer_Click()
{
    // With no method loaded, the one bearing the typed name is deleted. An unknown or blank name
    // does nothing and leaves the window open.
    const backup::Methode m = slot_ >= 0 ? backup::LireMethode(slot_) : backup::methodeNommee(Saisie->text());
    if (m.slot < 0 || m.nom.trimmed().isEmpty())
        return;
    backup::SupprimeMethode(m.slot);
    close();
}
