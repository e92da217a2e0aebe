/*
 * Builds estimate D0001 in the test database and opens its body through the header window, as a
 * user would. SetUp writes the customer, the document and ten stored lines, which the body unfolds
 * into twelve because two texts hold a line break. A test then calls openBody, which fills corps,
 * and only after that may it use press and the cursor helpers, since these go through corps.
 * Hooks, beep count and settings path are shared by the whole process, so they are set or reset
 * around each test.
 */
#pragma once

#include "documents/header/HeaderWindowFixture.h"

#include "core/settings/Parametres.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/engine/LineRow.h"
#include "platform/win/Beep.h"

#include <QScrollBar>

// The header window with the real body behind F2, on an estimate of two
// sections: a priced supply, a work whose text takes two display lines with
// a component and a sub-work with its own, a subtotal, then a free text of
// two lines and a priced equipment line.
class BodyWindowTest : public HeaderWindowTest {
protected:
    // The names passed on are the tables the database needs; a derived fixture appends its own
    // through more.
    explicit BodyWindowTest(const QStringList& more = {})
        : HeaderWindowTest(QStringList{"DevisLigne", "DevisPoste", "FactureLigne", "FacturePoste", "ElementArt",
                                       "ElementOuv", "ElementCompo", "Fournisseur", "ElementPrixAchat"}
                           + more)
    {
    }

    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        frmDFCorps::installWindow();
        win::resetBeepCount();
        // The estimates stay in francs, so that the franc columns show.
        answer = [](const QString& text) { return text.contains(QStringLiteral("en Franc")) ? 2 : 1; };
        customer(QStringLiteral("CL0001"), {{"CalculEuro", false}});
        document(QStringLiteral("Devis"), QStringLiteral("D0001"), {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}});
        lines(QStringLiteral("D0001"), fixtureLines());
    }
    void TearDown() override
    {
        // A hook may hold a lambda over locals of the finished test, so the defaults are put back
        // before another test opens a body.
        body::windowHooks() = body::BodyWindowHooks();
        HeaderWindowTest::TearDown();
        setSharedSettingsPath(QString());
    }

    static LigneDocument line(QChar type, const QString& libelle, int nivOuv = 0, const char* tranche = "01")
    {
        LigneDocument l;
        l.Type = type;
        l.Libelle = libelle;
        l.NivOuv = quint8(nivOuv);
        l.IdTranche = QString::fromLatin1(tranche);
        return l;
    }
    static LigneDocument priced(QChar type, const QString& libelle, double qte, double pv, const char* tranche = "01")
    {
        LigneDocument l = line(type, libelle, 0, tranche);
        l.Qte = qte;
        // The cost is half the price, which fixes the section sums: 3 * 6.25 = 18.75 for the
        // supply and 1234 * 0.625 = 771.25 for the equipment.
        l.Prix.Deb = l.Prix.Pr = pv / 2;
        l.Prix.Pv = l.Prix.PvNet = pv;
        return l;
    }

    static std::vector<LigneDocument> fixtureLines()
    {
        // The sections hold the sums of their lines, as a save leaves them.
        LigneDocument t1 = line(u'T', QStringLiteral("Gros oeuvre"));
        t1.CodeElem = QStringLiteral("1");
        t1.Prix.Deb = t1.Prix.Pr = 18.75;
        t1.Prix.Pv = t1.Prix.PvNet = 37.5;
        LigneDocument ss = line(u'S', QStringLiteral("Sous-total gros oeuvre"));
        // The subtotal lies in section 01 but has its own identifier, 02, which is why the second
        // section takes 03.
        ss.IdSsTotal = QStringLiteral("02");
        LigneDocument t3 = line(u'T', QStringLiteral("Second oeuvre"), 0, "03");
        t3.CodeElem = QStringLiteral("2");
        t3.Prix.Deb = t3.Prix.Pr = 771.25;
        t3.Prix.Pv = t3.Prix.PvNet = 1542.5;
        // The line break makes this one stored row two lines in the store, so every later line is
        // numbered at least one higher there than in the table.
        LigneDocument work = line(u'O', QStringLiteral("Mur en parpaings de vingt centimètres\r\nenduit deux faces"), 1);
        work.Qte = 2;
        // Order and level give the nesting: the work and its component are at level 1, the
        // sub-work and its own component at level 2. Tests rely on these positions, so inserting a
        // line here shifts the numbers they expect.
        return {t1,
                priced(u'F', QStringLiteral("Ciment"), 3, 12.5),
                work,
                line(u'F', QStringLiteral("Parpaing"), 1),
                line(u'o', QStringLiteral("Enduit"), 2),
                line(u'M', QStringLiteral("Pose de l'enduit"), 2),
                ss,
                t3,
                line(u' ', QStringLiteral("Texte libre\r\nsur deux lignes"), 0, "03"),
                priced(u'A', QStringLiteral("Échafaudage"), 1234, 1.25, "03")};
    }

    void lines(const QString& code, std::vector<LigneDocument> stored)
    {
        auto rs = base->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int n = 1;
        for (LigneDocument& l : stored) {
            // NumBuf and NumLig get the same number, counted from 1 in list order; n moves on only
            // at the second use. The list is taken by value, so the caller's lines keep their own
            // NumBuf.
            l.NumBuf = n;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(n++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }

    // The header on the estimate, then F2: its body.
    frmDFCorps* openBody(const QString& code = QStringLiteral("D0001"))
    {
        // Null on failure lets a test stop with ASSERT_TRUE(openBody()) before it touches corps.
        if (!open(QStringLiteral("DEVCLI"), 1, code))
            return nullptr;
        key(Qt::Key_F2);
        corps = frmDFCorps::of(form);
        if (!corps)
            ADD_FAILURE() << "no body; messages: " << texts.join(QLatin1Char('|')).toStdString();
        if (corps) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(corps));
        }
        return corps;
    }

    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the focused widget if that belongs to the body, otherwise to the edit
        // control or, when this is hidden, to the grid. Without the fallback, keys would be lost
        // or reach another window in read-only mode or during a selection.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != corps.data())
            target = corps->Cellule->isVisible() ? static_cast<QWidget*>(corps->Cellule) : corps->grid();
        QTest::keyClick(target, k, mods);
    }

    // Without arguments this is the cursor's line in the store; the overload with arguments builds
    // a line.
    int line() const { return corps->screen().currentLine(); }
    int column() const { return corps->screen().currentColumn(); }
    QString typeOf(int n) const { return QString(corps->document().store().line(n).Type); }

    // Becomes null by itself when the header is deleted and takes the body with it.
    QPointer<frmDFCorps> corps;
};
