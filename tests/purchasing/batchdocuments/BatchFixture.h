/*
 * Prepares documents, customers and two workstation contexts for tests of group deletion. SetUp
 * answers messages through the modal seam, registers A and B in one task directory and leaves A
 * current; a test plays B by opening a ScopedTaskContext for a moment. estimate() and invoice()
 * seed documents, one() and marked() build the criteria, and run() deletes and fills `bilan`.
 * result() words that summary, so it has meaning only after run().
 */
#pragma once

#include "library/LibraryFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "purchasing/batchdocuments/BatchDeletion.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"

#include <functional>

// Estimates, invoices and orders of a small company seen from two
// workstations on one task file (the batch runs on A, B plays the other
// one); every message recorded and answered.
class BatchTest : public LibraryTest {
protected:
    explicit BatchTest(const QStringList& more = {})
        : LibraryTest(QStringList{"Devis", "DevisLigne", "DevisPoste", "Facture", "FactureLigne", "FacturePoste",
                                  "Client", "FinancEcheancier", "CmdFou", "CmdFouLigne", "CmdFouSuiv", "Fournisseur"}
                      + more)
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            static const char* const icons[] = {"!", "i", "?"};
            QString text = r.icon >= 0 && r.icon <= 2 ? QString::fromLatin1(icons[r.icon]) : QString();
            text += QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
            texts << text;
            titles << r.title;
            // `answer` sees the text with its icon sign and beeps, so a test can match on
            // "i#Impossible". When it is not set, button 1 is pressed.
            return answer ? answer(text) : 1;
        });
        security::LibereDroits();
        for (auto [c, name] : {std::pair{&a, "Atelier"}, std::pair{&b, "Bureau"}}) {
            // The shared directory is what lets a document reserved by one station be seen as
            // taken by the other.
            c->directory = dir.path() + QLatin1Char('/');
            // The calls below take no context and work on the current one, so each station must be
            // made current in turn.
            ScopedTaskContext use(*c);
            ASSERT_TRUE(InscritUtilisateur(26));
            taskfile::writeUserLog(c->own.letter, QString::fromUtf8(name));
            DefinitDossierTaches(QStringLiteral("SOC01"));
            ASSERT_TRUE(security::AjouteTravail(-1));
        }
        onA = std::make_unique<ScopedTaskContext>(a);
        // Tests reckon from these 1000: deleting four invoices of 100 leaves 600.
        add("Client", {{"Code", "DUPONT"}, {"Nom", "Dupont"}, {"CA", 1000.0}, {"Solde", 1000.0}});
        add("Client", {{"Code", "MOREL"}, {"Nom", "Morel"}});
        add("Fournisseur", {{"Code", "POINTP"}, {"Nom", "Point P"}});
    }
    void TearDown() override
    {
        modal::Seam<messages::MessageRequest>::popResponder();
        // A is released first, then each context is made current once more to close its own task
        // file.
        onA.reset();
        for (TaskFileContext* c : {&b, &a}) {
            ScopedTaskContext use(*c);
            FermeFichierTaches();
        }
        security::LibereDroits();
        LibraryTest::TearDown();
    }

    void estimate(const QString& code, const QDate& date = QDate(2026, 3, 1), const QString& client = "DUPONT")
    {
        add("Devis", {{"Code", code}, {"Date", date}, {"CodeClient", client}});
        add("DevisLigne", {{"Code", code}, {"NumLig", 1}, {"Type", "F"}});
        add("DevisPoste", {{"Code", code}, {"NumLig", 1}});
    }
    // Entries in `more` replace the defaults of the same name. The customer's amounts are not
    // adjusted: a test that needs them to include the invoice sets them itself.
    void invoice(const QString& code, double ttc, const QVariantMap& more = {})
    {
        QVariantMap row{{"Code", code}, {"Date", QDate(2026, 3, 1)}, {"CodeClient", "DUPONT"}, {"TotalTTC", ttc}};
        row.insert(more);
        add("Facture", row);
        add("FactureLigne", {{"Code", code}, {"NumLig", 1}, {"Type", "F"}});
        add("FacturePoste", {{"Code", code}, {"NumLig", 1}});
        // One due date for the full amount, nothing paid yet; a credit note is filed under AC
        // instead of FC.
        add("FinancEcheancier", {{"TypeDoc", row.value("Avoir").toBool() ? "AC" : "FC"}, {"NumeroDoc", code},
                                 {"NLigne", 1}, {"MontantEcheance", ttc}, {"Ech_MontantRegle", 0.0}});
    }
    // True means the batch went through, even when every document was refused; the counts are in
    // `bilan`.
    bool run(const QString& type, purchasing::BatchCriteria criteres)
    {
        return purchasing::SupprimeDocumentsGroupes(*base, purchasing::genrePiece(type), criteres, bilan);
    }
    static purchasing::BatchCriteria one(const QString& code)
    {
        purchasing::BatchCriteria c;
        c.pieces.kind = documents::BatchChoice::One;
        c.pieces.code = code;
        return c;
    }
    static purchasing::BatchCriteria marked(const QStringList& codes)
    {
        purchasing::BatchCriteria c;
        c.pieces.kind = documents::BatchChoice::Selection;
        c.pieces.selection = codes;
        return c;
    }
    int count(const QString& sql) { return value(sql).toInt(); }
    QString result(const QString& type) { return purchasing::MessageBilan(purchasing::genrePiece(type), bilan); }

    purchasing::DeletionSummary bilan;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
    TaskFileContext a;
    TaskFileContext b;
    // Declared after both contexts, so it is destroyed before them if TearDown did not reset it.
    std::unique_ptr<ScopedTaskContext> onA;
};
