#pragma once

#include "estimate_tools/survey/SurveyValue.h"

#include <QString>

#include <optional>
#include <vector>

namespace survey {

// The locals and globals of the survey language. A name keeps its brackets
// ("[Surface]" and "Surface" differ); lookup ignores case and outer blanks.
class SurveyVariables {
public:
    static constexpr int kCapacity = 501;

    struct Variable {
        QString name; // as written
        QString key;  // trimmed, upper case
        SurveyValue value;
    };

    // Locals from the last down, then globals from the first up; reading a
    // global sets UseGlobal.
    bool get(const QString& name, SurveyValue& value);
    // Updates a local, else a global, else appends a local; a local past
    // the 501st is dropped without a word.
    void set(const QString& name, const SurveyValue& value);
    // "GLOBAL": one of this survey's own locals moves to the globals with its
    // value; any other name becomes a global of the value given, or 0.
    // Raises 9 for a 502nd global.
    void setGlobal(const QString& name, const std::optional<SurveyValue>& value = std::nullopt);
    void killGlobal(const QString& name);
    void clearGlobals();

    // -1 when the number is no local index; else the number, with the name
    // as written and the value.
    int localInfo(int number, QString& name, SurveyValue& value) const;
    int lastLocalIndex() const { return int(locals_.size()) - 1; }
    // Drops the locals after the given index.
    void setLastLocalIndex(int index);
    void clearLocals();

    // Locals before this index were made before the survey being computed.
    int ownPartStart() const { return ownStart_; }
    void setOwnPartStart(int index) { ownStart_ = qMax(index, 0); }
    // Drops this survey's own locals (those from the own-part start on).
    void dropOwnLocals();

    const std::vector<Variable>& locals() const { return locals_; }
    const std::vector<Variable>& globals() const { return globals_; }

    bool useGlobal() const { return useGlobal_; }
    bool modifGlobal() const { return modifGlobal_; }
    bool modifLocal() const { return modifLocal_; }
    void resetFlags() { useGlobal_ = modifGlobal_ = modifLocal_ = false; }
    struct Flags {
        bool useGlobal, modifGlobal, modifLocal;
    };
    Flags flags() const { return {useGlobal_, modifGlobal_, modifLocal_}; }
    void restoreFlags(const Flags& f)
    {
        useGlobal_ = f.useGlobal;
        modifGlobal_ = f.modifGlobal;
        modifLocal_ = f.modifLocal;
    }

    static QString keyOf(const QString& name);

private:
    int findLocal(const QString& key, int from = 0) const;
    int findGlobal(const QString& key) const;

    std::vector<Variable> locals_;
    std::vector<Variable> globals_;
    int ownStart_ = 0;
    bool useGlobal_ = false;
    bool modifGlobal_ = false;
    bool modifLocal_ = false;
};

} // namespace survey
