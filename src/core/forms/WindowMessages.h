#pragma once

// The Esc poll of long work, `TraiteMessagesAttente`, is the platform's.
#include "platform/win/PendingInput.h"

class QWidget;

// Clicks a control as the user would: a left button down then up at its
// point (1, 1), posted so that they arrive through the event loop.
void EnvoieMessageFenetre(QWidget* controle);
