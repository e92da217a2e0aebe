#pragma once

// Lock blocks: callers that group several writes open one so that the
// engine keeps its locks until the block closes; blocks nest.
void EntreBlocVerrous();
void QuitteBlocVerrous();

// A lock block for the lifetime of the object, closed however the scope ends.
class LockBlockGuard {
public:
    LockBlockGuard() { EntreBlocVerrous(); }
    ~LockBlockGuard() { QuitteBlocVerrous(); }
    LockBlockGuard(const LockBlockGuard&) = delete;
    LockBlockGuard& operator=(const LockBlockGuard&) = delete;
};
