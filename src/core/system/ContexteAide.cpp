/*
 * Maps help codes to topic numbers through a fixed table; a code absent from it, such as 2, 9 or
 * 12, gives 0.
 */
#include "core/system/ContexteAide.h"

int ContexteAide(int code)
{
    switch (code) {
    case 1: return 5011;
    case 3: return 6051;
    case 4: return 6057;
    case 5: return 6058;
    case 6: return 6062;
    case 7: return 6066;
    case 8: return 6068;
    case 10: return 6064;
    case 11: return 5012;
    case 13: return 6034;
    case 14: return 6035;
    case 15: return 6046;
    case 16: return 6060;
    case 17: return 6061;
    case 18: return 6098;
    case 19: return 6100;
    case 20: return 6002;
    case 21: return 6059;
    default: return 0;
    }
}
