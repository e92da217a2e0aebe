/*
 * Edits the calculation and display settings of the company in sixteen numbered fields. Charge
 * registers the work, opens the session and fills the fields; save copies them back into a
 * settings record, writes it and reloads the company parameters. The field number ties everything
 * together: the table of formats, the frames, fill and save all rely on the same order. Closing
 * goes through the base class, and release gives back the session and the suspension of rights.
 * The window can also start the conversion of the company's data to the euro.
 */
#include "shell/preferences/frmPreferences.h"

#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "library/works/WorkRepricing.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "security/rights/Rights.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "taxes/currency/EuroCheck.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kRight = 106;
constexpr int kLastField = 15;
constexpr int kQuantityDecimals = 10;
constexpr int kOutputs = 14;
const QString kPreferencesCaption = QStringLiteral("Préférences");
const QString kOutputChoices = QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;#F");

// Wraps a list of choices in the entry format: "&Oui;&Non;" becomes M "&Oui;&Non;" followed by
// Rch=F. Each choice ends with a semicolon and the ampersand marks its letter.
QString choice(const char* choices)
{
    return QStringLiteral("M \"") + QString::fromUtf8(choices) + QStringLiteral("\" Rch=F ");
}

// A choice shows whole whichever of its values is chosen.
void fitChoices(ctl::StdSais* field)
{
    // Numeric fields have no choices and keep their width.
    const QStringList& choices = field->entryFormat().choices;
    if (choices.isEmpty())
        return;
    const QFontMetrics metrics = field->fontMetrics();
    int widest = 0;
    // The loop takes a copy because remove changes the string; the ampersand is not drawn, so it
    // must not count in the width.
    for (QString c : choices)
        widest = qMax(widest, metrics.horizontalAdvance(c.remove(QLatin1Char('&'))));
    // What the line edit adds around the 17 characters it is made for.
    const int around = field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // With a widest choice of 140 pixels, a size hint of 160 and an x of 7, around is 160 - 119 =
    // 41 and the minimum becomes 140 + 41 + 4 = 185. A larger minimum already set is kept.
    field->setMinimumWidth(qMax(field->minimumWidth(), widest + around + 4));
}

// An empty unit means that build adds no label beside the field; it must not be a null pointer,
// since its first character is read.
struct Field {
    const char* label;
    QString format;
    const char* unit; // the label beside the field
};

// The position in this table is the field number used by Saisie, kFrames, fill, save and the
// constants above. Moving or inserting an entry means changing all of them together. The table is
// built at the first call and then shared.
const std::array<Field, 16>& fields()
{
    static const std::array<Field, 16> f{{
        {"Mode de calcul :", choice("&Somme des P.V.;&Déboursé Total;"), ""},
        {"F.G. Fourniture:", QStringLiteral("N3.4 AFF=0: Plg=0->"), "%"},
        {"F.G. M.O:", QStringLiteral("N3.4 AFF=0: Plg=0->"), "%"},
        {"F.G. Matériel:", QStringLiteral("N3.4 AFF=0: Plg=0->"), "%"},
        {"Bénéfice:", QStringLiteral("N3.4 AFF=0: "), "%"},
        {"Liste par défaut:", choice("&Articles;&Ouvrages;"), ""},
        {"Retenue de garantie:", QStringLiteral("N2.2 AFF=0: Plg=0->"), "%"},
        {"Nb d'heures trav. par jour:", QStringLiteral("N2.2 AFF=0: Plg=0.01->"), "h"},
        {"Inclure le temps Matériel:", choice("&Oui;&Non;"), ""},
        {"Sortie de stock sur facture:", choice("&Oui;&Non;"), ""},
        {"Quantités :", QStringLiteral("N1.0 Plg=0->"), ""},
        {"Prix unitaires :", QStringLiteral("N1.0 Plg=0->"), ""},
        {"Montants :", QStringLiteral("N1.0 Plg=0->"), ""},
        {"Recherche des familles:", choice("&Linéaire;&Arborescente;"), ""},
        {"Sortie des éditions:", choice("&Ecran;&Imprimante Soignée;Imprimante &Rapide;"), ""},
        {"Mode d'édition :", choice("&Noir et blanc;&Couleur / noir et blanc;"), ""},
    }};
    return f;
}

// Frames of the window: caption and the fields they hold.
struct Frame {
    // Both bounds are included, so "&Bibliothèque :" holds the six fields 0 to 5.
    const char* caption;
    int first;
    int last;
};
// Together the frames must cover 0 to 15 without a gap or an overlap. A field left out would never
// be created, and the connections at the end of build would use a null pointer.
constexpr Frame kFrames[] = {
    {"&Bibliothèque :", 0, 5}, {"&Devis/Factures", 6, 9}, {"&Nombres de décimales", 10, 12}, {"Div&ers", 13, 15}};

// Turns a flag into the letter of its choice. save does the reverse by comparing with the "yes"
// letter, so the letters in both methods must agree; any other text counts as false.
QString letter(bool value, const char* yes, const char* no)
{
    return QString::fromLatin1(value ? yes : no);
}


} // namespace

// Only builds the widgets. The fields have no values until Charge has succeeded, so the window
// must not be shown before that.
frmPreferences::frmPreferences(QWidget* parent)
    : SettingsSheet(QStringLiteral("frmPreferences"), kPreferencesCaption, kRight, parent)
{
    setResetOnActivation(true);
    build();
}

void frmPreferences::build()
{
    auto click = [this](int index) { Bouton_Click(index); };
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // Frames that start below field 10 go to the left column, the others to the right: 0 and 6 on
    // the left, 10 and 13 on the right. Rows inside a frame count from its first field, so field 7
    // is on row 1.
    for (const Frame& frame : kFrames) {
        auto* box = new QGroupBox(QString::fromUtf8(frame.caption), this);
        auto* grid = new QGridLayout(box);
        for (int i = frame.first; i <= frame.last; ++i) {
            const Field& f = fields()[size_t(i)];
            auto* field = new ctl::StdSais(box);
            field->setObjectName(QStringLiteral("Saisie%1").arg(i));
            field->setEntryFormat(f.format);
            fitChoices(field);
            Saisie[size_t(i)] = field;
            grid->addWidget(new QLabel(QString::fromUtf8(f.label), box), i - frame.first, 0);
            grid->addWidget(field, i - frame.first, 1);
            if (f.unit[0] != '\0') {
                auto* unit = new QLabel(QString::fromUtf8(f.unit), box);
                unit->setObjectName(QStringLiteral("Txt2"));
                grid->addWidget(unit, i - frame.first, 2);
            }
        }
        (frame.first < 10 ? left : right)->addWidget(box);
    }

    auto* currency = new QGroupBox(QStringLiteral("Monnaie de référence"), this);
    auto* currencyLayout = new QGridLayout(currency);
    TxtMonnaie = new QLabel(QStringLiteral("Dossier géré en :"), currency);
    TxtMonnaie->setObjectName(QStringLiteral("TxtMonnaie"));
    Monnaie = new QLabel(currency);
    Monnaie->setObjectName(QStringLiteral("Monnaie"));
    currencyLayout->addWidget(TxtMonnaie, 0, 0);
    currencyLayout->addWidget(Monnaie, 0, 1);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Convertir le dossier en Euro"), 2, currency, click);
    currencyLayout->addWidget(Bouton[2], 1, 0, 1, 2);
    right->addWidget(currency);
    right->addStretch();
    left->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    addValidateQuit(bottom, Bouton[1], Bouton[0], click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);

    // Runs once all the fields and buttons exist, because fieldLeft uses Bouton[0]. The number is
    // captured by value, so each connection keeps its own.
    for (int i = 0; i <= kLastField; ++i) {
        connect(Saisie[size_t(i)], &ctl::StdSais::gotFocus, this, [this, i] { fieldEntered(i); });
        connect(Saisie[size_t(i)], &ctl::StdSais::lostFocus, this, [this, i] { fieldLeft(i); });
    }
}

// Each step runs only if the one before succeeded: when the work is refused, no session is opened
// and no field is filled. The two handlers differ in their tag, which tells opening errors from
// reading errors. loadEnded receives the outcome in every case.
bool frmPreferences::Charge()
{
    bool ok = registerWork() && handleErrors(kPreferencesCaption + QStringLiteral(" (FL)"), [this] {
        session_.open();
        centreWithIcon();
        // Replaces the three output choices given in build by four, adding "Archi&ves". This comes
        // before fill, so a stored value of the fourth choice finds its entry.
        Saisie[kOutputs]->setFormat(kOutputChoices);
        ctl::StdSais* decimals = Saisie[kQuantityDecimals];
        // Adds to the format the field already has instead of replacing it. Only the quantity
        // decimals get this suffix; fields 11 and 12 keep the format from the table.
        decimals->setFormat(decimals->Format() + QStringLiteral(";<4"));
    });
    ok = ok && handleErrors([this] { return windowTitle() + QStringLiteral(" (DZ)"); }, [this] { fill(); });
    return loadEnded(ok);
}

// The record read is kept whole in settings_, since save starts from it. The order of the calls
// follows the field numbers.
void frmPreferences::fill()
{
    settings_ = session_.read();
    const preferences::CalculationSettings& s = settings_;
    Monnaie->setText(s.dossierEuro ? QStringLiteral("Euro") : QStringLiteral("Franc"));
    // Conversion is offered only while the company's data is not yet in euro.
    Bouton[2]->setEnabled(!s.dossierEuro);
    Saisie[0]->SetText(s.modeCalcPVOuv);
    const double numbers[] = {s.fgF, s.fgMO, s.fgMat, s.ben};
    // Shifted by one because field 0 is the calculation mode: fgF goes to field 1 and ben to field
    // 4.
    for (int i = 0; i < 4; ++i)
        Saisie[size_t(i + 1)]->setValeur(numbers[i]);
    Saisie[5]->SetText(letter(s.rechOuvDefaut, "O", "A"));
    Saisie[6]->setValeur(s.rg);
    Saisie[7]->setValeur(s.nhj);
    Saisie[8]->SetText(letter(s.tempsMat, "O", "N"));
    Saisie[9]->SetText(letter(s.stockFacture, "O", "N"));
    Saisie[10]->setValeur(s.decQte);
    Saisie[11]->setValeur(s.decPU);
    Saisie[12]->setValeur(s.decPTot);
    Saisie[13]->SetText(letter(s.visuFamArbo, "A", "L"));
    Saisie[14]->SetText(s.sortieEdt);
    Saisie[15]->SetText(letter(s.edtMono, "N", "C"));
    // Kept apart from settings_, which save overwrites before it tests whether the mode has
    // changed.
    modeAtLoad_ = s.modeCalcPVOuv;
}

// Any index other than 1 and 2 quits without saving.
void frmPreferences::Bouton_Click(int index)
{
    if (index == 1)
        guard(" (DZ)", [this] { save(); });
    else if (index == 2)
        guard(" (BC)", [this] { convert(); });
    else
        guard(" (BC)", [this] { unload(); });
}

void frmPreferences::save()
{
    // Starts from the record that was read, so settings without a field here, such as dossierEuro,
    // are written back unchanged.
    preferences::CalculationSettings s = settings_;
    s.modeCalcPVOuv = Saisie[0]->Text();
    s.fgF = Saisie[1]->valeur();
    s.fgMO = Saisie[2]->valeur();
    s.fgMat = Saisie[3]->valeur();
    s.ben = Saisie[4]->valeur();
    s.rechOuvDefaut = Saisie[5]->Text() == QLatin1String("O");
    s.rg = Saisie[6]->valeur();
    s.nhj = Saisie[7]->valeur();
    s.tempsMat = Saisie[8]->Text() == QLatin1String("O");
    s.stockFacture = Saisie[9]->Text() == QLatin1String("O");
    s.decQte = Saisie[10]->valeur();
    s.decPU = Saisie[11]->valeur();
    s.decPTot = Saisie[12]->valeur();
    s.visuFamArbo = Saisie[13]->Text() == QLatin1String("A");
    s.sortieEdt = Saisie[14]->Text();
    s.edtMono = Saisie[15]->Text() == QLatin1String("N");
    // A result other than 0 means the record was not saved: the window stays open with its
    // entries, and neither the parameters nor the works are touched.
    if (session_.save(s) != 0)
        return;
    settings_ = s;
    // Must follow the write, so that the parameters in memory match what was just saved, and must
    // come before the recalculation, which may depend on them.
    ChargeParametresSociete();
    if (s.modeCalcPVOuv != modeAtLoad_) {
        const int answer = AfficheMessage(QStringLiteral("?Le mode de calcul des ouvrages a été modifié.")
                                              + QStringLiteral("@Un recalcul complet des ouvrages de la")
                                              + QStringLiteral("@bibliothèque est nécessaire."),
                                          QStringLiteral("Calcul des ouvrages"), QStringLiteral("+&Recalculer;-&Différer"));
        // Only "Recalculer" starts the work. After "Différer" the new mode is saved all the same,
        // and the works of the library keep their former results for now.
        if (answer == 1) {
            // The works of this window and of the recalculation would conflict.
            security::setSuspended(true);
            RecalculeTousOuvrages();
        }
    }
    unload();
}

// The window unloads first so that its session is closed when the conversion starts. Nothing after
// that call may use a member, as the window may be on its way out; this is also why the next
// window gets the main window as its parent.
void frmPreferences::convert()
{
    unload();
    const bool converted = taxes::euroCheckHooks().startConversion(currentEuroRate());
    if (!converted)
        return;
    auto* information = new frmRensGaux(forms::mainWindow());
    // The information window is opened only if it could load.
    if (information->Charge())
        OuvreFeuille(forms::mainWindow(), information);
}

void frmPreferences::fieldEntered(int index)
{
    former_[size_t(index)] = Saisie[size_t(index)]->Text();
    AfficheEtat(QString());
}

// The entry has to be accepted before the last field can validate the sheet, so a wrong value in
// field 15 does not lead to a save. Leaving any other field only checks it.
void frmPreferences::fieldLeft(int index)
{
    if (!leaveChecked(Bouton[0]))
        return;
    guard(" (SLF)", [&] {
        if (!entryAccepted(Saisie[size_t(index)]))
            return;
        if (index == kLastField)
            validateOnEnter();
    });
}

bool frmPreferences::ownKey(QKeyEvent* e, int key)
{
    return escapeCharacterOnly(e, key);
}

// Lifts the suspension set by save before a recalculation; when none was set, the call simply
// confirms the normal state.
void frmPreferences::release()
{
    security::setSuspended(false);
    session_.close();
}
