#pragma once

namespace shell {

// "frmParam": the layout designer of the open company, over the main
// window, which the menu then waits on.
void installLayoutDesigner();

} // namespace shell
