/*
 * Keeps the variables of the survey language in two flat lists searched by normalised key, locals
 * before globals. get and set raise flags that stay up until resetFlags or restoreFlags. ownStart_
 * splits the locals: setGlobal moves, and dropOwnLocals drops, only those from it on. Taking out a
 * single variable puts the last one in its place, so indexes and order do not survive it.
 */
#include "estimate_tools/survey/SurveyVariables.h"

#include "estimate_tools/survey/SurveyErrors.h"
#include "platform/runtime/Strings.h"

namespace survey {

QString SurveyVariables::keyOf(const QString& name)
{
    return runtime::Trim(name).toUpper();
}

int SurveyVariables::findLocal(const QString& key, int from) const
{
    for (int i = int(locals_.size()) - 1; i >= from; --i)
        if (locals_[size_t(i)].key == key)
            return i;
    return -1;
}

int SurveyVariables::findGlobal(const QString& key) const
{
    for (size_t i = 0; i < globals_.size(); ++i)
        if (globals_[i].key == key)
            return int(i);
    return -1;
}

bool SurveyVariables::get(const QString& name, SurveyValue& value)
{
    const QString key = keyOf(name);
    if (const int i = findLocal(key); i >= 0) {
        value = locals_[size_t(i)].value;
        return true;
    }
    if (const int i = findGlobal(key); i >= 0) {
        value = globals_[size_t(i)].value;
        useGlobal_ = true;
        return true;
    }
    return false;
}

void SurveyVariables::set(const QString& name, const SurveyValue& value)
{
    const QString key = keyOf(name);
    if (key.isEmpty())
        return;
    if (const int i = findLocal(key); i >= 0) {
        locals_[size_t(i)].value = value;
        modifLocal_ = true;
        return;
    }
    if (const int i = findGlobal(key); i >= 0) {
        Variable& g = globals_[size_t(i)];
        // A global given the value it already has does not count as modified, whereas a write to a
        // local is flagged whatever the value.
        if (!(g.value == value))
            modifGlobal_ = true;
        g.value = value;
        return;
    }
    modifLocal_ = true;
    if (locals_.size() < size_t(kCapacity))
        locals_.push_back({name, key, value});
}

void SurveyVariables::setGlobal(const QString& name, const std::optional<SurveyValue>& value)
{
    const QString key = keyOf(name);
    if (key.isEmpty())
        return;
    std::optional<SurveyValue> given = value;
    QString written = name;
    // A local of the same name made before ownStart_ stays where it is, and get still finds it
    // before the global.
    if (const int i = findLocal(key, ownStart_); i >= 0) {
        given = locals_[size_t(i)].value;
        written = locals_[size_t(i)].name;
        locals_[size_t(i)] = locals_.back();
        locals_.pop_back();
    }
    // Declaring a global again keeps the one there: a survey recomputed at
    // every key would otherwise pile up copies until the table is full.
    if (const int i = findGlobal(key); i >= 0) {
        // With neither a value given nor a local moved, the existing global keeps its value and
        // does not go back to 0.
        if (given)
            globals_[size_t(i)].value = *given;
        return;
    }
    if (globals_.size() >= size_t(kCapacity))
        raiseIndexOutOfRange();
    globals_.push_back({written, key, given.value_or(SurveyValue::number(0))});
}

void SurveyVariables::killGlobal(const QString& name)
{
    const int i = findGlobal(keyOf(name));
    if (i < 0)
        return;
    globals_[size_t(i)] = globals_.back();
    globals_.pop_back();
}

void SurveyVariables::clearGlobals()
{
    globals_.clear();
}

int SurveyVariables::localInfo(int number, QString& name, SurveyValue& value) const
{
    if (number < 0 || number > lastLocalIndex())
        return -1;
    name = locals_[size_t(number)].name;
    value = locals_[size_t(number)].value;
    return number;
}

void SurveyVariables::setLastLocalIndex(int index)
{
    // Index 4 keeps five locals, -1 or less keeps none. Without the test, an index past the end
    // would make resize add blank entries.
    if (index + 1 < int(locals_.size()))
        locals_.resize(size_t(qMax(index + 1, 0)));
}

void SurveyVariables::clearLocals()
{
    locals_.clear();
    ownStart_ = 0;
}

void SurveyVariables::dropOwnLocals()
{
    // ownStart_ can lie past the end once setLastLocalIndex has cut below it; the test keeps
    // resize from growing the list.
    if (size_t(ownStart_) < locals_.size())
        locals_.resize(size_t(ownStart_));
}

} // namespace survey
