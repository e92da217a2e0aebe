#pragma once

// Registers the tooltip, the tip of the day and the about box under the names
// the main window and the menus call them by; the release takes them back.
namespace tips {

void registerEntryPoints();
void releaseEntryPoints();

} // namespace tips
