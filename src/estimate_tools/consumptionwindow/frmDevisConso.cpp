/*
 * Collects the criteria for a forecast of what estimates consume and turns them into a
 * ForecastOptions. The constructor builds the fields, and Previsions() is the way in that checks
 * the access right before it creates and loads a window. Two handlers keep the fields consistent:
 * one holds at least one type checked, the other shows the page field only for an analysis by
 * group. options() reads the fields back, including that visibility, and printOptions() hands the
 * same result to the base class.
 */
#include "estimate_tools/consumptionwindow/frmDevisConso.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "printing/layoutfield/LayoutField.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace consumption;

namespace {

const QString kCaption = QStringLiteral("Prévisions des devis");
constexpr int kDroit = 54;

// Only the exact text "O" counts as yes; an empty field counts as no, like "N".
bool yes(const ctl::StdSais* field) { return field->Text() == QLatin1String("O"); }

} // namespace

frmDevisConso::frmDevisConso(QWidget* parent)
    : ForecastWindowFrame(QStringLiteral("frmDevisConso"), kCaption, documents::devis(), kDroit, parent)
{
    build();
}

frmDevisConso::~frmDevisConso() = default;

void frmDevisConso::build()
{
    QVBoxLayout* layout = frameLayout();
    auto* types = new QGroupBox(QStringLiteral("Type"), this);
    auto* gt = new QHBoxLayout(types);
    const char* const captions[] = {"&Fourniture", "&Main-d'oeuvre", "M&atériel"};
    for (std::size_t i = 0; i < Type.size(); ++i) {
        Type[i] = new ctl::StdCoche(QString::fromUtf8(captions[i]), types);
        Type[i]->setObjectName(QStringLiteral("Type%1").arg(i));
        // The starting state is set before the signal is connected, so typeToggled() does not run
        // while later entries of Type are still null.
        Type[i]->setChecked(i == 0);
        gt->addWidget(Type[i]);
        connect(Type[i], &QCheckBox::toggled, this, [this, box = Type[i]] { typeToggled(box); });
    }
    layout->addWidget(types);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto label = [&](const char* text) { grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0); };
    addEstimateRow(grid, row);
    label("Sous-traitance :");
    SousTraitance = choice(QStringLiteral("SousTraitance"), QStringLiteral("&Oui;&Non;#F"), QStringLiteral("O"));
    grid->addWidget(SousTraitance, row++, 1);
    label("Analyse :");
    Analyse = choice(QStringLiteral("Analyse"), QStringLiteral("&Globale;par &Fournisseur;par &Tranche;par &Ouvrage;#F"),
                     QStringLiteral("G"));
    grid->addWidget(Analyse, row++, 1);
    label("Classement:");
    Classement = choice(QStringLiteral("Classement"), QStringLiteral("par &Code;par &Désignation;#F"),
                        QStringLiteral("C"));
    grid->addWidget(Classement, row++, 1);
    TxtUnParPage = new QLabel(this);
    TxtUnParPage->setObjectName(QStringLiteral("TxtUnParPage"));
    grid->addWidget(TxtUnParPage, row, 0);
    UnParPage = choice(QStringLiteral("UnParPage"), QStringLiteral("&Oui;&Non;#F"), QStringLiteral("N"));
    grid->addWidget(UnParPage, row++, 1);
    addLayoutFields(grid, row);
    Sortie->SetText(QStringLiteral("E"));
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    addButtons();

    connect(Analyse, &QLineEdit::textChanged, this, [this] { analysisChanged(); });
    // textChanged fires only on a later change, so the handler is run once by hand; otherwise the
    // page label would stay empty and both controls visible under the initial "G".
    analysisChanged();
}

frmDevisConso* frmDevisConso::Previsions(QWidget* parent)
{
    // The right is checked before the window exists, so a refusal leaves nothing to destroy.
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    auto* form = new frmDevisConso(parent);
    return openedOver(parent, form, form->charge(QStringLiteral("!#Prévision impossible :@aucun devis n'est défini.")),
                      form->Code);
}

// When the user clears the last checked type, the same box is checked again. That emits toggled
// once more and re-enters this method, which then finds a checked box and returns, so the
// recursion stops after one level.
void frmDevisConso::typeToggled(ctl::StdCoche* box)
{
    for (const ctl::StdCoche* t : Type)
        if (t->isChecked())
            return;
    // At least one type stays checked.
    box->setChecked(true);
}

void frmDevisConso::analysisChanged()
{
    const QString a = Analyse->Text();
    // "G" and an empty text hide the field, since there is no group to give a page to.
    const bool shown = a == QLatin1String("F") || a == QLatin1String("T") || a == QLatin1String("O");
    TxtUnParPage->setText(a == QLatin1String("F")   ? QStringLiteral("1 Fourn./Page :")
                          : a == QLatin1String("T") ? QStringLiteral("1 Tranche/Page :")
                                                    : QStringLiteral("1 Ouvrage/Page :"));
    TxtUnParPage->setVisible(shown);
    UnParPage->setVisible(shown);
}

ForecastOptions frmDevisConso::options() const
{
    ForecastOptions o;
    o.fournitures = Type[0]->isChecked();
    o.mainOeuvre = Type[1]->isChecked();
    o.materiel = Type[2]->isChecked();
    o.sousTraitance = yes(SousTraitance);
    const QString a = Analyse->Text();
    // at(0) needs a non-empty text, hence the fallback to the global analysis.
    o.analyse = a.isEmpty() ? QLatin1Char('G') : a.at(0);
    o.classement = Classement->Text() == QLatin1String("D") ? QLatin1Char('D') : QLatin1Char('C');
    // A hidden field keeps its text, so an "O" left from an analysis by supplier must not count
    // once the user is back on "G". isVisible() also requires the window itself to be shown.
    o.unParPage = UnParPage->isVisible() && yes(UnParPage);
    return o;
}

void frmDevisConso::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        ctl::pressButton(this, Index, {[this] { print(); }, [this] { editLetter(); }});
    });
}
