#pragma once

// The library's recalculations show their progress in the progress window.
void installWorkProgressWindow();
