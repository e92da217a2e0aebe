#include "platform/profile/Profile.h"
#include "platform/profile/ChosenKey.h"

#include "platform/files/FileLock.h"
#include "platform/files/Paths.h"
#include "platform/profile/IniCache.h"
#include "platform/profile/IniText.h"

#include <functional>

namespace profile {

namespace {

QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

bool failed(files::WriteError why, files::WriteError* error)
{
    if (error)
        *error = why;
    return false;
}

bool saved(const IniText& ini, const QString& native, files::WriteError* error)
{
    const files::WriteError why = ini.save(native);
    if (why == files::WriteError::None)
        rememberText(native, ini);
    else
        forgetText(native);
    if (error)
        *error = why;
    return why == files::WriteError::None;
}

// Workstations share settings files: each read, change and rewrite is
// done under an exclusive lock of a file beside it, so that no
// workstation's key is lost to another's rewrite. A folder where the lock
// file cannot be made lets the write itself say why it fails.
QString lockFileOf(const QString& native)
{
    return native + QStringLiteral(".lck");
}

// Where a new key goes: after the section's last non-blank line.
qsizetype insertionPoint(const IniText& ini, qsizetype header)
{
    qsizetype at = ini.sectionEnd(header);
    while (at - 1 > header && ini.lines.at(at - 1).trimmed().isEmpty())
        --at;
    return at;
}

// Reads the file, lets change edit its text and saves it, all under the
// lock between processes, so no workstation's key is lost. change returns
// false when the file already says what was asked: it is not rewritten.
bool changeFile(const QString& path, files::WriteError* error, const std::function<bool(IniText&)>& change)
{
    const QString native = files::nativePath(path);
    // A file that already says what is asked needs no lock: over a shared
    // folder each lock is several round trips, and most writes of an
    // action write what the file holds.
    {
        bool readable = true;
        IniText current = cachedText(native, &readable);
        if (readable && !change(current))
            return true;
    }
    const files::ExclusiveFileLock lock(lockFileOf(native));
    bool readable = true;
    IniText ini = cachedText(native, &readable);
    if (!readable)
        return failed(files::WriteError::Io, error);
    if (!change(ini))
        return true;
    return saved(ini, native, error);
}

// The key's value in the section; `defaultValue` when either is missing.
QString valueIn(const IniText& ini, const QString& section, const QString& key,
                const QString& defaultValue = QString())
{
    QString result = defaultValue;
    const qsizetype header = ini.findSection(section);
    if (header >= 0) {
        const qsizetype line = ini.findKey(header, key);
        QString k;
        if (line >= 0)
            IniText::keyLine(ini.lines.at(line), &k, &result);
    }
    return result;
}

} // namespace

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize)
{
    QString result = valueIn(cachedText(files::nativeSpelling(path)), section, key, defaultValue);
    if (bufferSize > 0 && result.size() > bufferSize - 1)
        result.truncate(bufferSize - 1);
    return result;
}

namespace {

// Sets key = value in the section, creating both as needed; false when the
// file already says so, and is then not rewritten.
bool setKey(IniText& ini, const QString& section, const QString& key, const std::optional<QString>& value)
{
    qsizetype header = ini.findSection(section);
    if (!value) {
        if (header < 0)
            return false;
        const qsizetype line = ini.findKey(header, key);
        if (line < 0)
            return false;
        ini.lines.removeAt(line);
        return true;
    }
    const QString text = oneLine(*value);
    if (header < 0) {
        if (!ini.lines.isEmpty() && !ini.lines.last().trimmed().isEmpty())
            ini.lines << QString();
        ini.lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']');
        ini.lines << key.trimmed() + QLatin1Char('=') + text;
        return true;
    }
    const qsizetype line = ini.findKey(header, key);
    if (line >= 0) {
        QString existingKey, old;
        IniText::keyLine(ini.lines.at(line), &existingKey, &old);
        const QString written = existingKey + QLatin1Char('=') + text;
        // A file that already says it is left alone: no rewrite, no wait
        // for the disk, nothing for other workstations to read again.
        if (ini.lines.at(line) == written)
            return false;
        ini.lines[line] = written;
    } else {
        ini.lines.insert(insertionPoint(ini, header), key.trimmed() + QLatin1Char('=') + text);
    }
    return true;
}

} // namespace

bool writeString(const QString& path, const QString& section, const QString& key,
                 const std::optional<QString>& value, files::WriteError* error)
{
    return changeFile(path, error, [&](IniText& ini) { return setKey(ini, section, key, value); });
}

QString writeChosenKey(const QString& path, const QString& section, const QString& value,
                       const std::function<QString(const std::function<QString(const QString&)>&)>& choose,
                       files::WriteError* error)
{
    QString chosen;
    // Also true when the key picked already holds the value.
    const bool done = changeFile(path, error, [&](IniText& ini) {
        chosen = choose([&](const QString& key) { return valueIn(ini, section, key); });
        return !chosen.isEmpty() && setKey(ini, section, chosen, value);
    });
    return done ? chosen : QString();
}

bool deleteSection(const QString& path, const QString& section, files::WriteError* error)
{
    return changeFile(path, error, [&](IniText& ini) {
        const qsizetype header = ini.findSection(section);
        if (header < 0)
            return false;
        const qsizetype end = ini.sectionEnd(header);
        ini.lines.remove(header, end - header);
        return true;
    });
}

QStringList keys(const QString& path, const QString& section)
{
    const IniText ini = cachedText(files::nativeSpelling(path));
    QStringList result;
    const qsizetype header = ini.findSection(section);
    if (header < 0)
        return result;
    QString k, v;
    for (qsizetype i = header + 1; i < ini.sectionEnd(header); ++i)
        if (IniText::keyLine(ini.lines.at(i), &k, &v) && !k.isEmpty())
            result << k;
    return result;
}

QStringList sections(const QString& path)
{
    const IniText ini = cachedText(files::nativeSpelling(path));
    QStringList result;
    QString name;
    for (const QString& line : ini.lines)
        if (IniText::sectionName(line, &name))
            result << name;
    return result;
}

} // namespace profile
