#pragma once

// Which extra zones the survey window shows: 0 neither, 1 the designation,
// 2 the unit price, 3 both. Kept per workstation.
namespace surveyentry {

int readDisplayMode();
void writeDisplayMode(int mode);

inline bool showsDesignation(int mode) { return mode == 1 || mode == 3; }
inline bool showsUnitPrice(int mode) { return mode == 2 || mode == 3; }

} // namespace surveyentry
