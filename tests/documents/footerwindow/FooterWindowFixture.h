/*
 * Lets a test drive the real footer window over a real header window while the document body
 * behind it only records calls. A test stores a document with addDocument and addFooterLine, opens
 * it with openFooter, then types or presses keys and reads the fields and the body's vectors.
 * RecordingBody reads the stored rows again at each InfosPied, so a change made in the database
 * counts at the next request. The document has to be stored before openFooter, which opens the
 * header on its code.
 */
#pragma once

#include "documents/header/HeaderWindowFixture.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/LineRow.h"
#include "documents/engine/StoredDocument.h"
#include "documents/engine/TotaliseDocument.h"
#include "documents/footer/FooterBody.h"
#include "documents/footerwindow/FooterHooks.h"
#include "documents/footerwindow/frmDFPied.h"

#include <QGroupBox>
#include <QLabel>

#include <optional>

// A stand-in of the body: it hands the footer the engine's totals of the
// stored lines with the stored footer lines, and records what it is asked.
class RecordingBody : public FooterBody {
public:
    // One MajCoeffActua call. The recorder fills it by position, so the fields must stay in the
    // order of that method's arguments.
    struct Actua {
        double coefficient;
        double pvForce;
        double pvForceEuro;
        bool gardeTTC;
    };

    // The database is kept by reference and must outlive the body. The table is the bare document
    // name, from which the names of the line tables are chosen.
    RecordingBody(dao::Database& db, QString table, QString code) : db_(db), table_(std::move(table)), code_(std::move(code)) {}

    TotauxDocument InfosPied() override
    {
        // Any table other than Facture takes the estimate tables below.
        const bool facture = table_ == QLatin1String("Facture");
        auto header = openDocumentHeader(db_, table_, code_);
        CalculationContext contexte;
        contexte.settings = documentSettings();
        // When no header is found the rates keep their defaults, and the document counts as one
        // that is not in euros.
        if (header)
            contexte.Taux = readHeaderRates(*header);
        const bool euro = header && readColumn(*header, QStringLiteral("CalculEuro"), false).toBool();
        TotauxDocument t;
        TotaliseDocument(readDocumentLines(db_, facture ? QStringLiteral("FactureLigne") : QStringLiteral("DevisLigne"), code_, LinesRead::Totals),
                         contexte, t);
        const auto postes = readFooterLines(db_, facture ? QStringLiteral("FacturePoste") : QStringLiteral("DevisPoste"), code_, euro);
        // The count is that of the stored lines, but at most five are copied: seven lines give
        // NbPostes 7 and fill Postes[0] to Postes[4].
        t.NbPostes = int(postes.size());
        for (size_t i = 0; i < postes.size() && i < 5; ++i)
            t.Postes[i] = postes[i];
        return t;
    }
    // The answer is true whatever the figures. No line is changed, so a test checks the arguments
    // recorded.
    bool MajCoeffActua(double c, double pv, double pvEuro, bool garde) override
    {
        actuas.push_back({c, pv, pvEuro, garde});
        return true;
    }
    void RetourPied(bool modifie) override { returns.push_back(modifie); }
    // A test sets validates to false to play a body that refuses; the request is recorded either
    // way.
    bool ValideCorps(bool quitter, bool garde) override
    {
        validations.push_back({quitter, garde});
        return validates;
    }
    bool MajRegulEuro(double ecart) override
    {
        balancings.push_back(ecart);
        return true;
    }
    // Hiding and closing are only counted, as there is no body window to act on.
    void CacheCorps() override { ++hidden; }
    void FermeCorps() override { ++closed; }

    std::vector<Actua> actuas;
    std::vector<bool> returns;
    std::vector<std::pair<bool, bool>> validations;
    std::vector<double> balancings;
    bool validates = true;
    int hidden = 0;
    int closed = 0;

private:
    dao::Database& db_;
    QString table_;
    QString code_;
};

// The footer of an invoice or an estimate of the header's small company,
// behind a real header window and a recording body.
class FooterWindowTest : public HeaderWindowTest {
protected:
    // These are the tables RecordingBody reads its lines and footer lines from.
    FooterWindowTest() : HeaderWindowTest({"DevisLigne", "DevisPoste", "FactureLigne", "FacturePoste"}) {}

    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        customer(QStringLiteral("CL0001"), {{"CalculEuro", false}});
        // Read after the base SetUp; until then rate holds 1.
        rate = documentSettings().TauxEuro;
    }
    void TearDown() override
    {
        // The footer goes first, because it was given the header window, which the base TearDown
        // deletes. A test that opened no footer leaves the pointer null, and deleting null does
        // nothing.
        delete pied.data();
        // The hooks are shared by the whole program, so a fresh value keeps those of one test out
        // of the next.
        footer::hooks() = footer::FooterHooks();
        HeaderWindowTest::TearDown();
    }

    // Builds a line whose Pv and PvNet are equal. The euro prices are the franc price divided by
    // the rate and rounded to two decimals: at 6.55957 francs to the euro, 1000 gives 152.45.
    static LigneDocument priced(double qte, double deb, double pr, double pv, int tva, QChar type = u'F')
    {
        LigneDocument l;
        l.Type = type;
        l.Qte = qte;
        l.Prix.Deb = deb;
        l.Prix.Pr = pr;
        l.Prix.Pv = l.Prix.PvNet = pv;
        l.Prix.PvEuro = l.Prix.PvNetEuro = Arrondit(pv / documentSettings().TauxEuro, 2);
        l.Tva = quint8(tva);
        return l;
    }
    static LigneDocument text(const QString& libelle)
    {
        LigneDocument l;
        l.Type = u' ';
        l.Libelle = libelle;
        return l;
    }

    // A document in francs with its lines numbered from 1.
    void addDocument(const QString& table, const QString& code, const std::vector<LigneDocument>& lignes,
                     const QVariantMap& values = {})
    {
        // Values given by the test win over these defaults, since insert replaces the value of a
        // key already there.
        QVariantMap row{{"CodeClient", "CL0001"}, {"CalculEuro", false}, {"DossierEuro", false}};
        for (auto it = values.begin(); it != values.end(); ++it)
            row.insert(it.key(), it.value());
        document(table, code, row);
        auto rs = base->OpenRecordset(table + QStringLiteral("Ligne"), dao::dbOpenTable);
        int n = 1;
        // Each line is copied, as its number is written into it and the caller's vector is const.
        // NumBuf and NumLig get the same n, which is raised only after both have used it.
        for (LigneDocument l : lignes) {
            l.NumBuf = n;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(n++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }
    // A percentage and an amount exclude each other: the value goes to the column ChoixPC points
    // to, and the other is stored as 0.
    void addFooterLine(const QString& table, const QString& code, int n, bool pourCent, double valeur)
    {
        add(table + QStringLiteral("Poste"), {{"Code", code},
                                              {"NumLig", n},
                                              {"ChoixPC", pourCent},
                                              {"PourCent", pourCent ? valeur : 0.0},
                                              {"Montant", pourCent ? 0.0 : valeur},
                                              {"Libelle", pourCent ? "Remise" : "Déplacement"}});
    }

    // The header on the document, then its footer over the recording body.
    frmDFPied* openFooter(const QString& kind, const QString& code, const QString& mesDisabled = QString())
    {
        const bool devis = kind == QLatin1String("DEVCLI");
        // Null tells the test that the header did not open; no body or footer is made then.
        if (!open(kind, 1, code))
            return nullptr;
        body = std::make_unique<RecordingBody>(*base, devis ? QStringLiteral("Devis") : QStringLiteral("Facture"), code);
        pied = new frmDFPied;
        pied->InitForm(form, body.get(), kind);
        pied->ActiveForm(kind, code, form->windowTitle(), mesDisabled, false, 0, false);
        // A footer that stayed hidden can't become active, so waiting for it would only run out
        // the time and fail the test.
        if (pied->isVisible()) {
            pied->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(pied));
        }
        return pied;
    }

    ctl::StdSais* sais(FooterField f) const { return pied->field(f); }
    double shown(FooterField f) const { return sais(f)->valeur(); }
    // Types a value into a field and leaves it with Tab.
    void typeInto(FooterField f, const QString& value)
    {
        ctl::StdSais* s = sais(f);
        s->setFocus();
        // With everything selected, the first key typed replaces the old value instead of adding
        // to it.
        s->selectAll();
        QTest::keyClicks(s, value);
        QTest::keyClick(s, Qt::Key_Tab);
    }
    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The focused widget gets the key only when it belongs to the footer. If the header still
        // has the focus, or nothing has, the footer window itself receives it.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != pied.data())
            target = pied.data();
        QTest::keyClick(target, k, mods);
    }

    double rate = 1;
    std::unique_ptr<RecordingBody> body;
    QPointer<frmDFPied> pied;
};
