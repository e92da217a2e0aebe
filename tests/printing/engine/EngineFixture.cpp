/*
 * Reads a spool back into pages, blocks and values, and connects the test's fakes to the engine
 * for the life of one EngineTest.
 */
#include "EngineFixture.h"

#include "printing/engine/ItemValues.h"

namespace enginetest {

namespace {

// Reads a signed 16-bit number, high byte first: 01 2C gives 300 and FF FF gives -1. Both bytes
// have to lie inside the array.
int i2(const QByteArray& b, qsizetype at)
{
    return qint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

} // namespace

QList<SpoolPage> readSpool(const QByteArray& b)
{
    QList<SpoolPage> pages;
    qsizetype at = 0;
    // A page starts with 24 bytes: two numbers written as eight characters each, then four 16-bit
    // values for the box.
    while (at + 24 <= b.size()) {
        SpoolPage page;
        page.previous = b.mid(at, 8).toInt();
        page.next = b.mid(at + 8, 8).toInt();
        for (int k = 0; k < 4; ++k)
            page.box[k] = i2(b, at + 16 + 2 * k);
        // next counts from 1, so 61 means that this page ends before offset 60; 0 marks the last
        // page, which runs to the end.
        const qsizetype end = page.next > 0 ? page.next - 1 : b.size();
        at += 24;
        while (at < end) {
            SpoolBlock blk;
            blk.block = quint8(b[at]);
            blk.line = i2(b, at + 1);
            const int length = i2(b, at + 3);
            const QByteArray data = b.mid(at + 5, length);
            // Each value is preceded by its length in two bytes, so "12,50" takes seven.
            for (qsizetype d = 0; d < data.size();) {
                const int n = i2(data, d);
                blk.values << QString::fromLatin1(data.mid(d + 2, n));
                d += 2 + n;
            }
            page.blocks << blk;
            at += 5 + length;
        }
        pages << page;
    }
    return pages;
}

EngineTest::EngineTest()
{
    EngineServices& s = engineServices();
    s.language = &language;
    s.preview = &preview;
    // Reads the member at each load, so a test may change layout until it calls run().
    s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
    s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
    edition.TypeEdition = QStringLiteral("DEVIS");
    edition.NumParam = 1;
    edition.Feuille = &form;
}

EngineTest::~EngineTest()
{
    printEngine().releaseSpool();
    // The services point into this object, so they are reset before its members go.
    engineServices() = EngineServices();
}

void EngineTest::run(std::function<void(PrintEngine&)> script, DescriptionEdition* record)
{
    language.script = std::move(script);
    LanceEdition(record ? *record : edition);
}

} // namespace enginetest
