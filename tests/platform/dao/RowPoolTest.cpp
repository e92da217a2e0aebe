#include "Fixture.h"

#include "platform/dao/RowPool.h"
#include "platform/dao/Sqlite.h"

#include <QStringList>

// Rows let go by query cursors are read over by the next rows: a text read
// into a string of its own is what a fresh read gives, and a value handed
// out before stays as it was.
namespace {

using namespace dao;

TEST(RowPoolTest, ATextReadInPlaceIsWhatAFreshReadGives)
{
    const QByteArray texts[] = {
        "ART00000001", "Article num\xc3\xa9ro 12", "\xef\xbb\xbf" "avec marque", "coup\xc3", "\xff\xfe" "faux",
        "\xe2\x82\xac 10", "\xf0\x9f\x94\xa8 marteau", "\xed\xa0\x80 moiti\xc3\xa9", "\xc0\xaf", "x",
        "a\xef\xbb\xbf" "b", "\xef\xbf\xbe", "\xef\xb7\x90", "\xe0\x80\xaf", "\xc3", "\xe2\x82", "\xc2\xa0\xc3\xa9\xe2\x82\xac",
        "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd", "\x80", "\xc3\x28", "\xe2\x28\xa1", "\xf8\x88\x80\x80\x80",
        "ABCDEFGHIJKLMNOP", "abcdefgh\xef\xbb\xbf", "abcdefgh\xc3", "abcdefghijklmnopq\xc3\xa9",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toHex().toStdString());
        const QString fresh = QString::fromUtf8(text);
        // Read over a string of room enough, over one too short, and over
        // one another value shares, which must keep its text.
        QVariant roomy = QString(64, QLatin1Char('z'));
        QVariant tight = QStringLiteral("z");
        QVariant shared = QString(64, QLatin1Char('z'));
        const QString other = shared.toString();
        for (QVariant* into : {&roomy, &tight, &shared}) {
            detail::textFromStorageInto(*into, nullptr, 0, text.constData(), int(text.size()));
            EXPECT_EQ(into->metaType(), QMetaType::fromType<QString>());
            EXPECT_EQ(into->toString(), fresh);
        }
        EXPECT_EQ(other, QString(64, QLatin1Char('z')));
    }
}

class RowPoolWalkTest : public DaoTest {
protected:
    // Labels of lengths that change from row to row, so that a row read
    // over may have more room than its new text, or less.
    static QString label(int i) { return QStringLiteral("L%1").arg(QString(i % 7, QChar(0xe9))) + QString::number(i); }

    void fillRows(int n)
    {
        db->BeginTrans();
        for (int i = 0; i < n; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Prix) VALUES ('A%1', '%2', %3)")
                            .arg(i, 5, 10, QChar('0'))
                            .arg(label(i))
                            .arg(i));
        db->CommitTrans();
    }
};

TEST_F(RowPoolWalkTest, ValuesHandedOutStayAsReadWhileTheRowsAreReadOver)
{
    constexpr int kRows = 5000;   // past the rows a cursor keeps around its current one
    fillRows(kRows);
    const QString sql = QStringLiteral("SELECT Code, Libelle, Prix FROM Article ORDER BY Code");
    QStringList labels;
    QVector<QVector<QVariant>> rows;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The second cursor reads over the rows the first let go.
        labels.clear();
        rows.clear();
        auto rs = db->OpenRecordset(sql, dbOpenDynaset);
        for (int i = 0; i < kRows; ++i, rs->MoveNext()) {
            ASSERT_FALSE(rs->Eof());
            labels << rs->Fields(QStringLiteral("Libelle")).Value().toString();
            if (i % 100 == 0)
                rows << rs->Values();
        }
        // Back up past the rows kept: each comes again with its own values.
        for (int i = kRows - 1; i >= 0; --i) {
            rs->MovePrevious();
            ASSERT_EQ(rs->Fields(QStringLiteral("Libelle")).Value().toString(), label(i)) << i;
        }
        for (int i = 0; i < kRows; ++i)
            ASSERT_EQ(labels[i], label(i)) << i;
        for (int r = 0; r < rows.size(); ++r) {
            const int i = r * 100;
            ASSERT_EQ(rows[r].value(0).toString(), QStringLiteral("A%1").arg(i, 5, 10, QChar('0')));
            ASSERT_EQ(rows[r].value(1).toString(), label(i));
            ASSERT_EQ(rows[r].value(2).toDouble(), i);
        }
    }
    EXPECT_GT(detail::RowPool::size(), 0);
}

} // namespace
