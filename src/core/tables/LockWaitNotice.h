#pragma once

namespace tables {

// A read or write that the database layer keeps waiting for another
// workstation's lock says so in the status line, as the locked table access
// does, until the program is idle again. Defined beside that access's wait.
void installLockWaitNotice();

} // namespace tables
