#pragma once

// Opens the company this workstation used last ("DerSoc"), with the login,
// the version check and its reorganisation offer, the layout upgrade, the
// euro check and the alarms. A folder that is gone, or a refusal, leaves no
// company open and "DerSoc" rewritten with "-" and the folder.
void openLastFolder();
