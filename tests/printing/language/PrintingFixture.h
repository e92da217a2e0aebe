#pragma once

#include "CompanyFixture.h"

#include "printing/layouts/Layout.h"

#include <QStringList>

namespace languagetest {

// The calling form of a recorded edition: each block of the layout holds a
// formula "_ Name value" whose question is written down here, so the
// questions are the printed blocks in order.
class RecordingForm : public PrintCallback {
public:
    QStringList printed;
    QList<QVariantList> parameters;     // code 10 questions
    QString parameterAnswer;
    int pageEnds = 0;
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        if (msg == kCallValue) {
            QStringList parts;
            for (const QVariant& v : arg)
                parts << v.toString();
            printed << parts.join(QLatin1Char(':'));
        } else if (msg == kCallPageEnd) {
            ++pageEnds;
        } else if (msg == kCallParameter) {
            parameters << arg;
            return parameterAnswer;
        }
        return {};
    }
};

// A silent edition through the real engine and this interpreter over the
// company of the fixture.
class PrintingFixture : public CompanyTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A block of the given height whose formula is `formula`.
    void addBlock(const QString& name, const QString& formula, int height = 20);
    void print(const QString& script);

    Layout layout;
    RecordingForm form;
    DescriptionEdition edition;
};

} // namespace languagetest
