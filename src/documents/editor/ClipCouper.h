#pragma once

namespace body {

class BodyDocument;

// Copies lines `premiere` to `derniere` into the shared line clipboard,
// then deletes them as a deleted selection, once its question is answered
// Oui. Returns the line the cursor goes to, 0 when nothing was deleted.
int ClipCouper(BodyDocument& doc, int premiere, int derniere);

} // namespace body
