#pragma once

// The help topic of a help code; 0 when the code has none.
int ContexteAide(int code);
