#include "TablesFixture.h"
#include "core/tables/TypedCode.h"
#include "platform/dao/Index.h"
#include "platform/dao/TableDef.h"

namespace {

const QString kOvertaken = QStringLiteral(" Les données ont été mises à jour par une autre tâche.");

// A new customer typed as "C7" / "Durand" on this workstation, saved after
// the other workstation wrote what each case says.
using TypedCodeTest = TablesTest;

TEST_F(TypedCodeTest, ARecordSavedUnderItsTypedCodeIsToldTakenOnlyWhenAnotherSavedThatCode)
{
    {
        // Names unique too: a duplicate that is not the code's.
        dao::TableDef td = mine->TableDefs()[QStringLiteral("Client")];
        dao::Index ix = td.CreateIndex(QStringLiteral("Nom"));
        ix.SetUnique(true);
        ix.Fields().Append(ix.CreateField(QStringLiteral("Nom")));
        td.Indexes().Append(ix);
    }
    const struct {
        const char* what;
        const char* theirCode;
        const char* theirName;
        TypedCodeSave expected;
        QStringList messages;
        const char* nameUnderC7;
    } cases[] = {
        {"nothing", nullptr, nullptr, TypedCodeSave::Saved, {}, "Durand"},
        {"the code", "C7", "Autre poste", TypedCodeSave::Taken, {}, "Autre poste"},
        {"the name under another code", "C8", "Durand", TypedCodeSave::NotSaved, {kOvertaken}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mine->Execute(QStringLiteral("DELETE * FROM Client"));
        auto rs = OuvreTable(mine.get(), {QStringLiteral("Client"), dao::dbOpenTable});
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        ASSERT_FALSE(ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("C7")}));
        rs->AddNew();
        rs->Fields("Code").SetValue(QStringLiteral("C7"));
        rs->Fields("Nom").SetValue(QStringLiteral("Durand"));
        if (c.theirCode)
            addClient(theirs.get(), QString::fromLatin1(c.theirCode), QString::fromLatin1(c.theirName));
        MessageRecorder recorder;
        EXPECT_EQ(saveUnderTypedCode(rs.get(), QStringLiteral("Code")), c.expected);
        EXPECT_EQ(recorder.texts, c.messages);
        EXPECT_EQ(nameOf(QStringLiteral("C7")), QString::fromLatin1(c.nameUnderC7));
        // Not written, the record is still being added: another code can be typed.
        EXPECT_EQ(rs->EditMode(), c.expected == TypedCodeSave::Saved ? dao::dbEditNone : dao::dbEditAdd);
    }
}

} // namespace
