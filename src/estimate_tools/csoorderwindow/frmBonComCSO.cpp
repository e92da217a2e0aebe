/*
 * Lets the user print the supplies of the chosen estimates as an order, or send them through
 * csoorders. validate() picks the path from the output field, and both paths take their sort from
 * sortOrder(). While sending, the progress hook processes pending events, so clicks and close
 * requests can arrive in the middle of the run; sending_ is what makes Bouton_Click() and
 * closeEvent() turn them away.
 */
#include "estimate_tools/csoorderwindow/frmBonComCSO.h"

#include "printing/engine/PrintEngine.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "estimate_tools/csoorders/EstimateOrders.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "platform/entry/EntryFormat.h"
#include "printing/layoutfield/LayoutField.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace consumption;

namespace {

const QString kOrderCaption = QStringLiteral("Bon de commande CSO");
constexpr int kOrderRight = 110;

// The estimate row of this window is captioned as the order it makes.
const documents::DocumentKind& orderedEstimates()
{
    // Only the caption of this private copy changes, so other windows keep the one of
    // documents::devis(). It is static because the function returns a reference that must outlive
    // the call.
    static const documents::DocumentKind kind = [] {
        documents::DocumentKind k = documents::devis();
        k.caption = QStringLiteral("Commande:");
        return k;
    }();
    return kind;
}

} // namespace

frmBonComCSO::frmBonComCSO(QWidget* parent)
    : ForecastWindowFrame(QStringLiteral("frmBonComCSO"), kOrderCaption, orderedEstimates(), kOrderRight, parent)
{
    newsFolder_ = QDir(startup::programFolder()).filePath(QStringLiteral("Tarifs_CSO"));
    build();
}

frmBonComCSO::~frmBonComCSO() = default;

void frmBonComCSO::build()
{
    QVBoxLayout* layout = frameLayout();
    auto* grid = new QGridLayout;
    int row = 0;
    const auto label = [&](const char* text) { grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0); };
    addEstimateRow(grid, row);
    label("Critère de Tri :");
    Tri = choice(QStringLiteral("Tri"), QStringLiteral("&Code;&Désignation;#F"), QStringLiteral("C"));
    grid->addWidget(Tri, row++, 1);
    label("Classement:");
    // Shown only: the lines always come in ascending order.
    Classement = choice(QStringLiteral("Classement"), QStringLiteral("&Croissant;&Décroissant;#F"), QStringLiteral("C"));
    grid->addWidget(Classement, row++, 1);
    addLayoutFields(grid, row);
    // The fax output only where the fax service is installed.
    Sortie->setFormat(QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;Archi&ves;")
                      + (printing::TelecopieDisponible() ? QStringLiteral("&Télécopie;") : QString())
                      + QStringLiteral("&Commande internet;#F"));
    Sortie->SetText(QStringLiteral("E"));
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    ProgressBarre = new QProgressBar(this);
    ProgressBarre->setObjectName(QStringLiteral("ProgressBarre"));
    ProgressBarre->setVisible(false);
    layout->addWidget(ProgressBarre);

    addButtons();
}

frmBonComCSO* frmBonComCSO::Previsions(QWidget* parent)
{
    // Checked before the window is created, so a refusal costs nothing and returns null.
    if (!VerifieDroitAcces(kOrderRight))
        return nullptr;
    auto* form = new frmBonComCSO(parent);
    return openedOver(
        parent, form,
        form->charge(QStringLiteral("!#Edition du bon de commande impossible :@aucun devis n'est défini.")), form->Code);
}

QChar frmBonComCSO::sortOrder() const
{
    // An empty or unexpected text falls back to 'D', the order by label.
    return Tri->Text() == QLatin1String("C") ? QLatin1Char('C') : QLatin1Char('D');
}

void frmBonComCSO::Bouton_Click(int Index)
{
    // A click that comes in through processEvents() during a sending is dropped; otherwise a
    // second run could start inside the first and refill the work table it is using.
    if (sending_)
        return;
    guard(" (BC)", [&] {
        ctl::pressButton(this, Index, {[this] { validate(); }, [this] { editLetter(); }});
    });
}

void frmBonComCSO::validate()
{
    // "C" is the internet order among the output choices; the other outputs go through print().
    if (Sortie->Text() == QLatin1String("C"))
        send();
    else
        print();
}

void frmBonComCSO::send()
{
    guard(" (EC)", [&] {
        dao::Database& db = *companyDatabase();
        csoorders::OrderRunHooks hooks;
        hooks.newsFolder = newsFolder_;
        hooks.progress = [this](int done, int total) {
            // With three orders the bar shows 0, 1 and 2 before each of them, and 3 at the end.
            ProgressBarre->setRange(0, total);
            ProgressBarre->setValue(done);
            // The run holds the interface thread, so without this call the bar would not be
            // repainted between orders.
            QCoreApplication::processEvents();
        };
        // The pointer becomes null if the window is destroyed, and the reply is then not shown
        // over a dead parent.
        QPointer<frmBonComCSO> self(this);
        hooks.reply = [self](const QString& page) {
            if (self && csoorders::csoLink().showReply)
                csoorders::csoLink().showReply(self, page);
        };
        // Read before the flag is raised, so a failure here leaves the window usable.
        const QStringList codes = chosenEstimates(db);
        sending_ = true;
        ProgressBarre->setVisible(true);
        // The destructor resets the flag and hides the bar however the block is left. If an
        // exception skipped this, the window would refuse its buttons and could not be closed.
        struct Done {
            frmBonComCSO* form;
            ~Done()
            {
                form->sending_ = false;
                form->ProgressBarre->setVisible(false);
            }
        } done{this};
        csoorders::sendEstimateOrders(db, table(), codes, sortOrder(), kOrderCaption,
                                      QDir::temp().filePath(QStringLiteral("ZUVCSO.html")), hooks);
    });
}

ForecastOptions frmBonComCSO::printOptions() const
{
    ForecastOptions options;
    // The same exclusion and sort as in estimateOrderLines(), so that the printed order matches
    // the one sent.
    options.sousTraitance = false;
    options.classement = sortOrder();
    return options;
}

void frmBonComCSO::closeEvent(QCloseEvent* e)
{
    // send() is still running on this window further up the call stack, so it must not close yet.
    if (sending_) {
        AfficheMessage(QStringLiteral("!#Envoi de commande en cours.@Interruption impossible."), kOrderCaption);
        e->ignore();
        return;
    }
    EditionWindowFrame::closeEvent(e);
}
