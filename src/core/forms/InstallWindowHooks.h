#pragma once

// Gives the window-free code its pointer, repaint, Esc poll and beep on
// screen; called once at program start.
void installWindowHooks();
