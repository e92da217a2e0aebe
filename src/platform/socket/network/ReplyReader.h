#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

namespace platformsocket {

// Reads one HTTP/1.x reply as its bytes arrive: the status line and the
// headers, then the body by its announced length, by its chunks or up to
// the close. Whether the body came whole is known from that framing alone,
// never from how the connection happened to end.
class ReplyReader {
public:
    // `maxBytes`: the largest body taken, 0 for no limit.
    explicit ReplyReader(qint64 maxBytes) : maxBytes_(maxBytes) {}

    // Takes bytes of the connection and appends those of the body to `body`:
    // 0 while the reply reads well, else why it does not (kBadReply,
    // kTooLarge), for good.
    int take(QByteArrayView bytes, QByteArray& body);
    // The connection ended: 0 when that leaves the reply whole, else why not.
    int closed();

    // The final status and its headers were read.
    bool headed() const { return status_ > 0; }
    // The body came to its end.
    bool whole() const { return state_ == State::Done; }
    int status() const { return status_; }
    // A header's value, its name in any case; "" when absent.
    QByteArray header(QByteArrayView name) const;

private:
    enum class State { Head, Sized, ChunkSize, ChunkData, ChunkEnd, Trailer, ToClose, Done };

    bool step(QByteArray& body);
    bool readHead();
    bool parseHead(const QByteArray& head);
    void startBody();
    bool readSized(QByteArray& body, State next);
    bool readChunkSize();
    bool readChunkEnd();
    bool readTrailer();
    bool readToClose(QByteArray& body);
    bool readLine(QByteArray& line);
    bool addBody(QByteArray& body, qsizetype n);
    bool fail(int why);

    const qint64 maxBytes_;
    QByteArray pending_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    State state_ = State::Head;
    int status_ = 0;
    qint64 received_ = 0;
    qint64 remaining_ = 0;
    qsizetype trailerBytes_ = 0;
    bool sawBytes_ = false;
    int failure_ = 0;
};

} // namespace platformsocket
