#pragma once

// Connects the estimate orders to the distributor link: sending, the news
// refresh and the reply window.
void installCsoOrderLink();
