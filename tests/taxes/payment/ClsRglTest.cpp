/*
 * Saves, loads, deletes and browses payment terms through ClsRgl, then compares the rows left in
 * FinancModeReg (the header of a code) and FinancModeRegLig (its numbered lines). A record is
 * prepared with Init(), changed by its setters and written by Maj(), which answers 0 when saved, 1
 * when refused or failed and 2 when nothing had changed. ScriptedForm and FakeList stand in for
 * the entry form and the list window, so a script plays the user while counters and call lists
 * record what the object asked of them. Message boxes are answered in advance by a Messages object
 * built with a button number.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/WriteFault.h"
#include "platform/files/TaskFile.h"
#include "support/FakeWait.h"
#include "taxes/payment/ClsRgl.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The entry form: each showing runs the test's script (typing, then the
// button that answers the record object).
class ScriptedForm : public PaymentTermsForm {
public:
    // Kept outside the form: the factory hands the form over as a unique_ptr, so the counts must
    // survive its destruction to be read at the end of a test.
    struct Log {
        int shown = 0;
        int refreshed = 0;
        int closed = 0;
    };
    // The log is held by reference and has to outlive the form, while the script is moved into the
    // form.
    ScriptedForm(std::function<void(ClsRgl&)> script, Log& log) : script_(std::move(script)), log_(log) {}
    // Returns as soon as the script ends. A script that calls setIndexBouton() has already given
    // the user's answer by then; one that does not leaves the record object waiting in its event
    // loop.
    void show(ClsRgl& record, QWidget*) override
    {
        ++log_.shown;
        if (script_)
            script_(record);
    }
    void refresh(ClsRgl&) override { ++log_.refreshed; }
    void close() override { ++log_.closed; }

private:
    std::function<void(ClsRgl&)> script_;
    Log& log_;
};

// The form made for the record objects for the time of a test.
struct FormScript {
    // The factory captures `this` to reach the log, so a FormScript must stay where it was built
    // for as long as a record object may ask for a form. Without a script, show() only counts.
    explicit FormScript(std::function<void(ClsRgl&)> script = {})
    {
        ClsRgl::setFormFactory([this, script] { return std::make_unique<ScriptedForm>(script, log); });
    }
    // The factory is shared by the record objects through a static setter; putting an empty one
    // back keeps a later test from calling into a destroyed FormScript.
    ~FormScript() { ClsRgl::setFormFactory({}); }
    ScriptedForm::Log log;
};

class ClsRglTest : public ShellTest {
protected:
    // The order matters: the base fixture comes first, then the company folder is created and made
    // current, and OuvreSociete() opens it. The helpers below read through companyDatabase(),
    // which needs that company open.
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Electricité Morel")));
        ASSERT_EQ(OuvreSociete(), 0);
    }
    // "30" at 60 % net 30 days by cheque, 40 % end of month by transfer.
    void fill(ClsRgl& r, const QString& code = QStringLiteral("30FM"))
    {
        // A fatal assertion in a helper leaves the helper, not the test that called it, so a
        // failed Init() shows up as a failure here and the test goes on.
        ASSERT_TRUE(r.Init(code, 1));
        r.setVNom(QStringLiteral("60 % à 30 jours, solde fin de mois"));
        r.setVPour(1, 60);
        r.setVNj(1, 30);
        r.setVModeP(1, QStringLiteral("C"));
        r.setVPour(2, 40);
        // Type F is what lets the zero delay below stand. On a type D line zero days switch the
        // type to cash, whereas an F line is kept and stored as "2|40|F|0|0|V|false".
        r.setVTypeP(2, QStringLiteral("F"));
        r.setVNj(2, 0);
        r.setVModeP(2, QStringLiteral("V"));
    }
    // Gives one string per row, its values joined by "|" in the order of the SELECT. Booleans come
    // out as "true" or "false" and an empty text leaves nothing between two bars, so
    // "40|N|90|0||false" is a line without means of payment.
    QStringList rows(const QString& sql)
    {
        QStringList list;
        auto rs = companyDatabase()->OpenRecordset(sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList values;
            for (const QVariant& v : rs->Values())
                values << v.toString();
            list << values.join(QLatin1Char('|'));
        }
        return list;
    }
    // "30FM" stored, then loaded into `r` and spread over three lines.
    void storedThenSpreadOverThree(ClsRgl& r)
    {
        ClsRgl first;
        fill(first);
        ASSERT_EQ(first.Maj(), 0);
        ASSERT_TRUE(r.Init(QStringLiteral("30FM")));
        r.setVNom(QStringLiteral("Trois fois"));
        r.setVPour(1, 30);
        r.setVPour(2, 30);
        r.setVPour(3, 40);
        r.setVNj(3, 90);
    }
    // The codes share the terms written by fill(), so tests that need several records can tell
    // them apart by code alone.
    void store(const QStringList& codes)
    {
        for (const QString& code : codes) {
            ClsRgl r;
            fill(r, code);
            ASSERT_EQ(r.Maj(), 0) << code.toStdString();
        }
    }
    QStringList headers() { return rows(QStringLiteral("SELECT Code, Libelle FROM FinancModeReg")); }
    // Sorted by code and line, so that whole lists can be compared whatever the order in which the
    // rows were written.
    QStringList lines() { return rows(QStringLiteral("SELECT Code, Lig, Pour, Typep, Nj, Jour, ModeP, MoisEntier FROM FinancModeRegLig ORDER BY Code, Lig")); }
};

// Walks one line through changes of type, delay and share, each step starting from the state the
// last one left. The setters correct the other fields at once, so the order of the calls is part
// of what is tested.
TEST_F(ClsRglTest, LineSettersKeepTheirInvariants)
{
    ClsRgl r;
    ASSERT_TRUE(r.Init(QStringLiteral("A"), 1));
    r.setVPour(1, 100);
    r.setVNj(1, 30);
    EXPECT_EQ(r.vTypeP(1), QStringLiteral("N"));
    // A net line has no day of the month: setting type N again is enough to clear the 10 just
    // given.
    r.setVJour(1, 10);
    r.setVTypeP(1, QStringLiteral("N"));
    EXPECT_EQ(r.vJour(1), 0);
    // Type D counts in whole months and switches that flag on; with the delay then brought to
    // zero, the line turns into cash.
    r.setVTypeP(1, QStringLiteral("D"));
    EXPECT_TRUE(r.vMoisEntier(1));
    r.setVNj(1, 0);
    EXPECT_EQ(r.vTypeP(1), QStringLiteral("C"));
    // End of month with no delay stays end of month.
    r.setVTypeP(1, QStringLiteral("F"));
    r.setVNj(1, 0);
    EXPECT_EQ(r.vTypeP(1), QStringLiteral("F"));
    r.setVNj(1, 60);
    // Cash drops both the 60 days and the whole-months flag inherited from type D.
    r.setVTypeP(1, QStringLiteral("C"));
    EXPECT_EQ(r.vNj(1), 0);
    EXPECT_FALSE(r.vMoisEntier(1));
    r.setVModeP(1, QStringLiteral("V"));
    // A line without a share is an empty line, so its means and its type are cleared along with
    // it.
    r.setVPour(1, 0);
    EXPECT_EQ(r.vModeP(1), QString());
    EXPECT_EQ(r.vTypeP(1), QString());
}

TEST_F(ClsRglTest, SavingChecksTheLinesAndWritesThemAsGiven)
{
    ClsRgl r;
    fill(r);
    EXPECT_EQ(r.Maj(), 0);
    EXPECT_EQ(lines(), (QStringList{"30FM|1|60|N|30|0|C|false", "30FM|2|40|F|0|0|V|false"}));

    // Each case is one change applied to a fresh copy of the stored terms, with the message it
    // must raise. The shares add up to 60 + 30 = 90 in the first, 45 is no multiple of 30 in the
    // second, and the third empties the name. The last sets type L twice, because the zero days in
    // between turn the line into cash.
    const struct {
        std::function<void(ClsRgl&)> change;
        const char* message;
    } refused[] = {
        {[](ClsRgl& c) { c.setVPour(2, 30); }, "!#La somme des pourcentages doit être égale à 100 !"},
        {[](ClsRgl& c) { c.setVMoisEntier(1, true); c.setVNj(1, 45); },
         "!#Pour un type de calcul en mois entier,@le nombre de jour doit être un multiple de 30,@(Par exemple : 30, 60, 90...)."},
        {[](ClsRgl& c) { c.setVNom(QString()); }, "!#Veuillez renseigner la désignation."},
        {[](ClsRgl& c) { c.setVTypeP(1, QStringLiteral("L")); c.setVNj(1, 0); c.setVTypeP(1, QStringLiteral("L")); },
         "!#Pour un type de paiement non comptant,@le nombre de jour doit être renseigné !"},
    };
    for (const auto& c : refused) {
        ClsRgl other;
        ASSERT_TRUE(other.Init(QStringLiteral("30FM")));
        c.change(other);
        Messages m(1);
        EXPECT_EQ(other.Maj(), 1) << c.message;
        ASSERT_EQ(m.texts.size(), 1) << c.message;
        EXPECT_EQ(m.titles[0], QStringLiteral("Mise à jour"));
        // MesErreur() gives the text without the two leading characters "!#", but with its "@"
        // marks still in place.
        EXPECT_EQ(other.MesErreur(), QString::fromUtf8(c.message).mid(2)) << c.message;
    }
    // Four refusals later the stored lines are still those of the first save.
    EXPECT_EQ(lines(), (QStringList{"30FM|1|60|N|30|0|C|false", "30FM|2|40|F|0|0|V|false"}));

    ClsRgl months;
    ASSERT_TRUE(months.Init(QStringLiteral("30FM")));
    // 60 days are two whole months, so the rule that refused 45 lets this through; the flag has
    // changed, hence a save and not the answer 2.
    months.setVMoisEntier(1, true);
    months.setVNj(1, 60);
    EXPECT_EQ(months.Maj(), 0);
    // Unchanged terms write nothing.
    ClsRgl same;
    ASSERT_TRUE(same.Init(QStringLiteral("30FM")));
    // Set to fail on the first write, and also a counter: the answer 2 with no write seen shows
    // that Maj() stopped before touching the database.
    dao::faults::WriteFault any(1);
    EXPECT_EQ(same.Maj(), 2);
    EXPECT_EQ(any.writesSeen(), 0);
}

TEST_F(ClsRglTest, CreatingAnExistingCodeAsksBeforeReplacingIt)
{
    ClsRgl first;
    fill(first);
    ASSERT_EQ(first.Maj(), 0);
    const QStringList before = lines();
    ClsRgl second;
    // Creation mode on a code already stored also loads its terms: the row expected at the end
    // holds 30 days and means C, which are set nowhere on `second`.
    ASSERT_TRUE(second.Init(QStringLiteral("30FM"), 1));
    second.setVNom(QStringLiteral("Net 30"));
    second.setVPour(1, 100);
    second.setVPour(2, 0);
    {
        // Declared in its own block so that the refusal ends before the agreement below takes
        // over. Refusing gives 1, as an error does, and the same object can then be saved again
        // without being refilled.
        Messages m(2); // "&Non"
        EXPECT_EQ(second.Maj(), 1);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Le règlement 30FM existe déjà.")));
    }
    EXPECT_EQ(lines(), before);
    Messages m(1);
    EXPECT_EQ(second.Maj(), 0);
    EXPECT_EQ(lines(), QStringList{"30FM|1|100|N|30|0|C|false"});
}

TEST_F(ClsRglTest, AFailedLineWriteLeavesBothTablesAsTheyWere)
{
    ClsRgl r;
    storedThenSpreadOverThree(r);
    const QStringList header = headers();
    const QStringList before = lines();
    Messages m(1);
    {
        // The failure comes on the third write, once the save is under way, so what was written
        // before it has to be taken back. The new name and the three-way split make a partial save
        // visible in either table.
        dao::faults::WriteFault third(3);
        EXPECT_EQ(r.Maj(), 1);
    }
    EXPECT_EQ(headers(), header);
    EXPECT_EQ(lines(), before);
}

// Another workstation is saving payment terms: the wait ends on
// "&Interrompre" and nothing of this save is written.
TEST_F(ClsRglTest, AnInterruptedWaitForAnotherWorkstationsSaveWritesNothing)
{
    // The record has pending changes on purpose; an unchanged one would answer 2 without having to
    // wait for its turn to write.
    ClsRgl r;
    storedThenSpreadOverThree(r);
    const QStringList header = headers();
    const QStringList before = lines();
    ASSERT_TRUE(taskContext().own.isOpen());
    // A second task context on the same directory plays the other workstation. It opens the task
    // file for itself while ScopedTaskContext makes it current, then holds the byte that a save
    // needs.
    TaskFileContext other;
    other.directory = taskContext().directory;
    {
        ScopedTaskContext use(other);
        ASSERT_TRUE(OuvreFichierTaches());
    }
    ASSERT_EQ(other.own.tryLock(taskentries::kTransactionByte), files::TaskLockGranted);

    // Stands in for the real clock, so that the test does not have to sit through the wait.
    FakeWait clock;
    Messages m(2); // "&Interrompre"
    EXPECT_EQ(r.Maj(), 1);
    // Button 2 answers both boxes: the network notice first, then the confirmation of the
    // interruption.
    ASSERT_EQ(m.titles.size(), 2);
    EXPECT_EQ(m.titles[0], QStringLiteral("Réseau"));
    EXPECT_EQ(m.titles[1], QStringLiteral("Interrompre"));
    EXPECT_EQ(headers(), header);
    EXPECT_EQ(lines(), before);
    // The record still counts as modified after the interruption, and this is what allows the
    // second Maj() to write instead of answering 2.
    EXPECT_TRUE(r.modified());

    // Once the other workstation is done the same save goes through.
    other.own.unlock(taskentries::kTransactionByte);
    {
        ScopedTaskContext use(other);
        FermeFichierTaches();
    }
    EXPECT_EQ(r.Maj(), 0);
    EXPECT_EQ(lines(), (QStringList{"30FM|1|30|N|30|0|C|false", "30FM|2|30|F|0|0|V|false", "30FM|3|40|N|90|0||false"}));
}

TEST_F(ClsRglTest, DeletingACodeWithAQuoteTouchesNoOtherCode)
{
    // "A" and "B" are the pieces on either side of the quote, so a code cut or badly quoted in the
    // SQL would show up as a missing neighbour. Both tables are read, as deleting a code must take
    // its lines too.
    store({QStringLiteral("A'B"), QStringLiteral("A"), QStringLiteral("B")});
    ClsRgl r;
    EXPECT_TRUE(r.Supprime(QStringLiteral("A'B")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM FinancModeReg ORDER BY Code")), (QStringList{"A", "B"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Code FROM FinancModeRegLig ORDER BY Code")), (QStringList{"A", "B"}));
}

TEST_F(ClsRglTest, AnUnknownTypedCodeOffersItsCreation)
{
    // By the time the form opens, the typed "neuf" has become "NEUF" and the record is in mode 3,
    // the creation started from a typed code.
    FormScript form([](ClsRgl& r) {
        EXPECT_EQ(r.vCode(), QStringLiteral("NEUF"));
        EXPECT_EQ(r.mode(), 3);
        r.setIndexBouton(0);
    });
    ClsRgl r;
    // An empty code is turned down without an offer to create it.
    EXPECT_FALSE(r.InitIdSaisi(QString()));
    {
        Messages m(2);
        EXPECT_FALSE(r.InitIdSaisi(QStringLiteral("neuf")));
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QStringLiteral("Ce mode de règlement n'existe pas.\nSouhaitez-vous le créer ?"));
        EXPECT_EQ(m.titles[0], QStringLiteral("Mode de règlement"));
    }
    Messages m(1);
    // Agreeing returns true once the form has been shown, even though this script saves nothing.
    // The count of one also proves that the refusal above opened no form.
    EXPECT_TRUE(r.InitIdSaisi(QStringLiteral("neuf")));
    EXPECT_EQ(form.log.shown, 1);
}

TEST_F(ClsRglTest, NeighboursFollowTheCodesAndStopAtEitherEnd)
{
    store({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ClsRgl r;
    ASSERT_TRUE(r.Init(QStringLiteral("B")));
    // Starting from the middle record reaches both ends. A move that finds no neighbour answers
    // false and leaves the current record loaded, so vCode() stays "C" and later "A".
    EXPECT_TRUE(r.Suivant());
    EXPECT_EQ(r.vCode(), QStringLiteral("C"));
    EXPECT_FALSE(r.Suivant());
    EXPECT_EQ(r.vCode(), QStringLiteral("C"));
    EXPECT_TRUE(r.Precedent());
    EXPECT_TRUE(r.Precedent());
    EXPECT_EQ(r.vCode(), QStringLiteral("A"));
    // Moving loads the lines as well as the header: 40 is the second share written by fill().
    EXPECT_EQ(r.vPour(2), 40);
    EXPECT_FALSE(r.Precedent());
    EXPECT_EQ(r.vCode(), QStringLiteral("A"));
}

// In creation a validated form gets the next new record; quitting ends.
TEST_F(ClsRglTest, TheFormIsShownAgainForTheNextNewRecord)
{
    QStringList shown;
    // The number of showings decides the answer: the first one saves and sets button 1, which
    // calls for another record, and the second sets 0, which ends the loop.
    FormScript form([&](ClsRgl& r) {
        shown << r.vCode();
        if (shown.size() == 1) {
            r.setVNom(QStringLiteral("Comptant"));
            r.setVPour(1, 100);
            ASSERT_EQ(r.Maj(), 0);
            r.setIndexBouton(1);
        } else {
            r.setIndexBouton(0);
        }
    });
    ClsRgl r;
    // With an empty code the object starts a creation and proposes a code itself; after the save
    // it must propose a different one.
    r.CodeAGerer(QStringLiteral("MODREG"), QString());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].isEmpty());
    EXPECT_NE(shown[1], shown[0]);
    // Two showings but one closing: the form stays open between two new records.
    EXPECT_EQ(form.log.closed, 1);
}

// The list window as the record object sees it, over the stored headers.
class FakeList : public PaymentTermsList {
public:
    // What the test sets as the user's choice: the current row, the marked rows and the answer to
    // the deletion question. `calls` then keeps, in order, what the record object asked of the
    // list.
    QString current;
    QStringList selected;
    bool agree = true;
    QStringList calls;
    QString currentCode() const override { return current; }
    QStringList selectedCodes() const override { return selected; }
    bool confirmDeletion(const QString&) override { return agree; }
    // Deletes the header alone, as the row behind the list; clearing the lines of the code is left
    // to the record object, which the deletion test checks.
    void removeCode(const QString& code) override
    {
        calls << QStringLiteral("remove ") + code;
        companyDatabase()->Execute(QStringLiteral("DELETE * FROM FinancModeReg WHERE Code = '") + code + QLatin1Char('\''));
    }
    void regenerate(const QString& field, const QString& value) override { calls << field + QLatin1Char('=') + value; }
    void reload() override { calls << QStringLiteral("reload"); }
    void print(const QString& view) override { calls << QStringLiteral("print ") + view; }
};

TEST_F(ClsRglTest, TheListButtonsActOnTheChosenRecords)
{
    store({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    FakeList list;
    ClsRgl r;
    list.current = QStringLiteral("B");
    // The last argument is the button: here 4 prints, 5 copies, 2 modifies and 3 deletes. The view
    // printed is the list's name with "LIST" in front.
    r.FromZUVListe(&list, QStringLiteral("MODREG"), 4);
    EXPECT_EQ(list.calls, QStringList{"print LISTMODREG"});

    // A copy saved under a new code regenerates the list on it; a change of
    // an existing record reloads it.
    {
        // One script serves both buttons and tells them apart by the mode: 2 for a copy, which
        // needs a new code before it can be saved, and another value for a change.
        FormScript form([](ClsRgl& c) {
            if (c.mode() == 2) {
                c.setVCode(QStringLiteral("D"));
                EXPECT_EQ(c.Maj(), 0);
            } else {
                c.setVNom(QStringLiteral("Modifié"));
                EXPECT_EQ(c.Maj(), 0);
            }
            c.setIndexBouton(0);
        });
        r.FromZUVListe(&list, QStringLiteral("MODREG"), 5);
        r.FromZUVListe(&list, QStringLiteral("MODREG"), 2);
        EXPECT_EQ(list.calls.mid(1), (QStringList{"Code=D", "reload"}));
        EXPECT_EQ(form.log.closed, 2);
    }

    // With rows marked, deletion applies to these and not to the current row: "A" and "D" go while
    // "C", the current one, stays. A refusal must leave the four headers in place.
    list.selected = {QStringLiteral("A"), QStringLiteral("D")};
    list.current = QStringLiteral("C");
    list.agree = false;
    r.FromZUVListe(&list, QStringLiteral("MODREG"), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM FinancModeReg ORDER BY Code")), (QStringList{"A", "B", "C", "D"}));
    list.agree = true;
    Messages m(1);
    r.FromZUVListe(&list, QStringLiteral("MODREG"), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT Code FROM FinancModeReg ORDER BY Code")), (QStringList{"B", "C"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Code FROM FinancModeRegLig ORDER BY Code")), (QStringList{"B", "C"}));
    // The question was put through confirmDeletion(), so no message box appears. Afterwards the
    // object holds "C", the list's current code.
    EXPECT_TRUE(m.texts.isEmpty());
    EXPECT_EQ(r.vCode(), QStringLiteral("C"));
}

// A code typed in a customer's field is accepted only when it exists.
TEST_F(ClsRglTest, ReadingSaysWhetherTheCodeExists)
{
    ClsRgl stored;
    fill(stored);
    ASSERT_EQ(stored.Maj(), 0);
    ClsRgl r;
    // The lower-case "30fm" finds "30FM". For an unknown code the object keeps what was asked but
    // empties the name, so nothing of the earlier record remains on it.
    EXPECT_TRUE(r.Lit(QStringLiteral("30fm")));
    EXPECT_TRUE(r.vNom().startsWith(QStringLiteral("60 % à 30 jours")));
    EXPECT_FALSE(r.Lit(QStringLiteral("AUTR")));
    EXPECT_EQ(r.vCode(), QStringLiteral("AUTR"));
    EXPECT_EQ(r.vNom(), QString());
    EXPECT_FALSE(r.Existe(QStringLiteral("AUTR")));
    EXPECT_TRUE(r.Existe(QStringLiteral("30FM")));
}

TEST_F(ClsRglTest, AnOpenFormFollowsTheListAndTheListsQuitReleasesTheObject)
{
    store({QStringLiteral("A"), QStringLiteral("B")});
    FakeList list;
    ClsRgl r;
    list.current = QStringLiteral("A");
    // Without a form a moved selection loads nothing.
    r.FromZUVListe(&list, QStringLiteral("MODREG"), -1);
    EXPECT_EQ(r.vCode(), QString());

    // While the form waits, the user moves in the list, then quits it.
    QStringList codesShown;
    // The script gives no button answer, so the record object keeps waiting after show() returns.
    // The queued call runs inside that wait: -1 reports a moved selection and 0 the closing of the
    // list.
    FormScript form([&](ClsRgl& c) {
        codesShown << c.vCode();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                list.current = QStringLiteral("B");
                c.FromZUVListe(&list, QStringLiteral("MODREG"), -1);
                codesShown << c.vCode();
                c.FromZUVListe(&list, QStringLiteral("MODREG"), 0);
            },
            Qt::QueuedConnection);
    });
    r.FromZUVListe(&list, QStringLiteral("MODREG"), 2);
    // The script ran once, for "A"; "B" came through refresh(), so an open form follows the list
    // without being shown again.
    EXPECT_EQ(codesShown, (QStringList{"A", "B"}));
    EXPECT_EQ(form.log.refreshed, 1);
    EXPECT_EQ(form.log.closed, 1);
    EXPECT_FALSE(r.formShown());
    // Quitting the list releases the object even from within its own wait. Until Init() opens it
    // again, Maj() answers 1.
    EXPECT_FALSE(r.usable());
    EXPECT_EQ(r.Maj(), 1);
    // Released, it opens again on its next use.
    EXPECT_TRUE(r.Init(QStringLiteral("A")));
    EXPECT_TRUE(r.usable());
}

TEST_F(ClsRglTest, TheSearchListLoadsTheChosenRecord)
{
    ClsRgl stored;
    fill(stored);
    ASSERT_EQ(stored.Maj(), 0);
    FakeList list;
    list.current = QStringLiteral("30FM");
    ClsRgl r;
    QObject caller;
    r.setClientZuv(&caller);
    EXPECT_EQ(r.clientZuv(), &caller);
    EXPECT_EQ(r.GetZuvListeSql(QStringLiteral("MODREG")), QString());
    EXPECT_FALSE(r.FROMZUVIMPR(1, {}).isValid());
    // Buttons 1 and 2 both load the chosen record with its lines. A new object is used for each,
    // so that the second cannot pass on what the first had loaded.
    for (int button : {1, 2}) {
        ClsRgl chosen;
        chosen.FromRgltRech(&list, QStringLiteral("MODREG"), button);
        EXPECT_EQ(chosen.vCode(), QStringLiteral("30FM")) << button;
        EXPECT_EQ(chosen.vPour(2), 40) << button;
    }
    r.FromRgltRech(&list, QStringLiteral("MODREG"), 1);
    ASSERT_TRUE(r.usable());
    // Button 0 quits the search and releases the object, and the search as a whole asks nothing of
    // the list beyond its current code.
    r.FromRgltRech(&list, QStringLiteral("MODREG"), 0);
    EXPECT_FALSE(r.usable());
    EXPECT_TRUE(list.calls.isEmpty());

    // No entry form in this version: showing one says so.
    Messages m(1);
    r.CodeAGerer(QStringLiteral("MODREG"), QStringLiteral("30FM"));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], QStringLiteral("Cette fonction n'est pas disponible dans cette version du logiciel."));
}

TEST_F(ClsRglTest, WithoutItsRightTheObjectStaysUnusable)
{
    // Denies right 18 and grants the others. Init() then fails even for a creation, and saving and
    // deleting are refused on the object left unusable.
    companyServices().verifieDroitAcces = [](int right, const QString&) { return right != 18; };
    ClsRgl r;
    EXPECT_FALSE(r.Init(QStringLiteral("30FM"), 1));
    EXPECT_FALSE(r.usable());
    EXPECT_FALSE(r.MesErreur().isEmpty());
    EXPECT_EQ(r.Maj(), 1);
    EXPECT_FALSE(r.Supprime(QStringLiteral("30FM")));
}

} // namespace
