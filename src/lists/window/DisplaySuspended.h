#pragma once

namespace lists {

class frmZUVListe;

// A long work over a list: its display waits, under the busy pointer, and
// always comes back.
class DisplaySuspended {
public:
    explicit DisplaySuspended(frmZUVListe* liste);
    ~DisplaySuspended();
    DisplaySuspended(const DisplaySuspended&) = delete;
    DisplaySuspended& operator=(const DisplaySuspended&) = delete;

private:
    frmZUVListe* liste_;
};

} // namespace lists
