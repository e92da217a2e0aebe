/*
 * Holds the one clipboard, built on the first call and then kept.
 */
#include "documents/engine/PressePapierLignes.h"

LineClipboard& PressePapierLignes()
{
    static LineClipboard presse;
    return presse;
}
