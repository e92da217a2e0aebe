#pragma once

// Lock blocks: callers that group several writes open one so that the
// engine keeps its locks until the block closes; blocks nest.
void EntreBlocVerrous();
void QuitteBlocVerrous();
