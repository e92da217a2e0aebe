#pragma once

namespace win {

// One platform beep. Every beep of the program goes through here so tests
// can count them.
void Beep();
int beepCount();
void resetBeepCount();

} // namespace win
