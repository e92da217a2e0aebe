#pragma once

#include <QtGlobal>

namespace dao::detail {

class Connection;

// On a rollback journal each read outside a transaction takes the file's
// lock, looks for a journal and reads the header again: over the network
// each of those calls is a round trip, and a user action makes dozens of
// reads. The reads of one action share one hold of the file instead. It
// goes as soon as the program waits (idle, or a window waiting on the
// user), before this thread waits for a lock or writes, and at the next
// read once older than kActionHoldMs: another workstation's commit never
// waits on it for longer than a step of work. Nothing else can commit
// while it is held, so the reads see the file as it is.
inline constexpr qint64 kActionHoldMs = 250;

// Whether this thread may hold: the program's own, inside its event loop,
// which says when it waits.
bool actionHoldsHere();
void noteActionHold(Connection* c);
void forgetActionHold(Connection* c) noexcept;
// Lets go the holds of this thread but `keep`'s.
void releaseActionHolds(const Connection* keep = nullptr) noexcept;

} // namespace dao::detail
