#pragma once

#include <QString>

// The drive letters of the shared settings, section "Lecteurs": each key a
// letter, each value its drive type and its folder ("5;/media/cdrom").
// "A" and "B" are the diskettes.
void ChargeLecteurs();

// The letters of the drives of one type (5: CD-ROM), e.g. "DE".
QString ListeLecteurs(int typeLecteur);
