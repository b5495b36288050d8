/* A sample extension library for Vorelix: a smaller menu bar with a "Sample" popup of two
 * commands of its own. Build it as vo_ext.so and put it in the configuration directory:
 *
 *     cc -shared -fPIC -o ~/.config/vorelix/vo_ext.so sample_ext.c
 *
 * Sample > Count counts its own uses and answers the new count; Sample > Calls so far
 * answers the count without changing it (a macro reads it with the command's reply). */
#include "vo_ext.h"

#include <stddef.h>

enum { kCount = VO_EXT_FIRST_COMMAND, kCallsSoFar = VO_EXT_FIRST_COMMAND + 1 };

static const char kFullMenu[] =
    "# The full menu: while a document window is open.\n"
    "menu \"&File\"\n"
    "    item \"&New\" 5001\n"
    "    item \"&Open...\" 5002\n"
    "    item \"&Save\" 5006\n"
    "    item \"&Close\" 5078\n"
    "    separator\n"
    "    item \"E&xit\" 5014\n"
    "end\n"
    "menu \"&Edit\"\n"
    "    item \"&Undo\" 5015\n"
    "    item \"&Redo\" 5016\n"
    "    separator\n"
    "    item \"Cu&t\" 5017\n"
    "    item \"&Copy\" 5018\n"
    "    item \"&Paste\" 5019\n"
    "    separator\n"
    "    item \"Select &All\" 5035\n"
    "end\n"
    "menu \"&Search\"\n"
    "    item \"&Find...\" 5059\n"
    "    item \"Find &Next\" 5060\n"
    "    item \"&Change...\" 5061\n"
    "    item \"&Go to Line...\" 5056\n"
    "end\n"
    "menu \"&Window\"\n"
    "    item \"&Tile\" 5079\n"
    "    item \"&Cascade\" 5080\n"
    "    item \"Close &All\" 5082\n"
    "end\n"
    "menu \"Sa&mple\"\n"
    "    item \"&Count\" \"Counts this command's uses\" 1524\n"
    "    item \"Calls &so far\" \"Tells how often Count ran\" 1525\n"
    "end\n"
    "menu \"&Help\"\n"
    "    item \"&Index\" 5083\n"
    "    item \"&About Vorelix...\" 5089\n"
    "end\n";

enum { kWindowPopup = 4 }; /* "&Window" */

static const char kShortMenu[] =
    "# The short menu: while no document window is open.\n"
    "menu \"&File\"\n"
    "    item \"&New\" 5001\n"
    "    item \"&Open...\" 5002\n"
    "    separator\n"
    "    item \"E&xit\" 5014\n"
    "end\n"
    "menu \"Sa&mple\"\n"
    "    item \"&Count\" \"Counts this command's uses\" 1524\n"
    "    item \"Calls &so far\" \"Tells how often Count ran\" 1525\n"
    "end\n"
    "menu \"&Help\"\n"
    "    item \"&Index\" 5083\n"
    "end\n";

static intptr_t count;

__attribute__((visibility("default"))) intptr_t VO_ExtensionProc(void* window, void* library,
                                                                 unsigned code, intptr_t value) {
    (void)window;
    (void)library;
    (void)value;
    switch (code) {
    case VO_EXT_FULL_MENU:
        return (intptr_t)kFullMenu;
    case VO_EXT_WINDOW_MENU:
        return kWindowPopup;
    case VO_EXT_MENUS_READY:
        return 1;
    case VO_EXT_SHORT_MENU:
        return (intptr_t)kShortMenu;
    case kCount:
        return ++count;
    case kCallsSoFar:
        return count;
    default: /* the built-in accelerators, menu states and right button */
        return 0;
    }
}
