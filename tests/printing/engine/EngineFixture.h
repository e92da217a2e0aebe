#pragma once

#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"

#include <QFile>
#include <QList>
#include <QStringList>

#include <functional>

namespace enginetest {

using namespace printing;

// Runs a scripted fake in place of the layout language.
class ScriptedLanguage : public EditionLanguage {
public:
    std::function<void(PrintEngine&)> script;
    QHash<QString, ScriptList*> lists;
    QHash<QString, QVariant> expressions;
    QHash<QString, QVariant> variables;
    bool run(PrintEngine& engine, const QString&) override
    {
        if (script)
            script(engine);
        return true;
    }
    std::optional<QVariant> evaluate(const QString& e) override { return expressions.value(e); }
    ScriptList* list(const QString& name) override { return lists.value(name); }
    QList<ScriptList*> openLists() override { return lists.values(); }
    void setVariable(const QString& n, const QVariant& v) override { variables[n] = v; }
};

// A list of amounts the script walks.
class AmountList : public ScriptList {
public:
    QList<double> rows;
    int at = -1;
    bool positioned() const override { return at >= 0 && at < rows.size(); }
    QVariant bookmark() const override { return at; }
    void setBookmark(const QVariant& b) override { at = b.toInt(); }
    QVariant field(const QString&) const override { return rows.value(at); }
};

// Records the codes it receives; answers headings from a table.
class RecordingForm : public PrintCallback {
public:
    QList<int> codes;
    QHash<int, QVariant> headings;
    std::function<void(int)> onCode;
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        codes << msg;
        if (onCode)
            onCode(msg);
        if (msg == kCallHeading)
            return headings.value(arg.value(0).toInt());
        return {};
    }
};

// The preview's side: keeps the spool as it was when the edition ended.
class RecordingPreview : public PrintCallback {
public:
    QList<int> codes;
    QByteArray spool;
    QVariant FROMZUVIMPR(int msg, const QVariantList&) override
    {
        codes << msg;
        if (msg == kCallCopyEnd) {
            QFile f(printEngine().spoolPath());
            if (f.open(QIODevice::ReadOnly))
                spool = f.readAll();
        }
        return {};
    }
};

class RecordingHolder : public EditionHolder {
public:
    QList<bool> states;
    QString order;
    void setEditionEnCours(bool on) override { states << on; }
    QString orderBy() const override { return order; }
};

// One printed block of a spool: its block number, line and values.
struct SpoolBlock {
    int block = 0;
    int line = 0;
    QStringList values;
    bool operator==(const SpoolBlock&) const = default;
};

struct SpoolPage {
    int previous = 0;
    int next = 0;
    int box[4] = {0, 0, 0, 0};
    QList<SpoolBlock> blocks;
};

QList<SpoolPage> readSpool(const QByteArray& bytes);

inline LayoutBlock block(const QString& name, int height)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    return b;
}

// A heading item in the block starting at `top`.
inline LayoutItem heading(int number, int top, int left = 10, int width = 100, int height = 20)
{
    LayoutItem i;
    i.kind = kItemHeading;
    i.heading = number;
    i.rect = QRect(left, top + 2, width, height);
    return i;
}

// Installs the fakes for one test and puts the engine's defaults back.
class EngineTest {
public:
    EngineTest();
    ~EngineTest();
    // Runs a screen edition of `layout` with the script.
    void run(std::function<void(PrintEngine&)> script, DescriptionEdition* record = nullptr);
    QList<SpoolPage> pages() const { return readSpool(preview.spool); }

    Layout layout;
    ScriptedLanguage language;
    RecordingForm form;
    RecordingPreview preview;
    DescriptionEdition edition;
};

} // namespace enginetest
