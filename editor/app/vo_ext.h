/* vo_ext.h: the interface of a Vorelix extension library.
 *
 * An extension library is a shared library named vo_ext.so in the user's configuration
 * directory ($VORELIX_HOME, else $XDG_CONFIG_HOME/vorelix, else ~/.config/vorelix) or
 * beside the vorelix program. The configuration directory is asked first. The editor
 * loads it once at start-up (RTLD_NOW | RTLD_LOCAL), by its absolute path only: never from
 * the current directory or LD_LIBRARY_PATH. It loads only a regular file owned by the user
 * or by root that neither the group nor others may write; any other file is refused with a
 * message. Build one with:  cc -shared -fPIC -o vo_ext.so my_ext.c
 *
 * The library exports one function, VO_ExtensionProc. The editor calls it from its
 * user-interface thread only, with one of the codes below; the answer's meaning depends on
 * the code. Text and bytes the library answers stay the library's: the editor copies them
 * at once, so they need only last until the call after.
 */
#ifndef VO_EXT_H
#define VO_EXT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* window:  the frame window (its X11 window id, or 0 while it has none), except for
 *          VO_EXT_WINDOW_MENU and VO_EXT_MENUS_READY, where it is the full menu text the
 *          library answered to VO_EXT_FULL_MENU;
 * library: the library's own handle, as dlopen gave it;
 * code:    one of the VO_EXT_ codes;
 * value:   as the code says. */
typedef intptr_t (*VO_ExtensionProcType)(void* window, void* library, unsigned code,
                                         intptr_t value);

#define VO_EXT_ENTRY "VO_ExtensionProc"
#define VO_EXT_LIBRARY "vo_ext.so"

/* Making the menus at start-up. The full menu is the one shown while a document window
 * is open, the short menu the one shown while none is. */

/* answer: a menu text (below), or 0 for the built-in full menu */
#define VO_EXT_FULL_MENU 1324
/* answer: which popup of the full menu lists the document windows after its items (1 is
 * the first), or 0 */
#define VO_EXT_WINDOW_MENU 1325
/* answer: non-zero to use the full menu; 0 makes the editor use its built-in one */
#define VO_EXT_MENUS_READY 1326
/* answer: a menu text, or 0 for the built-in short menu */
#define VO_EXT_SHORT_MENU 1327
/* the frame is closing; the library is unloaded after this call */
#define VO_EXT_DESTROY 1328
/* after the key assignments are loaded. answer: a pointer to VO_EXT_KEY_TABLE_BYTES bytes
 * in the key file's format (below), or 0 for the built-in table */
#define VO_EXT_ACCELERATORS 1329
/* before a menu shows, while the library's full or short menu is in use. value: a const
 * VO_MenuStates*. answer: non-zero when the library has set the states itself; the editor
 * then changes none of them */
#define VO_EXT_MENU_STATES 1330

/* The right mouse button pressed in a document window with Alt up. value: the pointer's
 * screen position, x in the low 16 bits and y in the next 16. answer: non-zero when the
 * library handled it; the editor then does nothing more. */
#define VO_EXT_RIGHT_CLICK 1335               /* no modifier key */
#define VO_EXT_RIGHT_CLICK_CONTROL 1336       /* Control held */
#define VO_EXT_RIGHT_CLICK_SHIFT 1337         /* Shift held */
#define VO_EXT_RIGHT_CLICK_SHIFT_CONTROL 1338 /* Shift and Control held */
/* The library's own commands: a menu item, a key assignment, a toolbar button or a macro
 * with a command number in this range calls the entry with that number. value: the
 * command's parameter (0 from menus and keys). answer: the command's reply. */
#define VO_EXT_FIRST_COMMAND 1524
#define VO_EXT_LAST_COMMAND 2023

/* Setting menu item states from VO_EXT_MENU_STATES: `set_item(context, id, enabled,
 * checked)` for an item of the current menu bar by its command number; checked is 1 or 0,
 * or -1 for an item without a check mark. Items never set keep their state. */
typedef struct VO_MenuStates {
    void* context;
    void (*set_item)(void* context, int id, int enabled, int checked);
} VO_MenuStates;

/* The key file's format: the 16-bit little-endian header 12313 (0x3019), then 256 records
 * of 4 bytes: modifiers (2 Alt, 4 Shift, 8 Control, added), the virtual-key code (0: a free
 * record), the command number (16 bits, little-endian). The first record that matches a key
 * press runs its command; the table is consulted for keys no key assignment takes. */
#define VO_EXT_KEY_TABLE_BYTES 1026

/* A menu text: a NUL-terminated UTF-8 text (at most 65536 bytes) in the editor's menu-file
 * format, with an item's command number where a menu file has its script. One entry a line;
 * blank lines and lines starting with # are passed over; keywords are case-blind:
 *
 *     menu "&File"
 *         item "&New" 5001
 *         separator
 *         item "&Count words" "Counts the words of the document" 1524
 *         menu "&More"
 *             item "E&xit" 5014
 *         end
 *     end
 *     menu "&Help"
 *         item "&Index" 5083
 *     end
 *
 * The menu bar holds menus only; a menu holds items, separators and menus (8 deep at most).
 * Titles and help texts are in double quotes; inside them \" is a quote and \\ a
 * backslash. An item's number is a command number (1-65535): the editor's own (5001 New
 * ...) or the library's (1524-2023). The help text, at most 80 bytes, is the status-bar
 * help of the library's commands; the editor's own items show the editor's texts and help. */

#ifdef __cplusplus
}
#endif

#endif /* VO_EXT_H */
