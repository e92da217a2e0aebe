#pragma once

// The controls a window header names without drawing them in.
namespace ctl {
class StdBout;
class StdCarre;
class StdCoche;
class StdLabel;
class StdSais;
} // namespace ctl
