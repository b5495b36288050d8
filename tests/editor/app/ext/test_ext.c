/* An extension library for the tests, whose answers the variable VX_TEST_EXT chooses (one
 * letter each): u answers 0 to VO_EXT_MENUS_READY; b answers a full menu that does not
 * parse; s sets the menu states itself (New greyed) and says so; k answers an accelerator
 * table (F12 runs 1524); r handles the right button. Built with NO_ENTRY it lacks the entry.
 * 1524 answers its value plus 1000; 1526 the last right-button code, 1527 its position.
 * 1328 writes "destroyed" to the file VX_TEST_EXT_LOG names. */
#include "vo_ext.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef NO_ENTRY

static int has(char c) {
    const char* mode = getenv("VX_TEST_EXT");
    return mode && strchr(mode, c) != NULL;
}

static intptr_t last_click_code, last_click_at;
static unsigned char keys[VO_EXT_KEY_TABLE_BYTES];

__attribute__((visibility("default"))) intptr_t VO_ExtensionProc(void* window, void* library,
                                                                 unsigned code, intptr_t value) {
    (void)window;
    (void)library;
    switch (code) {
    case VO_EXT_FULL_MENU:
        return has('b') ? (intptr_t) "menu \"&Tools\"\n  item \"&Run\" \"Runs\"\nend\n"
                        : (intptr_t) "menu \"&Tools\"\n  item \"&New\" 5001\n"
                                     "  item \"&Run\" \"Runs the tool\" 1524\nend\n"
                                     "menu \"&Windows\"\nend\n";
    case VO_EXT_WINDOW_MENU:
        return 2;
    case VO_EXT_MENUS_READY:
        return has('u') ? 0 : 1;
    case VO_EXT_SHORT_MENU:
        return (intptr_t) "menu \"&Start\"\n item \"&New\" 5001\n item \"&Run\" 1524\nend\n";
    case VO_EXT_MENU_STATES:
        if (!has('s')) return 0;
        ((const VO_MenuStates*)value)->set_item(((const VO_MenuStates*)value)->context, 5001, 0, -1);
        return 1;
    case VO_EXT_ACCELERATORS:
        if (!has('k')) return 0;
        memset(keys, 0, sizeof keys);
        keys[0] = 0x19; /* 12313, little-endian */
        keys[1] = 0x30;
        keys[3] = 0x7B; /* F12, no modifiers */
        keys[4] = 1524 & 0xFF;
        keys[5] = 1524 >> 8;
        return (intptr_t)keys;
    case VO_EXT_RIGHT_CLICK:
    case VO_EXT_RIGHT_CLICK_CONTROL:
    case VO_EXT_RIGHT_CLICK_SHIFT:
    case VO_EXT_RIGHT_CLICK_SHIFT_CONTROL:
        if (!has('r')) return 0;
        last_click_code = code;
        last_click_at = value;
        return 1;
    case VO_EXT_DESTROY: {
        const char* log = getenv("VX_TEST_EXT_LOG");
        FILE* f = log ? fopen(log, "w") : NULL;
        if (f) {
            fputs("destroyed", f);
            fclose(f);
        }
        return 0;
    }
    case 1524:
        return value + 1000;
    case 1526:
        return last_click_code;
    case 1527:
        return last_click_at;
    default:
        return 0;
    }
}

#else

__attribute__((visibility("default"))) int VO_SomethingElse(void) {
    return 0;
}

#endif
