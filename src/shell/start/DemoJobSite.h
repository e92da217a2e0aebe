#pragma once

namespace shell {

// The demonstration's job site, on the open company: the accepted
// extension estimate followed, some of its supplies ordered from their
// supplier, received and invoiced, part of them consumed, and a week of two
// employees' hours. False when part of it could not be made (the rest
// stays); true with nothing made when the company holds no example.
bool createDemoJobSite();

inline constexpr auto kDemoSite = "CH26002";

} // namespace shell
