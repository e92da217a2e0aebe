#pragma once

#include <QByteArray>
#include <QtGlobal>

// The journal a test plays, for this process and the workstations it
// starts; the journal the run was given comes back afterwards.
class JournalScope {
public:
    explicit JournalScope(bool rollback)
        : had_(qEnvironmentVariableIsSet(kVariable)), before_(qgetenv(kVariable))
    {
        if (rollback)
            qputenv(kVariable, "1");
        else
            qunsetenv(kVariable);
    }
    ~JournalScope()
    {
        if (had_)
            qputenv(kVariable, before_);
        else
            qunsetenv(kVariable);
    }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

private:
    static constexpr const char* kVariable = "VELMAROT_ROLLBACK_JOURNAL";
    bool had_;
    QByteArray before_;
};
