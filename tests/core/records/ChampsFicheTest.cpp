/*
 * Checks the traffic between a record's fields and a form's controls: extra fields get a label and
 * a control, values are shown and written back, entry fields are cleared, and a memo is edited
 * through a request. A control is tied to its field by the position in its tag, counted from 0 in
 * the table's field order. The fixture tests work on a real Client table; the others need only
 * widgets or plain values.
 */
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "support/MessageRecorder.h"
#include "support/RecordsFixture.h"
#include "core/messages/ModalSeam.h"
#include "core/records/MemoRequest.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Property.h"
#include "platform/runtime/Conversions.h"

namespace {

// Client(Code text 8 key, Nom text 30, Remise double, Visite date,
// Statut text 1 extra, Secteur text 20 extra, CA double extra, Note memo).
class ChampsFicheFieldsTest : public RecordsTest {
protected:
    void SetUp() override
    {
        // Comes first, since `base` is used right after it.
        RecordsTest::SetUp();
        createTable(*base, QStringLiteral("Client"),
                    {{"Code", dao::dbText, 8}, {"Nom", dao::dbText, 30}, {"Remise", dao::dbDouble, 0},
                     {"Visite", dao::dbDate, 0}, {"Statut", dao::dbText, 1}, {"Secteur", dao::dbText, 20},
                     {"CA", dao::dbDouble, 0}, {"Note", dao::dbMemo, 0}},
                    {"Code"});
        extra("Statut", "Statut", "&Actif;&Inactif");
        extra("Secteur", "Secteur commercial", "20;M");
        extra("CA", "Chiffre d'affaires", "12.2");
    }
    // Marks a field as extra through three properties of its own: the flag, the label and the
    // entry format. InitialiseRubriquesSup finds there what it needs to set up the controls.
    void extra(const char* field, const char* label, const char* format)
    {
        dao::Field f = base->TableDefs()[QStringLiteral("Client")].Fields()[QString::fromLatin1(field)];
        f.Properties().Append(f.CreateProperty(QStringLiteral("Supplement"), dao::dbBoolean, true));
        f.Properties().Append(f.CreateProperty(QStringLiteral("NomClair"), dao::dbText, QString::fromUtf8(label)));
        f.Properties().Append(f.CreateProperty(QStringLiteral("FormatSaisie"), dao::dbText, QString::fromUtf8(format)));
    }
};

} // namespace

TEST_F(ChampsFicheFieldsTest, ExtraFieldsBecomeControlsOfTheirKind)
{
    QWidget form;
    QList<QLabel*> labels;
    QList<QWidget*> controls;
    for (int i = 0; i < 3; ++i) {
        labels << new QLabel(&form);
        controls << new ctl::StdSais(&form);
    }
    // Starts at 99 to show that the call sets the count and does not add to it.
    int count = 99;
    InitialiseRubriquesSup(table("Client").get(), labels, controls, count);
    // Three fields give 2: this is the index of the last control used, not a number of controls.
    // By the same rule, -1 stands for none when AfficheChampsFiche is called.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Statut:"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("Secteur commercial:"));
    // Code is at position 0, so Statut is at 4 and CA at 6.
    EXPECT_EQ(controlTag(controls[0]).toInt(), 4);
    EXPECT_EQ(controlTag(controls[2]).toInt(), 6);
    auto* statut = static_cast<ctl::StdSais*>(controls[0]);
    EXPECT_EQ(statut->TypeChamp(), entry::TypeChoice);
    EXPECT_EQ(static_cast<ctl::StdSais*>(controls[1])->TypeChamp(), entry::TypeText);
    EXPECT_EQ(static_cast<ctl::StdSais*>(controls[2])->TypeChamp(), entry::TypeNumber);
    EXPECT_FALSE(labels[0]->isHidden());

    // A form with room for one field only: the others are passed over.
    int fewer = 0;
    InitialiseRubriquesSup(table("Client").get(), labels.mid(0, 1), controls.mid(0, 1), fewer);
    EXPECT_EQ(fewer, 0);
}

TEST(ChampsFicheExtraFieldTest, WidthTypeAndFormatByField)
{
    // Counts 100 for each character, so that the widths do not depend on a font. The 120 passed
    // beside it is the width of one character.
    const auto textWidth = [](const QString& text) { return int(text.size()) * 100; };
    // A one-letter text listing two choices: the wider item plus two characters.
    ExtraField choice = describeExtraField(dao::dbText, 1, QStringLiteral("&Oui;&Non;&Peut-être"), 120, textWidth);
    EXPECT_EQ(choice.typeChamp, 3);
    // "Peut-être" has 9 characters, the "&" not counted: 900, plus twice 120. In the next case
    // "Non mais peut-être" has 18, which would give 1800 + 240 = 2040, but the width stops at
    // 1700.
    EXPECT_EQ(choice.widthTwips, 900 + 240);
    EXPECT_EQ(describeExtraField(dao::dbText, 1, QStringLiteral("&Oui;&Non mais peut-être"), 120, textWidth)
                  .widthTwips,
              1700);
    choice = describeExtraField(dao::dbText, 1, QStringLiteral("&O;&N"), 120, textWidth);
    EXPECT_EQ(choice.widthTwips, 100 + 240);
    // A list without "#F" gets it, with the ";" before it; one that already ends with it is left
    // as it is.
    EXPECT_EQ(choice.format, QStringLiteral("&O;&N;#F"));
    EXPECT_EQ(describeExtraField(dao::dbText, 1, QStringLiteral("&O;&N;#F"), 120, textWidth).format,
              QStringLiteral("&O;&N;#F"));

    const ExtraField text = describeExtraField(dao::dbText, 20, QStringLiteral("20;M"), 120, textWidth);
    EXPECT_EQ(text.typeChamp, 0);
    EXPECT_EQ(text.widthTwips, 21 * 120);
    // By the rule above, 51 x 120 = 6120, so the width is held at 3500.
    EXPECT_EQ(describeExtraField(dao::dbText, 50, QString(), 120, textWidth).widthTwips, 3500);
    EXPECT_EQ(describeExtraField(dao::dbDouble, 8, QStringLiteral("12.2"), 120, textWidth).widthTwips, 17 * 120);
    const ExtraField date = describeExtraField(dao::dbDate, 8, QStringLiteral("JMA"), 120, textWidth);
    EXPECT_EQ(date.typeChamp, 2);
    EXPECT_EQ(date.widthTwips, 800);
}

TEST_F(ChampsFicheFieldsTest, FieldsShownAndWrittenBack)
{
    add("Client", {"DUPONT", "Dupont", 12.5, QDate(2024, 3, 15), "A", QVariant(), QVariant(), "note"});
    QWidget form;
    auto* nom = new ctl::StdSais(&form);
    nom->setEntryFormat(QStringLiteral("A30"));
    auto* remise = new ctl::StdSais(&form);
    remise->setEntryFormat(QStringLiteral("N2.2"));
    auto* visite = new ctl::StdSais(&form);
    visite->setEntryFormat(QStringLiteral("D"));
    auto* secteur = new QLineEdit(&form);
    auto* ca = new ctl::StdSais(&form);
    ca->setEntryFormat(QStringLiteral("N12.2"));
    const QList<QWidget*> controls{nom, remise, visite, secteur, ca};
    // Position 4, Statut, has no control on this form: positions may leave gaps, since the tag and
    // not the place in the list picks the field.
    const int positions[] = {1, 2, 3, 5, 6};
    for (int i = 0; i < controls.size(); ++i)
        setControlTag(controls[i], positions[i]);

    auto rs = table("Client");
    ASSERT_TRUE(ChercheCle(rs.get(), "=", {"DUPONT"}));
    AfficheChampsFiche(rs.get(), controls, -1);
    EXPECT_TRUE(nom->Text().isEmpty()); // -1: nothing bound
    // The last argument is the index of the last control, so 4 takes in all five.
    AfficheChampsFiche(rs.get(), controls, 4);
    EXPECT_EQ(nom->Text(), QStringLiteral("Dupont"));
    // The control may show a decimal comma, while Val is given a point.
    EXPECT_EQ(runtime::Val(controlValue(remise).replace(',', '.')), 12.5);
    EXPECT_EQ(visite->Text(), QStringLiteral("15/03/24"));
    EXPECT_EQ(secteur->text(), QString()); // Null text
    // A Null number reads as 0.
    EXPECT_EQ(runtime::Val(controlValue(ca)), 0);

    nom->SetText(QStringLiteral("Dupont et Fils"));
    visite->SetText(QStringLiteral("01/02/25"));
    // 40 characters for a field of 20: the write has to cut the text, as the check on Secteur
    // shows.
    secteur->setText(QString(40, 'S')); // longer than the field
    setControlValue(remise, QStringLiteral("7,25"));
    // The record has to be in edit mode before its fields are written; EnregistreModif then stores
    // them.
    rs->Edit();
    EcritChampsFiche(rs.get(), controls, 4);
    ASSERT_EQ(EnregistreModif(rs.get()), 0);

    // A second recordset reads what was stored, not what the first one still holds.
    auto again = table("Client");
    ASSERT_TRUE(ChercheCle(again.get(), "=", {"DUPONT"}));
    EXPECT_EQ(LitChamp(again.get(), "Nom").toString(), QStringLiteral("Dupont et Fils"));
    EXPECT_EQ(LitChamp(again.get(), "Remise").toDouble(), 7.25);
    // The day comes first: 01/02/25 is 1 February 2025.
    EXPECT_EQ(LitChamp(again.get(), "Visite").toDateTime().date(), QDate(2025, 2, 1));
    EXPECT_EQ(LitChamp(again.get(), "Secteur").toString(), QString(20, 'S'));
}

TEST(ChampsFicheVideTousChampsSaisieTest, NumbersGetZeroTextsEmptyBoxesCleared)
{
    QWidget form;
    auto* code = new ctl::StdSais(&form);
    code->setEntryFormat(QStringLiteral("A8"));
    code->SetText(QStringLiteral("DUPONT"));
    auto* montant = new ctl::StdSais(&form);
    montant->setEntryFormat(QStringLiteral("N8.2"));
    montant->SetText(QStringLiteral("12,50"));
    auto* coche = new ctl::StdCoche(QStringLiteral("Actif"), &form);
    coche->setValeur(1);
    auto* memo = new QPlainTextEdit(QStringLiteral("texte"), &form);

    // The field passed second is spared, so the key stays while the other fields are cleared.
    // VideTousChampsSaisie below spares none.
    VideChampsSaisie(&form, code);
    EXPECT_EQ(code->Text(), QStringLiteral("DUPONT"));
    EXPECT_EQ(runtime::Val(montant->Text()), 0);
    EXPECT_EQ(coche->valeur(), 0);
    EXPECT_TRUE(memo->toPlainText().isEmpty());

    VideTousChampsSaisie(&form);
    EXPECT_TRUE(code->Text().isEmpty());
}

TEST(ChampsFicheOuvreMemoTest, ModesAndTheCallersText)
{
    ctl::StdBout indicator(QStringLiteral("..."));
    QString text = QStringLiteral("Ancien");
    // Modes 2, 5 and 7 return true without asking anything. The indicator's image follows the
    // text: 10 when there is some, 9 when it is empty.
    EXPECT_TRUE(OuvreMemo(2, nullptr, &indicator, text));
    EXPECT_EQ(indicator.ImageType(), 10);
    QString empty;
    EXPECT_TRUE(OuvreMemo(5, nullptr, &indicator, empty));
    EXPECT_EQ(indicator.ImageType(), 9);
    EXPECT_TRUE(OuvreMemo(7, nullptr, &indicator, text));

    MemoRequest::Answer answer{false, QStringLiteral("Nouveau")};
    MemoRequest asked;
    // `answer` is captured by reference, so changing it later changes what the next calls get.
    // `asked` keeps the last request for the checks.
    modal::ScopedResponder<MemoRequest> responder([&](const MemoRequest& r) {
        asked = r;
        return answer;
    });
    // Closed with "&Quitter": the caller's text is unchanged.
    EXPECT_FALSE(OuvreMemo(1, nullptr, &indicator, text, QStringLiteral("Observations")));
    EXPECT_EQ(text, QStringLiteral("Ancien"));
    EXPECT_EQ(asked.helpContext, 226);
    EXPECT_EQ(asked.title, QStringLiteral("Observations"));

    answer.validated = true;
    // Even a validated answer leaves the text alone when it is read only, and the result is false.
    EXPECT_FALSE(OuvreMemo(1, nullptr, &indicator, text, QString(), true)); // read only
    EXPECT_EQ(text, QStringLiteral("Ancien"));
    EXPECT_TRUE(OuvreMemo(1, nullptr, &indicator, text));
    EXPECT_EQ(text, QStringLiteral("Nouveau"));
    EXPECT_EQ(indicator.ImageType(), 10);
    // True means that the text changed. The same "Nouveau" confirmed a second time changes
    // nothing, so the result is false.
    EXPECT_FALSE(OuvreMemo(1, nullptr, &indicator, text)); // confirmed unchanged
}
