/*
 * Tests the header of estimates and invoices from opening to saving: loading, reservation between
 * two workstations, field checks, validation and the choice of code. A test opens a header with
 * CodeAGerer, 0 for a new document or 1 for an existing one, edits it, and ends with valide to
 * save or Valider to save and obtain the data for the body. A field edit that needs checking goes
 * through enterField, setValue and leaveField in that order, since leaving is what triggers the
 * check and may restore the old value. Recorders answer the dialogs by button number and keep
 * their texts.
 */
#include "HeaderFixture.h"

#include "support/MessageRecorder.h"

namespace {

// Fills what validation requires of a new document.
void fillCustomer(DocumentHeader& h)
{
    // Set directly, without leaving the field, so no customer is looked up; the tests that use
    // this without adding a customer row still validate.
    h.setValue(HeaderField::CodeClient, QStringLiteral("DUPONT"));
    h.setValue(HeaderField::Nom, QStringLiteral("DUPONT SA"));
}

} // namespace

// Also fixes which reason wins when several apply: F1 is locked and has a next invoice, F2 has a
// next invoice and is transferred, and each must report the first of its two.
TEST_F(HeaderTest, EachReadOnlyConditionGivesItsReasonAndNoReservation)
{
    customer(QStringLiteral("DUPONT"));
    document(QStringLiteral("Devis"), QStringLiteral("D1"), {{"Locked", true}});
    document(QStringLiteral("Facture"), QStringLiteral("F1"), {{"Locked", true}, {"facsuiv", "F2"}});
    document(QStringLiteral("Facture"), QStringLiteral("F2"), {{"facsuiv", "F3"}, {"TransCompta", true}});
    document(QStringLiteral("Facture"), QStringLiteral("F3"), {{"TransCompta", true}});
    // A due date already paid: the engine's guard refuses the change.
    document(QStringLiteral("Facture"), QStringLiteral("F4"), {{"NetAPayer", 100.0}, {"TotalTTC", 100.0}});
    // The whole 100 is paid, which makes the due date guard refuse and pass its own text on as the
    // reason.
    add(QStringLiteral("FinancEcheancier"), {{"TypeDoc", "FC"}, {"NumeroDoc", "F4"}, {"NLigne", 1},
                                             {"MontantEcheance", 100.0}, {"DateEcheance", day(2025, 2, 1)},
                                             {"Ech_MontantRegle", 100.0}});
    document(QStringLiteral("Facture"), QStringLiteral("F5"));

    struct Case {
        const char* type;
        const char* table;
        const char* code;
        const char* reason;
        // True only for the Locked column; the other reasons make the document read-only without
        // locking it, and validation treats the two differently.
        bool locked;
    };
    const Case cases[] = {
        {"DEVCLI", "Devis", "D1", "Ce devis ne peut pas être modifié.", true},
        {"FACCLI", "Facture", "F1", "Cette facture ne peut pas être modifiée.", true},
        {"FACCLI", "Facture", "F2", "Cette facture ne peut pas être modifiée (situation intermédiaire).", false},
        {"FACCLI", "Facture", "F3", "Cette facture ne peut pas être modifiée (transférée en comptabilité).", false},
        {"FACCLI", "Facture", "F4", "Cette facture ne peut pas être modifiée (règlement perçu)", false},
        {"FACCLI", "Facture", "F5", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Task numbers under which the header reserves: 49 for an estimate, 56 for an invoice.
        const int task = QString::fromLatin1(c.type) == QLatin1String("DEVCLI") ? 49 : 56;
        {
            // Lives in its own block, so its reservation ends before the next case begins.
            DocumentHeader h(QString::fromLatin1(c.type));
            ASSERT_TRUE(h.CodeAGerer(1, QString::fromLatin1(c.code)));
            EXPECT_EQ(h.mesDisabled(), QString::fromUtf8(c.reason));
            EXPECT_EQ(h.locked(), c.locked);
            // An empty reason is the only sign of a modifiable document; fields, focus and
            // reservation are all checked against it.
            const bool modifiable = QByteArray(c.reason).isEmpty();
            EXPECT_EQ(h.fieldsEnabled(), modifiable);
            EXPECT_EQ(h.takeFocus(), modifiable ? HeaderField::None : HeaderField::Hidden);
            EXPECT_EQ(h.caption(), QString::fromLatin1(c.table) + QStringLiteral(" Euro [") + c.code
                                       + QStringLiteral(" - DUPONT SA]"));
            // Only a modifiable document is reserved.
            EXPECT_EQ(reserveOnB(task, QString::fromLatin1(c.code)).isEmpty(), !modifiable);
            // B was granted the read-only documents and would otherwise keep them.
            releaseOnB(task, QString::fromLatin1(c.code));
        }
    }
}

TEST_F(HeaderTest, ReservedCodeOffersToViewOrCancel)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0001"));
    document(QStringLiteral("Devis"), QStringLiteral("D1"), {{"Nom", "PREMIER"}});
    // Workstation B takes D0001 before the header under test exists, so each attempt to open that
    // code below meets the conflict.
    ASSERT_EQ(reserveOnB(49, QStringLiteral("D0001")), QString());

    DocumentHeader h(QStringLiteral("DEVCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString free = h.entry().code;
    // With D0001 and D1 present, the proposed code is D2, in the short form of D1.
    EXPECT_EQ(free, QStringLiteral("D2"));
    {
        // Answers with the second button, &Annuler: the typed code is given up and the proposed
        // one comes back.
        MessageRecorder annuler(2);
        h.enterField(HeaderField::Code);
        h.setValue(HeaderField::Code, QStringLiteral("D0001"));
        EXPECT_FALSE(h.leaveField(HeaderField::Code));
        ASSERT_EQ(annuler.texts.size(), 1);
        EXPECT_EQ(annuler.texts[0], QStringLiteral("Le devis [D0001] est en cours de modification\nsur le poste 'Bureau'."));
        EXPECT_EQ(annuler.titles[0], QStringLiteral("Réseau"));
        ASSERT_EQ(annuler.shown[0].buttons.size(), 2);
        EXPECT_EQ(annuler.shown[0].buttons[0].caption, QStringLiteral("&Visualiser"));
        EXPECT_EQ(annuler.shown[0].buttons[1].caption, QStringLiteral("&Annuler"));
        EXPECT_EQ(h.entry().code, free);
        // Nothing of D0001 was loaded: the header is still a new, empty document.
        EXPECT_FALSE(h.exists());
        EXPECT_EQ(h.entry().nom, QString());
        EXPECT_EQ(h.takeFocus(), HeaderField::Code);

        // A document loaded before stays loaded, and this workstation's.
        ASSERT_TRUE(h.loadCodeOrReport(QStringLiteral("D1")));
        h.enterField(HeaderField::Code);
        h.setValue(HeaderField::Code, QStringLiteral("D0001"));
        EXPECT_FALSE(h.leaveField(HeaderField::Code));
        EXPECT_EQ(h.entry().code, QStringLiteral("D1"));
        EXPECT_EQ(h.entry().nom, QStringLiteral("PREMIER"));
        // D1 is still editable and B is still refused it, so the failed attempt on D0001 did not
        // cost this workstation its reservation.
        EXPECT_TRUE(h.fieldsEnabled());
        EXPECT_FALSE(reserveOnB(49, QStringLiteral("D1")).isEmpty());
    }
    // Answers with the first button, &Visualiser: the document is loaded, but read-only with a
    // network reason.
    MessageRecorder visualiser(1);
    h.enterField(HeaderField::Code);
    h.setValue(HeaderField::Code, QStringLiteral("D0001"));
    EXPECT_TRUE(h.leaveField(HeaderField::Code));
    EXPECT_EQ(h.mesDisabled(), QStringLiteral("Ce devis ne peut pas être modifié (réseau)."));
    EXPECT_FALSE(h.fieldsEnabled());
    // The body opens at once, read-only, and nothing is written.
    ASSERT_TRUE(h.takeOpenBody());
    const QString before = content(QStringLiteral("Devis"));
    // Validating a read-only document still returns a body, which carries the reason with it,
    // after a warning that changes will not be kept.
    const auto body = h.Valider();
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->mesDisabled, h.mesDisabled());
    EXPECT_EQ(body->code, QStringLiteral("D0001"));
    EXPECT_EQ(visualiser.texts.last(), QStringLiteral("Ce devis ne peut pas être modifié (réseau).\n"
                                                      "Les modifications effectuées ne seront pas enregistrées."));
    EXPECT_EQ(content(QStringLiteral("Devis")), before);
}

// Follows the reservation through its life: taken at the load, moved with the next load, given up
// when the header is destroyed.
TEST_F(HeaderTest, ALoadReservesTheDocumentUntilAnotherIsLoadedOrTheHeaderCloses)
{
    document(QStringLiteral("Devis"), QStringLiteral("D1"));
    document(QStringLiteral("Devis"), QStringLiteral("D2"));
    {
        DocumentHeader h(QStringLiteral("DEVCLI"));
        // The code is given with spaces around it; the reservation found below is on D1 without
        // them.
        ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral(" D1 ")));
        EXPECT_FALSE(reserveOnB(49, QStringLiteral("D1")).isEmpty());
        // Printing the estimate elsewhere conflicts too.
        EXPECT_FALSE(reserveOnB(51, QStringLiteral("D1")).isEmpty());
        releaseOnB(51, QStringLiteral("D1"));
        // Loading D2 gives D1 back, so B can now take it.
        ASSERT_TRUE(h.loadCodeOrReport(QStringLiteral("D2")));
        EXPECT_EQ(reserveOnB(49, QStringLiteral("D1")), QString());
        // B gives D1 back again to leave only the reservation on D2 in play.
        releaseOnB(49, QStringLiteral("D1"));
        EXPECT_FALSE(reserveOnB(49, QStringLiteral("D2")).isEmpty());
    }
    // The header went out of scope with the block above, and that alone must free D2.
    EXPECT_EQ(reserveOnB(49, QStringLiteral("D2")), QString());
}

// Compares two kinds of read-only invoice: one with a later situation, which may still be viewed,
// and a locked one, for which validation returns no body at all.
TEST_F(HeaderTest, ReadOnlyInvoiceOpensItsBodyReadOnlyButALockedOneNever)
{
    document(QStringLiteral("Facture"), QStringLiteral("F1"), {{"facsuiv", "F2"}, {"DevOrig", "D1"}});
    document(QStringLiteral("Facture"), QStringLiteral("F9"), {{"Locked", true}});
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("F1")));
    EXPECT_TRUE(h.historyVisible());
    // The type cannot be switched between invoice and credit note once an existing document is
    // loaded.
    EXPECT_FALSE(h.typeEnabled());
    MessageRecorder m;
    // Entering the read-only document sends the focus back to the code.
    EXPECT_EQ(h.hiddenFieldFocused(), HeaderField::Code);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], QStringLiteral("Cette facture ne peut pas être modifiée (situation intermédiaire)."));
    // Emptied so that the next count covers only the messages of the validation.
    m.texts.clear();
    m.titles.clear();
    const auto body = h.Valider();
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->mesDisabled, QStringLiteral("Cette facture ne peut pas être modifiée (situation intermédiaire)."));
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.titles[0], QStringLiteral("Information"));
    EXPECT_TRUE(m.texts[0].endsWith(QStringLiteral("Les modifications effectuées ne seront pas enregistrées.")));

    ASSERT_TRUE(h.loadCodeOrReport(QStringLiteral("F9")));
    EXPECT_FALSE(h.historyVisible());
    // Nothing is returned here, while F1 above gave a body: only the Locked column makes this
    // difference.
    EXPECT_FALSE(h.Valider().has_value());
    EXPECT_EQ(m.texts.last(), QStringLiteral("Cette facture ne peut pas être modifiée."));
}

// Fills a new document correctly, then blanks one required field per case, so that a single
// message and a single field can be expected.
TEST_F(HeaderTest, EachValidationRefusalNamesItsFieldAndWritesNothing)
{
    struct Case {
        const char* type;
        HeaderField empty;
        const char* message;
    };
    const Case cases[] = {
        {"DEVCLI", HeaderField::Code, "Le code du devis doit être renseigné !"},
        {"FACCLI", HeaderField::Code, "Le code de la facture doit être renseigné !"},
        {"DEVCLI", HeaderField::CodeClient, "Le code du client doit être renseigné !"},
        {"FACCLI", HeaderField::Nom, "Le nom du client doit être renseigné !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DocumentHeader h(QString::fromLatin1(c.type));
        ASSERT_TRUE(h.CodeAGerer(0));
        fillCustomer(h);
        // Two spaces instead of an empty text: a field holding only blanks counts as not filled
        // in.
        h.setValue(c.empty, QStringLiteral("  "));
        MessageRecorder m;
        EXPECT_FALSE(h.Valider().has_value());
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QString::fromUtf8(c.message));
        EXPECT_EQ(m.titles[0], QStringLiteral("Validation"));
        EXPECT_EQ(h.takeFocus(), c.empty);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ") + h.kind().table).toInt(), 0);
        // Starting the next document is refused while the current one has not been saved; after a
        // successful save the same call returns true.
        EXPECT_FALSE(h.CreationDF(0));
    }
}

// A date typed that is no date ("31/02/2001") is refused with the date
// field's message at the validation, never saved as an empty date; only
// the start of works may be left empty.
TEST_F(HeaderTest, ATextThatIsNoDateIsRefusedNeverSavedEmpty)
{
    // One typed text for one date field. The pairs show that an empty DateTrav is accepted while
    // an empty Date is refused.
    struct Case {
        const char* type;
        HeaderField field;
        const char* text;
        bool saved;
    };
    const Case cases[] = {
        {"DEVCLI", HeaderField::Date, "31/02/2001", false},
        {"FACCLI", HeaderField::Date, "", false},
        {"FACCLI", HeaderField::DateTrav, "31/02/2001", false},
        {"DEVCLI", HeaderField::DateTrav, "", true},
        {"FACCLI", HeaderField::Date, "28/02/2001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.text + "'");
        DocumentHeader h(QString::fromLatin1(c.type));
        // Empties the table, so the number of rows afterwards, 0 or 1, tells directly whether this
        // case was saved.
        base->Execute(QStringLiteral("DELETE FROM ") + h.kind().table);
        ASSERT_TRUE(h.CodeAGerer(0));
        fillCustomer(h);
        h.setDateText(c.field, QString::fromLatin1(c.text));
        MessageRecorder m;
        EXPECT_EQ(h.valide(), c.saved);
        const int rows = value(QStringLiteral("SELECT COUNT(*) FROM ") + h.kind().table).toInt();
        if (c.saved) {
            EXPECT_EQ(rows, 1);
            // A saved case must also be silent, so a warning followed by a save would fail here.
            EXPECT_EQ(m.texts, QStringList());
            continue;
        }
        EXPECT_EQ(rows, 0);
        ASSERT_EQ(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], QStringLiteral("La date saisie est invalide !"));
        // The focus goes to the very field that was refused, so Date and DateTrav are told apart
        // although they share one message.
        EXPECT_EQ(h.takeFocus(), c.field);
    }

    // A saved invoice keeps its date.
    document(QStringLiteral("Facture"), QStringLiteral("F1"));
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("F1")));
    // The same bad text on an existing invoice: the refusal must leave the stored date at
    // 15/01/2025.
    h.setDateText(HeaderField::Date, QStringLiteral("31/02/2001"));
    MessageRecorder m;
    EXPECT_FALSE(h.valide());
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F1"), QStringLiteral("Date")).toDate(), QDate(2025, 1, 15));
}

// A date field shows "15/03/31" for 15/03/2031: the date it holds is the one
// saved, and its text alone still tells an empty field from one that is no date.
TEST_F(HeaderTest, AFieldsDateIsSavedWithTheCenturyItsTextLacks)
{
    // A date field as the screen hands it over: the date it holds and the text it shows, which may
    // disagree.
    struct Case {
        HeaderField field;
        QDate held;
        const char* text;
        bool saved;
    };
    const Case cases[] = {
        {HeaderField::Date, QDate(2031, 3, 15), "15/03/31", true},
        {HeaderField::DateTrav, QDate(2031, 3, 15), "15/03/31", true},
        {HeaderField::DateTrav, QDate(), "", true},
        {HeaderField::DateTrav, QDate(), "31/02/01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.field == HeaderField::Date ? " Date" : " DateTrav"));
        DocumentHeader h(QStringLiteral("FACCLI"));
        base->Execute(QStringLiteral("DELETE FROM ") + h.kind().table);
        ASSERT_TRUE(h.CodeAGerer(0));
        fillCustomer(h);
        h.setDateEntry(c.field, c.held, QString::fromLatin1(c.text));
        MessageRecorder m;
        // The messages are printed on a failure, as they tell why the validation refused.
        EXPECT_EQ(h.valide(), c.saved) << m.texts.join(u'|').toStdString();
        if (!c.saved)
            continue;
        // This name hides the fixture's column helper inside the loop, so the row is read through
        // value instead. The table was emptied above, so the first row is the saved one.
        const QString column = c.field == HeaderField::Date ? QStringLiteral("Date") : QStringLiteral("DateTrav");
        EXPECT_EQ(value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Facture")).toDate(), c.held);
    }
}

TEST_F(HeaderTest, UnmodifiedDocumentIsNotWrittenAndAChangedOneIs)
{
    customer(QStringLiteral("DUPONT"));
    // The second rate is 19.6 where the company now has 20, as in a document made under an earlier
    // rate.
    document(QStringLiteral("Devis"), QStringLiteral("D1"), {{"Etat", "3"}, {"Taux2", 19.6}});
    DocumentHeader h(QStringLiteral("DEVCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("D1")));
    EXPECT_EQ(h.entry().etat, QStringLiteral("3"));
    EXPECT_EQ(h.modeRegClient(), QStringLiteral("30J"));
    // The list offered shows the document's own 19,60 %, not the company's 20.
    EXPECT_EQ(h.listeTva(), QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %;#F"));
    EXPECT_FALSE(h.modified());
    const QString before = content(QStringLiteral("Devis"));
    // Valider succeeds and returns the body although there is nothing to save; the table must stay
    // exactly as it was.
    ASSERT_TRUE(h.Valider().has_value());
    EXPECT_EQ(content(QStringLiteral("Devis")), before);

    // A change is written, and the old rates stay while the list differs.
    h.setValue(HeaderField::Sujet, QStringLiteral("Réfection toiture"));
    ASSERT_TRUE(h.valide());
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("Sujet")).toString(),
              QStringLiteral("Réfection toiture"));
    EXPECT_DOUBLE_EQ(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("Taux2")).toDouble(), 19.6);
    // A save clears the mark, so the next check starts from an unmodified document.
    EXPECT_FALSE(h.modified());

    // Taking the company's rates marks the document and writes them.
    h.MajTauxTva();
    EXPECT_TRUE(h.modified());
    ASSERT_TRUE(h.valide());
    EXPECT_DOUBLE_EQ(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("Taux2")).toDouble(), 20.0);
}

// A code left as proposed is taken at the save: saved or reserved by
// another workstation meanwhile, the next free one is used, without a
// word. A code the user typed is refused as before.
TEST_F(HeaderTest, ACodeLeftAsProposedIsTakenAtTheSaveAndATypedOneIsRefused)
{
    // typed tells whether the user chose the code; reservedOnly tells how B took it. No message
    // stands for a save that goes through under the next code.
    struct Case {
        const char* type;
        bool typed;
        bool reservedOnly; // B reserves the code instead of saving it
        const char* message;
    };
    const Case cases[] = {
        {"DEVCLI", false, false, nullptr},
        {"FACCLI", false, true, nullptr},
        {"DEVCLI", true, false, "Ce code correspond à un devis existant !\nVeuillez en choisir un autre."},
        {"FACCLI", true, true, "Création impossible !\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.typed ? " typed" : " proposed") + (c.reservedOnly ? " reserved" : " saved"));
        DocumentHeader h(QString::fromLatin1(c.type));
        const QString table = h.kind().table;
        base->Execute(QStringLiteral("DELETE FROM ") + table);
        ASSERT_TRUE(h.CodeAGerer(0));
        const QString proposed = h.entry().code;
        // An earlier case on the same table recorded 00000002 as its last code, yet 00000001 is
        // expected again: once the table is empty the numbering starts over.
        ASSERT_EQ(proposed, QStringLiteral("00000001"));
        if (c.typed) {
            h.enterField(HeaderField::Code);
            h.setValue(HeaderField::Code, QStringLiteral("X1"));
            // Leaving succeeds because X1 is still free at this point; the conflict is created
            // only afterwards.
            ASSERT_TRUE(h.leaveField(HeaderField::Code));
        }
        // The code B will take: 00000001 if left as proposed, X1 if typed.
        const QString taken = h.entry().code;
        fillCustomer(h);
        if (c.reservedOnly) {
            ASSERT_EQ(reserveOnB(h.kind().task, taken), QString());
        } else {
            document(table, taken, {{"Nom", "AUTRE"}});
        }
        // Created after the conflict is in place, so it holds only what the save shows.
        MessageRecorder m;
        const bool saved = h.valide();
        // B gives up its reservation, which lets the last checks of the loop show what workstation
        // A itself holds.
        if (c.reservedOnly)
            releaseOnB(h.kind().task, taken);
        if (c.message) {
            EXPECT_FALSE(saved);
            ASSERT_EQ(m.texts.size(), 1);
            // Only the start is compared, since the refusal for a reserved code goes on after its
            // first line.
            EXPECT_TRUE(m.texts[0].startsWith(QString::fromUtf8(c.message))) << m.texts[0].toStdString();
            EXPECT_FALSE(h.exists());
            continue;
        }
        ASSERT_TRUE(saved);
        // The user is told the number the document finally got.
        EXPECT_EQ(m.texts, QStringList{QStringLiteral("Le code '00000001' a été attribué entre-temps sur un autre "
                                                      "poste :\nl'enregistrement est fait sous le code '00000002'.")});
        EXPECT_EQ(h.entry().code, QStringLiteral("00000002"));
        EXPECT_TRUE(h.exists());
        EXPECT_EQ(column(table, QStringLiteral("00000002"), QStringLiteral("Nom")).toString(), QStringLiteral("DUPONT SA"));
        if (!c.reservedOnly) {
            // The other workstation's document must still be under the first code with its own
            // name, not written over.
            EXPECT_EQ(column(table, proposed, QStringLiteral("Nom")).toString(), QStringLiteral("AUTRE"));
        }
        // The recorded last code follows the one really used, 00000002, not the one first
        // proposed.
        EXPECT_EQ(LitParametreDossier(table, QStringLiteral("Dernier code")), QStringLiteral("00000002"));
        // Saved, it is this workstation's, and the code passed over is not.
        EXPECT_FALSE(reserveOnB(h.kind().task, QStringLiteral("00000002")).isEmpty());
        EXPECT_EQ(reserveOnB(h.kind().task, proposed), QString());
        releaseOnB(h.kind().task, proposed);
    }
}

// F11 proposes a code that another workstation then saves (on its own
// connection): leaving the field keeps the invoice being created, never
// shows the other's, and the validation writes it under the next code.
TEST_F(HeaderTest, LeavingAProposedCodeSavedElsewhereKeepsTheNewInvoice)
{
    customer(QStringLiteral("DUPONT"));
    document(QStringLiteral("Facture"), QStringLiteral("00000001"), {{"Nom", "PREMIER"}});
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("00000001")));
    // Enters the code field and replaces 00000001 by the free code, as F11 does, while the first
    // invoice is still loaded.
    h.enterField(HeaderField::Code);
    h.setValue(HeaderField::Code, h.codeLibre());
    ASSERT_EQ(h.entry().code, QStringLiteral("00000002"));
    {
        // A second connection to the same database file stands for the other workstation, whose
        // row appears between the proposal and the leaving of the field.
        auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
        auto rs = other->OpenRecordset(QStringLiteral("Facture"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("00000002"));
        rs->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("AUTRE POSTE"));
        rs->Update();
        FermeBase(other);
    }
    MessageRecorder m;
    // Leaving succeeds without a message; the clash is settled later, at the save.
    ASSERT_TRUE(h.leaveField(HeaderField::Code));
    EXPECT_FALSE(h.exists()) << "the other workstation's invoice was loaded";
    EXPECT_EQ(h.caption(), QStringLiteral("Facture [Créer]"));
    // The name of the first invoice, PREMIER, must not be carried over to the new one.
    EXPECT_EQ(h.entry().nom, QString());
    ASSERT_TRUE(h.choisitClient(5, QStringLiteral("DUPONT")));
    ASSERT_TRUE(h.valide());
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("Le code '00000002' a été attribué entre-temps sur un autre "
                                                  "poste :\nl'enregistrement est fait sous le code '00000003'.")});
    // 00000001 and 00000002 are both in the table, so the invoice gets the third code.
    EXPECT_EQ(h.entry().code, QStringLiteral("00000003"));
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("00000003"), QStringLiteral("Nom")).toString(),
              QStringLiteral("DUPONT SA"));
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("00000002"), QStringLiteral("Nom")).toString(),
              QStringLiteral("AUTRE POSTE"));
}

// Creates an invoice, a credit note and an estimate for the same customer and compares the columns
// each one gets from the company, the customer and the date typed.
TEST_F(HeaderTest, WhatASaveWritesForEachKindOfNewDocument)
{
    customer(QStringLiteral("DUPONT"));
    // Expected columns for one new document. numOrdre, rg and dateRG are compared only for rows of
    // Facture, so their values for the estimate play no part.
    struct Case {
        const char* type;
        const char* etat;
        const char* date;
        const char* modReg;
        double rg;
        QDate dateRG;
        int numOrdre;
        const char* saved;
    };
    const Case cases[] = {
        {"FACCLI", "F", "15/03/2031", "30J", 5.0, QDate(2032, 3, 15), 1, "FACCLI"},
        // Credit notes get neither payment terms nor retention.
        {"FACCLI", "A", "15/03/2031", "", 0, QDate(), 0, "AVOIRCLI"},
        {"DEVCLI", "2", "29/02/2028", "30J", 0, QDate(), 0, "DEVCLI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.etat);
        DocumentHeader h(QString::fromLatin1(c.type));
        ASSERT_TRUE(h.CodeAGerer(0));
        // Read before the save, when nothing else takes codes, so it is also the code the row is
        // saved under.
        const QString code = h.entry().code;
        h.setValue(HeaderField::Etat, QString::fromLatin1(c.etat));
        h.setDateText(HeaderField::Date, QString::fromLatin1(c.date));
        // Choosing the customer fills in the payment terms 30J and the address, neither of which
        // the test sets itself.
        ASSERT_TRUE(h.choisitClient(5, QStringLiteral("DUPONT")));
        ASSERT_TRUE(h.valide());
        EXPECT_EQ(h.typeDF(), QString::fromLatin1(c.saved));
        // Allowed now that the document is saved; with 0 it stays loaded, as the next check shows.
        EXPECT_TRUE(h.CreationDF(0));
        EXPECT_TRUE(h.exists());
        const QString table = h.kind().table;
        auto col = [&](const char* name) { return column(table, code, QString::fromLatin1(name)); };
        EXPECT_EQ(col("ModReg").toString(), QString::fromLatin1(c.modReg));
        EXPECT_EQ(col("Date").toDate(), QDate::fromString(QString::fromLatin1(c.date), QStringLiteral("dd/MM/yyyy")));
        EXPECT_DOUBLE_EQ(col("Taux1").toDouble(), 5.5);
        EXPECT_DOUBLE_EQ(col("Taux2").toDouble(), 20.0);
        // The company has only two rates above 0, so the third column stays at 0.
        EXPECT_DOUBLE_EQ(col("Taux3").toDouble(), 0.0);
        EXPECT_EQ(col("CalculEuro").toBool(), true);
        EXPECT_EQ(col("DossierEuro").toBool(), true);
        // The works address is taken from the customer's address when no other is given.
        EXPECT_EQ(col("AdrTrav").toString(), QStringLiteral("1 rue Haute"));
        if (table == QLatin1String("Facture")) {
            EXPECT_EQ(col("NumOrdre").toInt(), c.numOrdre);
            EXPECT_DOUBLE_EQ(col("RG").toDouble(), c.rg);
            EXPECT_EQ(col("DateRG").toDate(), c.dateRG);
            EXPECT_TRUE(col("TvaEnc").toBool());
        }
        EXPECT_EQ(LitParametreDossier(table, QStringLiteral("Dernier code")), code);
        // The new document is this workstation's now.
        EXPECT_FALSE(reserveOnB(h.kind().task, code).isEmpty());
    }
}

// Goes through both answers to the warning for a customer who owes more than allowed, then tries a
// code that does not exist.
TEST_F(HeaderTest, CustomerOverItsCeilingIsConfirmedOrRefused)
{
    customer(QStringLiteral("DUPONT"));
    // Owes 800 against a ceiling of 500, which triggers the question. The amounts are shown in
    // francs because the customer is not kept in euros.
    customer(QStringLiteral("RISQUE"), {{"Nom", "RISQUE SARL"}, {"Solde", 800.0}, {"PlafondEnCours", 500.0},
                                        {"CalculEuro", false}, {"Adr", "2 rue Basse"}});
    DocumentHeader h(QStringLiteral("DEVCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    ASSERT_TRUE(h.choisitClient(5, QStringLiteral("DUPONT")));
    {
        MessageRecorder non(2);
        h.enterField(HeaderField::CodeClient);
        h.setValue(HeaderField::CodeClient, QStringLiteral("RISQUE"));
        EXPECT_FALSE(h.leaveField(HeaderField::CodeClient));
        ASSERT_EQ(non.texts.size(), 1);
        EXPECT_EQ(non.texts[0], QStringLiteral("Ce client a dépassé son encours autorisé :\nReste dû : 800,00 Francs,\n"
                                               "Plafond Encours : 500,00 Francs.\n\nConfirmez-vous votre choix ?"))
            << non.texts[0].toStdString();
        EXPECT_EQ(non.titles[0], QStringLiteral("Attention"));
        // After a refusal the code and the name are both DUPONT's again, so the header never mixes
        // two customers.
        EXPECT_EQ(h.entry().codeClient, QStringLiteral("DUPONT"));
        EXPECT_EQ(h.entry().nom, QStringLiteral("DUPONT SA"));
        EXPECT_EQ(h.takeFocus(), HeaderField::CodeClient);
    }
    MessageRecorder oui(1);
    h.enterField(HeaderField::CodeClient);
    h.setValue(HeaderField::CodeClient, QStringLiteral("RISQUE"));
    EXPECT_TRUE(h.leaveField(HeaderField::CodeClient));
    EXPECT_EQ(h.entry().nom, QStringLiteral("RISQUE SARL"));
    EXPECT_EQ(h.entry().adr, QStringLiteral("2 rue Basse"));
    // The works address follows the customer, replacing the one brought by DUPONT.
    EXPECT_EQ(h.entry().adrTrav, QStringLiteral("2 rue Basse"));
    EXPECT_EQ(h.entry().adrSuite, QStringLiteral("Bât. B"));
    // In the euro period a franc customer still gives a euro document.
    EXPECT_EQ(h.entry().calculEuro, QStringLiteral("O"));
    // The choice between francs and euros is closed to the user here.
    EXPECT_FALSE(h.calculEuroEnabled());

    // An unknown code is given back as it was.
    h.enterField(HeaderField::CodeClient);
    h.setValue(HeaderField::CodeClient, QStringLiteral("INCONNU"));
    // Leaving fails, and the customer accepted just before stays in place.
    EXPECT_FALSE(h.leaveField(HeaderField::CodeClient));
    EXPECT_EQ(h.entry().codeClient, QStringLiteral("RISQUE"));
}

TEST_F(HeaderTest, ChangingTheDateOfAnInvoiceAsksToMoveItsDueDates)
{
    // Terms CPT are one line of 100 % in cash with no delay, so the due date always equals the
    // invoice date and must follow it.
    document(QStringLiteral("Facture"), QStringLiteral("F1"),
             {{"NetAPayer", 1200.0}, {"TotalTTC", 1200.0}, {"ModReg", "CPT"}, {"RG", 0.0}});
    add(QStringLiteral("FinancModeRegLig"), {{"Code", "CPT"}, {"Lig", 1}, {"Pour", 100.0}, {"Typep", "C"},
                                             {"Nj", 0}, {"Jour", 0}, {"ModeP", "C"}, {"MoisEntier", false}});
    add(QStringLiteral("FinancEcheancier"), {{"TypeDoc", "FC"}, {"NumeroDoc", "F1"}, {"NLigne", 1},
                                             {"MontantEcheance", 1200.0}, {"DateEcheance", day(2025, 1, 15)}});
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("F1")));
    {
        MessageRecorder non(2);
        h.enterField(HeaderField::Date);
        h.setDateText(HeaderField::Date, QStringLiteral("20/03/2025"));
        // The question was refused, so leaving fails and the field goes back to 15/01/2025.
        EXPECT_FALSE(h.leaveField(HeaderField::Date));
        ASSERT_EQ(non.texts.size(), 1);
        EXPECT_EQ(non.texts[0], QStringLiteral("Confirmez-vous la mise à jour des dates\nd'échéances de cette facture ?"));
        EXPECT_EQ(h.entry().date, QDate(2025, 1, 15));
        EXPECT_EQ(h.takeFocus(), HeaderField::Date);
    }
    MessageRecorder oui(1);
    h.enterField(HeaderField::Date);
    h.setDateText(HeaderField::Date, QStringLiteral("20/03/2025"));
    // Agreement writes at once: the invoice date and the due date are both in the tables before
    // any validation.
    EXPECT_TRUE(h.leaveField(HeaderField::Date));
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F1"), QStringLiteral("Date")).toDate(),
              QDate(2025, 3, 20));
    EXPECT_EQ(value(QStringLiteral("SELECT DateEcheance FROM FinancEcheancier")).toDate(), QDate(2025, 3, 20));
    // Leaving again with the same date asks nothing more.
    h.enterField(HeaderField::Date);
    EXPECT_TRUE(h.leaveField(HeaderField::Date));
    // Still two texts, the question and the notice of the first change, so leaving with an
    // unchanged date showed nothing.
    EXPECT_EQ(oui.texts.size(), 2);
}

// The switch takes two validations: the first changes the entry and stops, so the user can look at
// it, and the second saves.
TEST_F(HeaderTest, EuroPeriodOffersToSwitchAFrancDocument)
{
    document(QStringLiteral("Devis"), QStringLiteral("D1"), {{"CalculEuro", false}});
    DocumentHeader h(QStringLiteral("DEVCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("D1")));
    EXPECT_EQ(h.caption(), QStringLiteral("Devis [D1 - DUPONT SA]"));
    {
        MessageRecorder oui(1);
        // Returns false even though the question was answered with yes; the entry is now in euros
        // while the table still holds francs.
        EXPECT_FALSE(h.valide());
        ASSERT_EQ(oui.texts.size(), 1);
        EXPECT_EQ(oui.texts[0], QStringLiteral("Ce devis est actuellement géré en Franc,\nhors la monnaie officielle est "
                                               "l'Euro.\n\nSouhaitez-vous gérer ce document en Euro."));
        EXPECT_EQ(h.entry().calculEuro, QStringLiteral("O"));
        EXPECT_EQ(h.takeFocus(), HeaderField::CalculEuro);
        EXPECT_FALSE(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("CalculEuro")).toBool());
    }
    // Validating again saves the switch.
    ASSERT_TRUE(h.valide());
    EXPECT_TRUE(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("CalculEuro")).toBool());
    EXPECT_EQ(h.caption(), QStringLiteral("Devis Euro [D1 - DUPONT SA]"));
}

TEST_F(HeaderTest, CreditNoteLoadsAsSuchAndPreviousNextWalkTheCodes)
{
    document(QStringLiteral("Facture"), QStringLiteral("F1"));
    // The name ends with a space, which the title must leave out.
    document(QStringLiteral("Facture"), QStringLiteral("F2"), {{"Avoir", true}, {"Nom", "AVOIR "}});
    document(QStringLiteral("Facture"), QStringLiteral("F3"));
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    // From a new document: previous goes to the last, next to the first.
    ASSERT_TRUE(h.PRECSUIV_CLICK(0));
    EXPECT_EQ(h.entry().code, QStringLiteral("F3"));
    ASSERT_TRUE(h.PRECSUIV_CLICK(0));
    EXPECT_EQ(h.entry().code, QStringLiteral("F2"));
    // The Avoir column decides the type: the same header turns into a credit note on F2 and back
    // into an invoice on F3.
    EXPECT_EQ(h.typeDF(), QStringLiteral("AVOIRCLI"));
    EXPECT_EQ(h.entry().etat, QStringLiteral("A"));
    EXPECT_EQ(h.caption(), QStringLiteral("Avoir Euro [F2 - AVOIR]"));
    ASSERT_TRUE(h.PRECSUIV_CLICK(1));
    EXPECT_EQ(h.entry().code, QStringLiteral("F3"));
    EXPECT_EQ(h.typeDF(), QStringLiteral("FACCLI"));
    EXPECT_FALSE(h.PRECSUIV_CLICK(1)) << "no document after the last";

    // Typing a free code starts a new invoice, dated today.
    h.enterField(HeaderField::Code);
    h.setValue(HeaderField::Code, QStringLiteral("F9"));
    ASSERT_TRUE(h.leaveField(HeaderField::Code));
    EXPECT_FALSE(h.exists());
    EXPECT_EQ(h.caption(), QStringLiteral("Facture [Créer]"));
    EXPECT_EQ(h.entry().nom, QString());
    // The new document starts as an invoice, whatever was visited before.
    EXPECT_EQ(h.entry().etat, QStringLiteral("F"));
    EXPECT_EQ(h.entry().date, QDate::currentDate());
}

TEST_F(HeaderTest, VatElementListMarksTheDocument)
{
    document(QStringLiteral("Devis"), QStringLiteral("D1"));
    DocumentHeader h(QStringLiteral("DEVCLI"));
    ASSERT_TRUE(h.CodeAGerer(1, QStringLiteral("D1")));
    // BBB is what an empty list stands for, so setting it on a document without one is not a
    // change.
    h.MajTvaElement(QStringLiteral("BBB"));
    EXPECT_FALSE(h.modified()) << "an empty list reads as BBB";
    h.MajTvaElement(QStringLiteral("2B1"));
    EXPECT_TRUE(h.modified());
    // Reading the flag does not clear it, and neither does the save below; only handing it to the
    // body through Valider does.
    EXPECT_TRUE(h.majTva());
    ASSERT_TRUE(h.valide());
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("CodeTvaElement")).toString(),
              QStringLiteral("2B1"));
    const auto body = h.Valider();
    ASSERT_TRUE(body.has_value());
    EXPECT_TRUE(body->majTva);
    EXPECT_FALSE(h.majTva()) << "handed over once";
}

// With 1, CreationDF drops the saved invoice and starts another in the same header, which must
// keep nothing of the first: no name, no letter and no reservation.
TEST_F(HeaderTest, AfterASaveANewDocumentStartsInTheSameHeader)
{
    customer(QStringLiteral("DUPONT"));
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    ASSERT_TRUE(h.choisitClient(5, QStringLiteral("DUPONT")));
    // A letter is set only to show that it is saved with this invoice and gone from the next.
    h.setLettre(QStringLiteral("Madame, Monsieur,"));
    ASSERT_TRUE(h.valide());
    const QString saved = h.entry().code;
    EXPECT_EQ(h.caption(), QStringLiteral("Facture Euro [") + saved + QStringLiteral(" - DUPONT SA]"));
    EXPECT_EQ(column(QStringLiteral("Facture"), saved, QStringLiteral("LettreEntete")).toString(),
              QStringLiteral("Madame, Monsieur,"));

    ASSERT_TRUE(h.CreationDF(1));
    EXPECT_EQ(h.caption(), QStringLiteral("Facture [Créer]"));
    // The code just saved is taken, so the new proposal has to differ from it.
    EXPECT_NE(h.entry().code, saved);
    EXPECT_FALSE(h.entry().code.isEmpty());
    EXPECT_EQ(h.entry().nom, QString());
    EXPECT_EQ(h.lettre(), QString());
    EXPECT_TRUE(h.typeEnabled()) << "the next one may be a credit note";
    EXPECT_FALSE(h.exists());
    EXPECT_EQ(h.takeFocus(), HeaderField::Code);
    // The saved invoice is no longer held.
    EXPECT_EQ(reserveOnB(56, saved), QString());
}

// An invoice given to another customer moves its whole total between the
// two customers' amounts; an estimate counts in no one's amounts.
TEST_F(HeaderTest, AnInvoiceGivenToAnotherCustomerTakesItsTotalAlong)
{
    // formerBefore is the amount the old customer starts with, in both CA and Solde; the two
    // others are what the old and the new customer must have after the save.
    struct Case {
        const char* table;
        const char* type;
        bool avoir;
        double ttc;
        double formerBefore, formerAfter, newAfter;
    };
    const Case cases[] = {
        {"Facture", "FACCLI", false, 120.0, 120.0, 0.0, 120.0},
        {"Facture", "FACCLI", true, 50.0, -50.0, 0.0, -50.0},
        {"Devis", "DEVCLI", false, 120.0, 0.0, 0.0, 0.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.avoir ? " credit note" : ""));
        // The counter gives each case its own customers and document, so amounts moved by one case
        // cannot affect the next.
        const QString former = QStringLiteral("ANCIEN%1").arg(++n);
        const QString next = QStringLiteral("NOUVEAU%1").arg(n);
        const QString code = QStringLiteral("X%1").arg(n);
        const QString table = QString::fromLatin1(c.table);
        customer(former, {{"CA", c.formerBefore}, {"Solde", c.formerBefore}});
        customer(next, {{"Nom", "MARTIN SARL"}, {"CA", 0.0}, {"Solde", 0.0}});
        QVariantMap values{{"CodeClient", former}, {"TotalTTC", c.ttc}};
        if (c.avoir)
            values.insert(QStringLiteral("Avoir"), true);
        document(table, code, values);

        DocumentHeader h(QString::fromLatin1(c.type));
        ASSERT_TRUE(h.CodeAGerer(1, code));
        h.enterField(HeaderField::CodeClient);
        h.setValue(HeaderField::CodeClient, next);
        ASSERT_TRUE(h.leaveField(HeaderField::CodeClient));
        // The customer is changed when the field is left, but the amounts are compared only after
        // this save.
        ASSERT_TRUE(h.valide());

        EXPECT_EQ(column(table, code, QStringLiteral("CodeClient")).toString(), next);
        // Both amounts must move together; with 120, each goes from 120 to 0 on one side and from
        // 0 to 120 on the other.
        for (const QString& field : {QStringLiteral("CA"), QStringLiteral("Solde")}) {
            SCOPED_TRACE(field.toStdString());
            EXPECT_DOUBLE_EQ(column(QStringLiteral("Client"), former, field).toDouble(), c.formerAfter);
            EXPECT_DOUBLE_EQ(column(QStringLiteral("Client"), next, field).toDouble(), c.newAfter);
        }
    }
}
