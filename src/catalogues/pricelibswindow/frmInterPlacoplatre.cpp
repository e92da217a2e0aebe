/*
 * Adds to the shared library window the choices of a PlacoLog import: where the data is, what to
 * convert, which rates to use and the labour article. The stored choices are loaded once the
 * shared loading has succeeded, and enable() then locks the fields that the current choices make
 * useless. On validation the labour code is checked, the currency is handed to the shared form and
 * the choices are saved. The import gets all of them in one structure, and the elements it rejects
 * may be listed afterwards.
 */
#include "catalogues/pricelibswindow/frmInterPlacoplatre.h"

#include "catalogues/pricelibs/ImportPlaco.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/Libelles.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "lists/choice/frmListe.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/files/Paths.h"

#include <QGridLayout>
#include <QLabel>

namespace {

const QString kSection = QStringLiteral("Biblio");
const QString kPlacoB = QStringLiteral("PlacoB.Exe");

// The company setting, `fallback` written back when missing.
QString setting(const QString& key, const QString& fallback)
{
    // A value made of blanks counts as missing. With an empty fallback nothing is written and the
    // result stays empty.
    QString v = LitParametreDossier(kSection, key).trimmed();
    if (v.isEmpty() && !fallback.isEmpty()) {
        v = fallback;
        EcritParametreDossier(kSection, key, v);
    }
    return v;
}

// The letter after each "&" is what the field holds, so the rest of the code compares Text() with
// "O" or "N".
ctl::StdSais* yesNo(QWidget* parent, const QString& name)
{
    auto* s = new ctl::StdSais(parent);
    s->setObjectName(name);
    s->setTypeChamp(entry::TypeChoice);
    s->setFormat(QStringLiteral("&Oui;&Non;#F"));
    return s;
}

} // namespace

frmInterPlacoplatre::frmInterPlacoplatre(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterPlacoplatre"), QStringLiteral("Interface Placoplatre"),
                      QStringLiteral("Placoplatre"), 8, false, QStringLiteral("Répertoire de PlacoLog B :"),
                      QStringLiteral("C:\\Placo"), false},
                     parent)
{
    Donnees = new ctl::StdSais(this);
    Donnees->setObjectName(QStringLiteral("Donnees"));
    Donnees->setTypeChamp(entry::TypeChoice);
    // Diskette choices follow the number of drives found: with one drive the field offers "R" and
    // "A", with none only "R".
    const int drives = int(files::driveLetters(2).size());
    QString choices = QStringLiteral("&Répertoire PlacoLog B;");
    if (drives >= 1)
        choices += QStringLiteral("Lecteur &A;");
    if (drives >= 2)
        choices += QStringLiteral("Lecteur &B;");
    Donnees->setFormat(choices + QStringLiteral("#F"));
    ConvType = yesNo(this, QStringLiteral("ConvType"));
    GardeCoeff = yesNo(this, QStringLiteral("GardeCoeff"));
    MonnaieRef = new ctl::StdSais(this);
    MonnaieRef->setObjectName(QStringLiteral("MonnaieRef"));
    MonnaieRef->setTypeChamp(entry::TypeChoice);
    MonnaieRef->setFormat(QStringLiteral("&Franc;&Euro;#F"));
    QGridLayout* g = champsPropres();
    const std::pair<const char*, ctl::StdSais*> rows[] = {
        {"Emplacement des données :", Donnees},
        {"Convertir les types d'ouvrages en familles :", ConvType},
        {"Conserver les coefficients de PlacoLog pour les composantes :", GardeCoeff},
        {"Monnaie de référence :", MonnaieRef},
    };
    // The row moves on after the field is placed, so a caption and its field share it; after the
    // four rows r is 4, where the labour field goes.
    int r = 0;
    for (const auto& [caption, field] : rows) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(field);
        g->addWidget(l, r, 0);
        g->addWidget(field, r++, 1);
    }
    creeMainOeuvre(r, QStringLiteral("Main d'oeuvre associée au temps de pose :"),
                   QStringLiteral("F4 : Liste des mains d'oeuvre"));
    // These two fields decide which others can be edited, so a change in either runs enable()
    // again.
    for (ctl::StdSais* s : {Donnees, GardeCoeff})
        connect(s, &QLineEdit::textChanged, this, [this] { enable(); });
}

frmInterPlacoplatre* frmInterPlacoplatre::Ouvre(QWidget* parent)
{
    auto* f = new frmInterPlacoplatre(parent);
    const bool loaded = f->charge();
    if (loaded)
        f->loadOwn();
    return openedOver(parent, f, loaded, f->Donnees);
}

void frmInterPlacoplatre::loadOwn()
{
    QString donnees = setting(QStringLiteral("Donnees Placoplatre"), QStringLiteral("R")).toUpper();
    // A drive saved earlier may be gone: "B" on a machine that now has only "A" falls back to the
    // folder. The stored setting keeps its value until saveOwn() runs.
    if (!files::driveLetters(2).contains(donnees))
        donnees = QStringLiteral("R");
    Donnees->SetText(donnees);
    // Only the first letter counts, so a stored "oui" becomes "O", the form that enable() and
    // importe() compare with.
    GardeCoeff->SetText(setting(QStringLiteral("GardeCoeff Placoplatre"), QStringLiteral("O")).left(1).toUpper());
    ConvType->SetText(setting(QStringLiteral("ConvType Placoplatre"), QStringLiteral("O")).left(1).toUpper());
    MonnaieRef->SetText(biblioEuro() ? QStringLiteral("E") : QStringLiteral("F"));
    enable();
}

void frmInterPlacoplatre::enable()
{
    // The folder and the conversion of types are open only when the data comes from the PlacoLog
    // folder. The three rates are open only on "N", since "O" keeps PlacoLog's own coefficients.
    const bool folder = Donnees->Text() == QLatin1String("R");
    Repertoire->setEnabled(folder);
    ConvType->setEnabled(folder);
    const bool ownRates = GardeCoeff->Text() == QLatin1String("N");
    for (ctl::StdSais* s : {FgF, FgMO, Ben})
        s->setEnabled(ownRates);
}

void frmInterPlacoplatre::searchFocused(QWidget* focus, bool shift)
{
    // The folder field alone opens a file dialog; the search of any other field, the labour one
    // included, stays with the shared form.
    if (focus != Repertoire) {
        frmInterBiblio::searchFocused(focus, shift);
        return;
    }
    OpenFileRequest request;
    request.initialFile = files::folderText(QStringLiteral("C:\\Placo")) + kPlacoB;
    request.filter = QStringLiteral("Logiciel PlacoLog B|") + kPlacoB
        + QStringLiteral("|Toutes les applications|*.Exe|Tous les fichiers|*.*");
    request.title = windowTitle();
    const QString chosen = modal::Seam<OpenFileRequest>::ask(request).value_or(QString());
    if (chosen.isEmpty() || chosen == request.initialFile)
        return;
    QString dossier, nom, extension;
    // The user points at a program file, but only its folder goes into the field.
    DecoupeCheminFichier(chosen, dossier, nom, extension);
    Repertoire->SetText(dossier);
}

bool frmInterPlacoplatre::avantImport()
{
    if (MainOeuvre->Text().trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("!#Vous devez indiquer le code@de la main d'oeuvre associée."), windowTitle());
        MainOeuvre->setFocus();
        return false;
    }
    // This window has no currency button, so the choice reaches the shared form here, before the
    // import runs. Saving also comes before the folder check, so the choices are kept even when
    // the folder is then refused.
    setBiblioEuro(MonnaieRef->Text() == QLatin1String("E"));
    saveOwn();
    return true;
}

bool frmInterPlacoplatre::verifieDossier()
{
    // A diskette makes the folder field irrelevant, so its check is skipped.
    return Donnees->Text() != QLatin1String("R") || frmInterBiblio::verifieDossier();
}

void frmInterPlacoplatre::saveOwn()
{
    EcritParametreDossier(kSection, QStringLiteral("Donnees Placoplatre"), Donnees->Text());
    EcritParametreDossier(kSection, QStringLiteral("GardeCoeff Placoplatre"), GardeCoeff->Text());
    EcritParametreDossier(kSection, QStringLiteral("ConvType Placoplatre"), ConvType->Text());
}

void frmInterPlacoplatre::importe(pricelibs::ImportBiblio& run)
{
    pricelibs::ChoixPlaco c;
    // Taking the first character needs a non-empty text, hence "R" for a blank field.
    c.donnees = Donnees->Text().isEmpty() ? QLatin1Char('R') : Donnees->Text().at(0);
    c.repertoirePlaco = Repertoire->Text().trimmed();
    c.convertirTypes = ConvType->Text() == QLatin1String("O");
    c.garderCoefficients = GardeCoeff->Text() == QLatin1String("O");
    c.mainOeuvre = MainOeuvre->Text().trimmed();
    run.biblio(QString());
    const pricelibs::BilanPlaco b = pricelibs::ImportePlaco(run, c);
    // The list of rejects opens only for answer 2, and not when there is nothing to show.
    if (b.reponse != 2 || b.rejets.isEmpty())
        return;
    lists::frmListe liste(this);
    liste.InitListe(nullptr, QStringLiteral("Liste des éléments rejetés."), false, false);
    for (const QString& line : b.rejets)
        liste.AddListe(line);
    // The list is there to be read: the line picked is not used.
    QString chosen;
    liste.GetChoix(QStringLiteral("Liste des éléments rejetés."), chosen);
}
