#pragma once

#include <QtGlobal>

#include <mutex>

namespace dao::detail {

class Connection;

// On a rollback journal each read outside a transaction takes the file's
// lock, looks for a journal and reads the header again: over the network
// each of those calls is a round trip, and a user action makes dozens of
// reads. The reads of one action share one hold of the file instead. It
// goes as soon as the program waits (idle, or a window waiting on the
// user), before this thread waits for a lock or writes, and once older
// than kActionHoldMs: at the next read, or, while the program computes,
// prints or lists without reading, from a thread of its own. Another
// workstation's commit never waits on it for longer than that. Nothing
// else can commit while it is held, so the reads see the file as it is.
// A form's snapshot (ReadSnapshot) is held and given up the same way.
inline constexpr qint64 kActionHoldMs = 250;

// Whether this thread may hold: the program's own, inside its event loop,
// which says when it waits.
bool actionHoldsHere();
void noteActionHold(Connection* c);
void forgetActionHold(Connection* c) noexcept;
// Lets go the holds of this thread but `keep`'s.
void releaseActionHolds(const Connection* keep = nullptr) noexcept;

// The hold's age, in monotonic milliseconds, on every thread (the lock
// waits' clock is the test's own, and serves one thread).
qint64 holdClockMs();
// Guards each connection's held snapshot against the thread that gives
// it up; never held while waiting for SQLite.
std::mutex& holdMutex();
// With holdMutex held: a connection whose snapshot the thread gives up
// once older than kActionHoldMs (Connection::giveUpOldHold), and no more.
void watchHold(Connection* c);
void stopWatchingHold(Connection* c) noexcept;

} // namespace dao::detail
