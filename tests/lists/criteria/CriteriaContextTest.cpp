/*
 * Checks how the criteria of a batch edition are saved and restored: the fields of the window, the
 * filter and the sort. A context ties together the window, its filter button, the filter form and
 * the name of the current set; initialise() fills it and LibereCriteres() releases it. Saved sets
 * live in the test database, which is made the company database during each test, so they survive
 * the release of the context. The filter window, the field picker and the save and restore dialogs
 * are answered by queued steps or scoped responders, which must be in place before the call that
 * opens them.
 */
#include "QtPrinters.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "lists/criteria/ContexteCriteres.h"
#include "lists/criteria/FrmFiltre.h"
#include "lists/criteria/SavedControls.h"
#include "lists/window/CriteriaRow.h"
#include "lists/sql/FieldPriority.h"
#include "lists/window/FieldPick.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "printing/criteria/SavedSets.h"
#include "support/ListDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace lists;

namespace {

// A window preparing a batch edition: its own selection fields and its
// filter button.
class SelectionWindow : public QWidget {
public:
    SelectionWindow()
    {
        setWindowTitle(QStringLiteral("Mailing"));
        auto* layout = new QVBoxLayout(this);
        cp = new ctl::StdSais(this);
        cp->setObjectName(QStringLiteral("txtCp"));
        for (int i = 0; i < 2; ++i) {
            dates[i] = new QLineEdit(this);
            // Object names identify the fields in a saved set. A trailing digit is split off as an
            // index: txtDate1 is saved as "txtDate 1", while txtCp, having none, becomes "txtCp ".
            dates[i]->setObjectName(QStringLiteral("txtDate%1").arg(i));
        }
        devis = new QCheckBox(QStringLiteral("Devis"), this);
        devis->setObjectName(QStringLiteral("chkDevis"));
        etat = new QComboBox(this);
        etat->setObjectName(QStringLiteral("cmbEtat"));
        etat->addItems({QStringLiteral("Tous"), QStringLiteral("Acceptés"), QStringLiteral("Refusés")});
        modeles = new QListWidget(this);
        modeles->setObjectName(QStringLiteral("lstParam"));
        for (int i = 0; i < 3; ++i) {
            auto* item = new QListWidgetItem(QStringLiteral("Lettre %1").arg(i + 1), modeles);
            // The lines carry 10, 20 and 30. A saved set holds this value and not the row, so
            // "lstParam =20" means "Lettre 2".
            item->setData(Qt::UserRole, 10 * (i + 1));
        }
        modeles->setCurrentRow(0);
        filtre = new ctl::StdBout(this);
        filtre->setObjectName(QStringLiteral("btnFiltre"));
        for (QWidget* w : std::initializer_list<QWidget*>{cp, dates[0], dates[1], devis, etat, modeles, filtre})
            layout->addWidget(w);
    }
    ctl::StdSais* cp;
    QLineEdit* dates[2];
    QCheckBox* devis;
    QComboBox* etat;
    QListWidget* modeles;
    ctl::StdBout* filtre;
};

class CriteriaContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fields offered to the filter are those with a caption.
        dao::TableDef client = file.db->TableDefs()[QStringLiteral("Client")];
        for (const char* f : {"Code", "Nom", "Ville"}) {
            const QString name = QString::fromLatin1(f);
            // The caption is the field name itself, which lets pick() find a field among the
            // offered labels by its name.
            client.Fields()[name].Properties().Append(client.CreateProperty(QStringLiteral("NomClair"), dao::dbText, name));
            DefinitProprieteChamp(file.db.get(), QStringLiteral("Client"), name);
        }
        // The company database and settings path are shared by the whole program, so TearDown has
        // to reset them or the next test would inherit them.
        setCompanyDatabase(file.db);
        setCompanySettingsPath(file.dir.filePath(QStringLiteral("Ste.ini")));
        window.show();
        // The tests send keys and move the focus, which needs a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // The context is released first, while the database and the window it refers to still
        // exist. This also runs for a test that never initialised the context.
        LibereCriteres(context);
        setCompanySettingsPath(QString());
        setCompanyDatabase(nullptr);
    }
    // Left out of SetUp because one test works without a context and another calls it a second
    // time after a release. The fields must be set before InitialiseCriteres, which also loads the
    // default set if there is one.
    void initialise()
    {
        context.FormeParent = &window;
        context.BoutonFiltre = window.filtre;
        context.TypeEdition = QStringLiteral("MAILING");
        context.TableEdition = QStringLiteral("Client");
        context.SansImprimante = true;
        InitialiseCriteres(context);
    }
    // Opens the filter window, sets a criterion on the name and a sort on
    // the town, and validates with F2.
    void filterOnName(const QString& value)
    {
        // Queued before the filter window opens, since OuvreFiltreEdition runs the loop in which
        // these steps execute. The form pointer is read when the timer fires, not when it is set.
        QTimer::singleShot(0, [this, value] {
            FrmFiltre* d = context.FormeFiltre;
            pick(d->criteria(0)->field(), QStringLiteral("Nom"));
            d->criteria(0)->value()->setFocus();
            QTest::keyClicks(d->criteria(0)->value(), value);
            pick(d->sortBox(0), QStringLiteral("Ville"));
            // This click makes the sort descending, as the "Client.Ville DESC" expected by the
            // caller shows.
            QTest::mouseClick(d->direction(1), Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_F2);
            // A refused validation would leave it shown: the test ends anyway.
            d->hide();
        });
        OuvreFiltreEdition(context);
    }
    static void pick(QLineEdit* box, const QString& field)
    {
        // The responder replaces the picker window during this one call. It answers with the
        // position of the label, or -1 if the field is not offered.
        modal::ScopedResponder<FieldPickRequest> picker(
            [field](const FieldPickRequest& r) { return int(r.labels.indexOf(field)); });
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F4);
    }
    // The answer stands for the button of the save dialog: 1 saves under the given name, 2 renames
    // the current set and 0 cancels.
    void save(int answer, const QString& name)
    {
        modal::ScopedResponder<SaveCriteriaRequest> dialog([answer, name](const SaveCriteriaRequest&) {
            return std::make_pair(answer, name);
        });
        SauveCriteres(context);
    }
    // Reads the default from the database and not from the context, so it proves what was really
    // stored.
    QString defaultSet() { return printing::criteria::nomJeuParDefaut(*file.db, QStringLiteral("MAILING")); }

    ListDatabase file{QStringLiteral("Client"),
                      {{QStringLiteral("Code"), dao::dbText, 8},
                       {QStringLiteral("Nom"), dao::dbText, 30},
                       {QStringLiteral("Ville"), dao::dbText, 30}}};
    // Declared before the context, which holds pointers to this window, so that the context is
    // destroyed first.
    SelectionWindow window;
    ContexteCriteres context;
};

TEST_F(CriteriaContextTest, ASavedSetPutsBackTheWindowsFieldsTheFiltersAndTheirFields)
{
    initialise();
    EXPECT_EQ(context.NomEdition, QString()) << "no set saved yet";
    EXPECT_EQ(window.filtre->ImageType(), kImageSansFiltre);

    window.cp->setFocus();
    QTest::keyClicks(window.cp, QStringLiteral("69"));
    QTest::keyClicks(window.dates[1], QStringLiteral("31/12/2001"));
    window.devis->setFocus();
    QTest::keyClick(window.devis, Qt::Key_Space);
    window.etat->setCurrentIndex(2);
    window.modeles->setCurrentRow(2);
    filterOnName(QStringLiteral("DUP"));
    EXPECT_FALSE(context.FormeFiltre->isVisible());
    EXPECT_EQ(window.filtre->ImageType(), kImageFiltre);
    const QString where = context.FormeFiltre->SqlWhere();
    const QString order = context.FormeFiltre->SqlOrder();
    // The typed value becomes a prefix search: DUP gives the pattern DUP*.
    EXPECT_EQ(where, QStringLiteral(" Client.Nom LIKE \"DUP*\""));
    EXPECT_EQ(order, QStringLiteral("Client.Ville DESC"));

    save(1, QStringLiteral("Lyon"));
    EXPECT_EQ(context.NomEdition, QStringLiteral("Lyon"));
    // The first set saved for an edition type becomes its default.
    EXPECT_EQ(defaultSet(), QStringLiteral("Lyon"));

    // Everything changed, then the set chosen in the list comes back.
    window.cp->clear();
    window.dates[1]->clear();
    window.devis->setChecked(false);
    window.etat->setCurrentIndex(0);
    window.modeles->setCurrentRow(0);
    // The filter is emptied too, so that the conditions compared after the restore can come from
    // nowhere but the saved set.
    context.FormeFiltre->Supprimer();
    EXPECT_EQ(context.FormeFiltre->SqlWhere(), QString());
    {
        modal::ScopedResponder<RestoreCriteriaRequest> list([](const RestoreCriteriaRequest& r) {
            EXPECT_EQ(r.type, QStringLiteral("MAILING"));
            return std::optional<QString>(QStringLiteral("Lyon"));
        });
        // The responder names Lyon as the chosen set. Restoring it refills the window's fields and
        // the filter form, and the filter button shows its active image again.
        RestaureCriteres(context);
    }
    EXPECT_EQ(window.cp->text(), QStringLiteral("69"));
    EXPECT_EQ(window.dates[1]->text(), QStringLiteral("31/12/2001"));
    EXPECT_TRUE(window.devis->isChecked());
    EXPECT_EQ(window.etat->currentText(), QStringLiteral("Refusés"));
    EXPECT_EQ(window.modeles->currentRow(), 2) << "the list box by its line's data";
    EXPECT_EQ(context.FormeFiltre->criteria(0)->field()->text(), QStringLiteral("Nom"));
    EXPECT_EQ(context.FormeFiltre->SqlWhere(), where);
    EXPECT_EQ(context.FormeFiltre->SqlOrder(), order);
    EXPECT_EQ(window.filtre->ImageType(), kImageFiltre);

    // A new window of the same kind starts on the default set.
    LibereCriteres(context);
    EXPECT_FALSE(context.FormeFiltre);
    EXPECT_EQ(context.NomEdition, QString());
    // Emptied by hand because releasing the context does not touch the window; without this, the
    // 69 found below would prove nothing.
    window.cp->clear();
    initialise();
    EXPECT_EQ(context.NomEdition, QStringLiteral("Lyon"));
    EXPECT_EQ(window.cp->text(), QStringLiteral("69"));
    EXPECT_EQ(context.FormeFiltre->SqlWhere(), where);
}

TEST_F(CriteriaContextTest, RenamingKeepsTheDefaultAndALeftListRestoresNothing)
{
    initialise();
    // Lyon is saved with an empty postal field and Paris with 75, which lets the restore below
    // tell them apart.
    save(1, QStringLiteral("Lyon"));
    window.cp->setText(QStringLiteral("75"));
    save(1, QStringLiteral("Paris"));
    EXPECT_EQ(defaultSet(), QStringLiteral("Lyon")) << "a second set is not the default";
    EXPECT_EQ(context.NomEdition, QStringLiteral("Paris"));

    {
        modal::ScopedResponder<RestoreCriteriaRequest> list(
            [](const RestoreCriteriaRequest&) { return std::optional<QString>(QStringLiteral("Lyon")); });
        RestaureCriteres(context);
    }
    // An empty value is part of the set, so restoring Lyon erases the 75 instead of leaving it.
    EXPECT_EQ(window.cp->text(), QString());
    // The rename applies to the current set, Lyon since the restore. As Lyon was the default, the
    // default follows to the new name.
    save(2, QStringLiteral("Rhône"));
    EXPECT_EQ(defaultSet(), QStringLiteral("Rhône"));
    EXPECT_EQ(context.NomEdition, QStringLiteral("Rhône"));

    window.cp->setText(QStringLiteral("13"));
    save(0, QStringLiteral("Marseille"));   // cancelled
    {
        modal::ScopedResponder<RestoreCriteriaRequest> list(
            [](const RestoreCriteriaRequest&) { return std::optional<QString>(); });
        // An empty optional means the list was left without a choice, so both the 13 just entered
        // and the current name must stay.
        RestaureCriteres(context);
    }
    EXPECT_EQ(window.cp->text(), QStringLiteral("13"));
    EXPECT_EQ(context.NomEdition, QStringLiteral("Rhône"));
    auto rs = file.db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM SysEditions"));
    // Two sets remain, Paris and Rhône: the rename added no row and the cancelled Marseille was
    // not stored.
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 2);
}

TEST_F(CriteriaContextTest, OnlyTheFieldsOfTheChosenTabIndexesAreSaved)
{
    window.cp->setProperty("TabIndex", 1);
    window.dates[0]->setProperty("TabIndex", 2);
    window.dates[1]->setProperty("TabIndex", 3);
    window.cp->setText(QStringLiteral("69"));
    window.dates[0]->setText(QStringLiteral("01/01/2001"));
    window.dates[1]->setText(QStringLiteral("31/12/2001"));
    // "1/3" selects tab indexes 1 and 3, so the first date, at index 2, is left out although it
    // has a value.
    EXPECT_EQ(SauveSelectionsCriteres(&window, QStringLiteral("1/3")), QStringLiteral("txtCp =69|txtDate 1=31/12/2001|"));
    // A list box without a selected line is left so.
    window.modeles->clearSelection();
    // The window's constructor made row 0 current, and that has to be undone as well as the
    // selection.
    window.modeles->setCurrentItem(nullptr);
    // Three cases in one string: the list stays at -1 although 20 matches its second line, the
    // empty entry clears the first date, and 1 ticks the box.
    RestaureSelectionsCriteres(&window, QStringLiteral("lstParam =20|txtDate 0=|chkDevis =1|"));
    EXPECT_EQ(window.modeles->currentRow(), -1);
    EXPECT_EQ(window.dates[0]->text(), QString());
    EXPECT_TRUE(window.devis->isChecked());
    EXPECT_EQ(window.cp->text(), QStringLiteral("69")) << "a field without an entry keeps its value";
}

} // namespace
