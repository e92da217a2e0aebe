/*
 * Reads the tips file forward line by line and reopens it at its end. TipFile wraps the file,
 * while readUpTo and readNext move a TipState whose file must already be open.
 */
#include "shell/tips/TipFile.h"

#include "platform/files/TextCodec.h"

namespace tips {

bool TipFile::open(const QString& path)
{
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    return file_.size() > 0;
}

bool TipFile::reopen()
{
    // Uses the name that open() set.
    file_.close();
    return file_.open(QIODevice::ReadOnly);
}

QString TipFile::readLine()
{
    QByteArray line = file_.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return files::decodeOwnText(line);
}

int readUpTo(TipState& state, int number)
{
    int wrap = 0;
    for (int i = 1; i <= number; ++i) {
        if (state.file.atEnd()) {
            state.file.reopen();
            // The last wrap counts: for 7 of 3 tips the file restarts at 4 and at 7, giving 7 - 7
            // + 1 = 1.
            wrap = i;
        }
        state.text = state.file.readLine();
    }
    return wrap > 0 ? number - wrap + 1 : number;
}

void readNext(TipState& state)
{
    ++state.number;
    if (state.file.atEnd()) {
        state.number = 1;
        state.file.reopen();
    }
    state.text = state.file.readLine();
}

} // namespace tips
