/*
 * Follows an import through its files and words what was refused at the end. startFile resets the
 * counters of the current file but keeps refusedLines_ and refusedFiles_, so the closing messages
 * cover all files read with the same object.
 */
#include "core/format/FileRefusals.h"

namespace valuecheck {

void FileRefusals::startFile(const QString& name, int lines)
{
    file_ = name;
    expected_ = lines;
    line_ = lastRefused_ = 0;
    lines_ = refused_ = 0;
}

void FileRefusals::refuse(const QString& why, const QString& code)
{
    if (line_ > 0 && lastRefused_ == line_)
        return;
    lastRefused_ = line_;
    ++refused_;
    if (line_ > 0)
        refusedLines_.add(line_, why, file_);
    else
        refusedLines_.add(0, code + QStringLiteral(" (") + why + QLatin1Char(')'));
}

QString FileRefusals::report() const
{
    QString t;
    for (const QString& name : refusedFiles_)
        t += QStringLiteral("@- Le fichier ") + name
             + QStringLiteral(" ne correspond pas au format attendu : rien n'en a été intégré.");
    if (refusedLines_.count() > 0)
        t += QStringLiteral("@- ") + refusedLines_.summary() + QLatin1Char('.');
    return t;
}

QString FileRefusals::wholeRefusal() const
{
    return QStringLiteral("!#Le fichier ") + refusedFiles_.join(QStringLiteral(", "))
           + QStringLiteral(" ne correspond pas au format attendu :@aucune de ses lignes n'a été intégrée.@")
           + refusedLines_.summary() + QLatin1Char('.');
}

} // namespace valuecheck
