/*
 * Decodes an HTTP/1.x reply fed in pieces of any size, as a state machine over one buffer of
 * unread bytes. Each take() appends to the buffer and runs steps until one needs more bytes, the
 * reply is done, or something fails. The head decides how the body is framed: by length, by
 * chunks, or by the end of the connection. The caller must report that end through closed(), since
 * only then is a reply without length or chunks known to be whole. The first failure sticks and
 * answers each later call.
 */
#include "platform/socket/network/ReplyReader.h"

#include "platform/socket/HttpGet.h"

#include <algorithm>
#include <cctype>

namespace platformsocket {

namespace {

// A status line and headers larger than this are no reply of a web server.
constexpr qsizetype kMaxHead = 64 * 1024;
// A chunk size line, its extensions included.
constexpr qsizetype kMaxLine = 4 * 1024;

// Empty text fails, and so does a sign or blank, which toInt or toLongLong alone could let
// through.
bool isDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the head ends (past its empty line), -1 while it has not come.
qsizetype headEnd(const QByteArray& bytes)
{
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf < 0)
        return lf < 0 ? -1 : lf + 2;
    // Both line-end styles are accepted and the earlier empty line wins, because a later one
    // already belongs to the body.
    return lf < 0 || crlf + 2 < lf ? crlf + 4 : lf + 2;
}

QByteArray withoutCr(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

int ReplyReader::take(QByteArrayView bytes, QByteArray& body)
{
    if (failure_ != 0)
        return failure_;
    if (!bytes.isEmpty())
        sawBytes_ = true;
    pending_.append(bytes);
    // The failure is tested before each step because parseHead returns true even when startBody
    // has just refused the reply.
    while (failure_ == 0 && step(body)) {
    }
    return failure_;
}

int ReplyReader::closed()
{
    if (failure_ != 0)
        return failure_;
    switch (state_) {
    case State::Done: return 0;
    // Without length or chunks, the close itself marks the end of the body.
    case State::ToClose:
    // The last chunk came: only trailer lines, which nothing reads, are missing.
    case State::Trailer: state_ = State::Done; return 0;
    case State::Head:
        // A close before any byte means no reply at all; after some bytes, even just an interim
        // reply, it is a broken one.
        fail(sawBytes_ ? kIncomplete : kFailed);
        return failure_;
    default:
        fail(kIncomplete);
        return failure_;
    }
}

QByteArray ReplyReader::header(QByteArrayView name) const
{
    // The first match wins, and an absent header looks the same as one with an empty value.
    for (const auto& [key, value] : headers_) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

// One step of the reply; false when it needs more bytes or is done.
bool ReplyReader::step(QByteArray& body)
{
    switch (state_) {
    case State::Head: return readHead();
    case State::Sized: return readSized(body, State::Done);
    case State::ChunkSize: return readChunkSize();
    case State::ChunkData: return readSized(body, State::ChunkEnd);
    case State::ChunkEnd: return readChunkEnd();
    case State::Trailer: return readTrailer();
    case State::ToClose: return readToClose(body);
    case State::Done: return false;
    }
    return false;
}

bool ReplyReader::readHead()
{
    // Garbage shows at its first bytes: no need to wait for a head that never ends.
    const QByteArrayView start(pending_.constData(), std::min<qsizetype>(pending_.size(), 5));
    // The test runs on a prefix: "HT" passes and waits for more, while "<h" fails at once.
    if (!QByteArrayView("HTTP/").startsWith(start))
        return fail(kBadReply);
    const qsizetype end = headEnd(pending_);
    if (end < 0)
        return pending_.size() > kMaxHead ? fail(kTooLarge) : false;
    // A large head can arrive complete in one read, so the cap is checked here as well.
    if (end > kMaxHead)
        return fail(kTooLarge);
    const QByteArray head = pending_.left(end);
    pending_.remove(0, end);
    return parseHead(head);
}

bool ReplyReader::parseHead(const QByteArray& head)
{
    QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> statusLine = withoutCr(lines.takeFirst()).split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1.") || statusLine[1].size() != 3 || !isDigits(statusLine[1]))
        return fail(kBadReply);
    const int status = statusLine[1].toInt();
    if (status < 100)
        return fail(kBadReply);
    headers_.clear();
    for (const QByteArray& raw : lines) {
        const QByteArray line = withoutCr(raw);
        if (line.isEmpty())
            continue;
        // A line starting with a blank or tab continues the previous header's value, joined to it
        // by one space.
        if ((line[0] == ' ' || line[0] == '\t') && !headers_.isEmpty()) {
            headers_.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return fail(kBadReply);
        headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // An interim reply: the final one follows on the same connection.
    if (status < 200) {
        // 101 would switch protocols, after which no HTTP reply follows. For other interim
        // statuses the state stays Head, so the next step parses the following head from the same
        // buffer.
        if (status == 101)
            return fail(kBadReply);
        headers_.clear();
        return true;
    }
    status_ = status;
    startBody();
    return true;
}

void ReplyReader::startBody()
{
    // These statuses carry no body, whatever their headers announce.
    if (status_ == 204 || status_ == 304) {
        state_ = State::Done;
        return;
    }
    const QByteArray coding = header("Transfer-Encoding").trimmed().toLower();
    // A transfer coding takes precedence over Content-Length, which is then not looked at.
    if (!coding.isEmpty()) {
        state_ = coding.endsWith("chunked") ? State::ChunkSize : State::ToClose;
        return;
    }
    QByteArray length;
    for (const auto& [key, value] : headers_) {
        if (key.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& part : value.split(',')) {
            const QByteArray v = part.trimmed();
            // Repeated lengths must agree: "5, 5" is taken as 5, "5, 6" is refused. Eighteen
            // digits stay below the 64-bit limit, so the conversion cannot overflow.
            if (!isDigits(v) || v.size() > 18 || (!length.isEmpty() && v.toLongLong() != length.toLongLong()))
                return void(fail(kBadReply));
            length = v;
        }
    }
    if (length.isEmpty()) {
        state_ = State::ToClose;
        return;
    }
    remaining_ = length.toLongLong();
    // A body announced larger than allowed is refused before it comes.
    if (maxBytes_ > 0 && remaining_ > maxBytes_)
        return void(fail(kTooLarge));
    state_ = remaining_ == 0 ? State::Done : State::Sized;
}

bool ReplyReader::readSized(QByteArray& body, State next)
{
    // With 10 bytes remaining and 4 pending, 4 are taken and 6 remain, so the state is kept. Zero
    // lengths never enter this state, so n is 0 only when the buffer is empty.
    const qsizetype n = qsizetype(std::min<qint64>(remaining_, pending_.size()));
    if (n == 0)
        return false;
    if (!addBody(body, n))
        return false;
    remaining_ -= n;
    if (remaining_ == 0)
        state_ = next;
    return true;
}

bool ReplyReader::readChunkSize()
{
    QByteArray line;
    if (!readLine(line))
        return false;
    const qsizetype extension = line.indexOf(';');
    const QByteArray size = (extension < 0 ? line : line.left(extension)).trimmed();
    // Fifteen hex digits fit in 64 bits with room for adding received_. "1a;x=1" loses its
    // extension and reads as 26.
    if (size.isEmpty() || size.size() > 15
        || !std::all_of(size.begin(), size.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return fail(kBadReply);
    remaining_ = size.toLongLong(nullptr, 16);
    if (remaining_ == 0) {
        state_ = State::Trailer;
        return true;
    }
    // Refused on the announced size, before the chunk's data is stored; received_ spans all chunks
    // so far.
    if (maxBytes_ > 0 && received_ + remaining_ > maxBytes_)
        return fail(kTooLarge);
    state_ = State::ChunkData;
    return true;
}

bool ReplyReader::readChunkEnd()
{
    if (pending_.startsWith("\r\n") || pending_.startsWith('\n')) {
        pending_.remove(0, pending_.startsWith('\n') ? 1 : 2);
        state_ = State::ChunkSize;
        return true;
    }
    // A lone CR may be half of a CRLF split between two reads, so it waits for the next byte.
    if (pending_.isEmpty() || pending_ == "\r")
        return false;
    return fail(kBadReply);
}

bool ReplyReader::readTrailer()
{
    QByteArray line;
    if (!readLine(line))
        return false;
    // The total is capped across lines, since readLine limits only one line at a time.
    trailerBytes_ += line.size();
    if (trailerBytes_ > kMaxHead)
        return fail(kTooLarge);
    if (line.isEmpty())
        state_ = State::Done;
    return true;
}

bool ReplyReader::readToClose(QByteArray& body)
{
    // This state never reaches Done by itself; closed() moves it there.
    return !pending_.isEmpty() && addBody(body, pending_.size());
}

// The next line without its end; false while it has not come whole.
bool ReplyReader::readLine(QByteArray& line)
{
    const qsizetype end = pending_.indexOf('\n');
    // False means either "wait" or "failed"; callers just pass it on, and failure_ tells the two
    // apart.
    if (end < 0)
        return pending_.size() > kMaxLine ? fail(kBadReply) : false;
    if (end > kMaxLine)
        return fail(kBadReply);
    line = withoutCr(pending_.left(end));
    pending_.remove(0, end + 1);
    return true;
}

bool ReplyReader::addBody(QByteArray& body, qsizetype n)
{
    received_ += n;
    // For a body that runs to the close this is the only size check. Exactly maxBytes_ is
    // accepted, and a piece that goes over is not appended at all.
    if (maxBytes_ > 0 && received_ > maxBytes_)
        return fail(kTooLarge);
    body.append(pending_.constData(), n);
    pending_.remove(0, n);
    return true;
}

bool ReplyReader::fail(int why)
{
    // Keeps the first cause, and returns false so that a step can fail and stop in one statement.
    if (failure_ == 0)
        failure_ = why;
    return false;
}

} // namespace platformsocket
