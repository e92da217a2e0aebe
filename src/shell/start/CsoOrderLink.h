#pragma once

// Connects the estimate orders to the distributor link: sending, the news
// refresh and the reply window.
void installCsoOrderLink();

class QString;

// The distributor's news refreshed into `folder` under a progress window
// whose Annuler stops the download.
void refreshCsoNews(const QString& folder);
