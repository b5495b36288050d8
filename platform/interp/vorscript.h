// The script interpreter library's C interface, libvorscript.so. The editor loads the
// library by absolute path with dlopen and takes every entry by its name (ELF has no
// ordinals); the library knows nothing of the editor beyond the function table and the
// callback it is handed.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A text with its length (texts may hold any byte, NUL included).
typedef struct VsText {
    const char* data;
    size_t size;
} VsText;

// The number of argument texts every callback carries.
#define VS_ARGS 5

// Result kinds.
#define VS_RESULT_NUMBER 0
#define VS_RESULT_TEXT 1

// Status of a result: 0, or this for a function number the table does not list.
#define VS_STATUS_UNKNOWN_FUNCTION (-3)

// Protocol numbers handed back with every result.
#define VS_PROTOCOL_1 0x3003
#define VS_PROTOCOL_2 0x105

// Function numbers outside the table that the library may call back with.
#define VS_FN_START_OLE (-2)
#define VS_FN_STOP_OLE (-3)
// Asked between instructions while a script runs: the editor paints and serves requests;
// a result number other than 0 stops the script.
#define VS_FN_POLL (-4)
// The extension procedure KEYWORDHELP: the editor looks the current word up.
#define VS_FN_KEYWORD_HELP (-5)

// The result procedure the library hands with every call.
typedef int32_t (*VsResultProc)(int32_t status, uint16_t protocol1, uint16_t protocol2,
                                uint16_t context1, uint16_t context2, uint16_t kind, int32_t number,
                                const char* text, size_t text_size);

// The editor's callback: window; three ignored values; the function number; the result
// procedure; two context values; two ignored values; VS_ARGS argument texts (those beyond the
// function's argument count hold anything). Returns what the result procedure returns.
typedef int32_t (*VsCallback)(intptr_t window, uint16_t ignored1, uint16_t ignored2,
                              uint16_t ignored3, int32_t function, VsResultProc result,
                              uint16_t context1, uint16_t context2, uint16_t ignored4,
                              uint16_t ignored5, const VsText* args);

// The interface numbers of this edition.
#define VS_INTERFACE 0x300A
#define VS_INTERFACE_2 0x1305

// Control steps. Step 0: state and block null, value (VS_INTERFACE << 16) | VS_INTERFACE_2;
// returns the size of the state block, 0 when the numbers do not match. Step 1: block null,
// value the program's process id, text the program's name, ref the identification block
// (12 bytes). Step 2: block the work area, value the work-area factor, text the caption,
// ref the settings file's path. Step 3: block the string space, value its size, text the
// library's name. Step 99: value 0, text null, ref the callback. Steps 1-3 and 99 return
// non-zero on success.
typedef intptr_t (*VsControl)(intptr_t frame, void* state, void* block, int step, long value,
                              const char* text, const void* ref);
// Runs a script text (NUL-terminated); non-zero when it ran to its end. `table` is the
// function table: 24-byte entries ended by number 9999.
typedef int (*VsRun)(intptr_t owner, void* state, const char* text, VsCallback callback,
                     const void* table);
// Builds a script menu from a menu file: a menu handle (a const VsMenu*, valid until the
// next build of that kind or the final step), or 0; vorscript_last_error tells why.
typedef intptr_t (*VsLoadMenu)(void* state, intptr_t frame, int first_id, int last_id,
                               void* menu_record, const char* program, void* link, int zero);
// The menu record handed with every menu call: the first word belongs to the library, the
// name is the menu file's full path, the kind tells the menus apart (0 utility, 1 macro).
#define VS_MENU_NAME_SIZE 4096
typedef struct VsMenuRecord {
    uint32_t library_word;
    char name[VS_MENU_NAME_SIZE];
    uint16_t kind;
} VsMenuRecord;

// A built menu as the editor shows it: its entries in order; a submenu's own entries follow
// it up to the matching VS_MENU_END. Titles mark their access key with '&'.
#define VS_MENU_ITEM 0
#define VS_MENU_SEPARATOR 1
#define VS_MENU_SUBMENU 2
#define VS_MENU_END 3
typedef struct VsMenuEntry {
    int kind;
    int id; /* items: the command number */
    const char* title;
} VsMenuEntry;
typedef struct VsMenu {
    size_t count;
    const VsMenuEntry* entries;
} VsMenu;

// The script text of a menu item (id 0: the start-up script): 0 none, -1 a menu file changed
// on disk since it was last read (build both menus again), else a text the editor frees
// with free().
typedef intptr_t (*VsMenuScript)(void* state, intptr_t frame, int id, int missing_ok, int first_id,
                                 int last_id, void* menu_record, const char* program);
// The status help of a menu item into `buffer` (left as it is for an item without help);
// 4 when the item is not in that menu.
typedef int (*VsMenuHelp)(void* state, intptr_t frame, int item, uint32_t flags, int first_id,
                          int last_id, char* buffer, int size, void* menu_record, int one);
// Sees a key first; non-zero when the interpreter used it.
typedef int (*VsKeyHook)(void* state, intptr_t frame, uint32_t message, uint32_t wparam,
                         void* link);
// Receives the program's identification texts.
typedef int (*VsIdentify)(void* state, int zero, const char* title, const char* ident,
                          int ident_number, int zero2, int zero3);
// Only has to exist.
typedef int (*VsPresent)(void);
// The reason the last run or menu build failed ("file:line: reason"), empty after a success;
// *stopped is set when the script was stopped on request rather than by an error.
typedef const char* (*VsLastError)(void* state, int* stopped);

// The entries by name, in the roles of the old ordinals.
#define VS_ENTRY_CONTROL "vorscript_control"         /* 23 */
#define VS_ENTRY_RUN "vorscript_run"                 /* 24 */
#define VS_ENTRY_LOAD_MENU "vorscript_load_menu"     /* 16 */
#define VS_ENTRY_MENU_SCRIPT "vorscript_menu_script" /* 26 */
#define VS_ENTRY_MENU_HELP "vorscript_menu_help"     /* 27 */
#define VS_ENTRY_KEY_HOOK "vorscript_key_hook"       /* 29 */
#define VS_ENTRY_IDENTIFY "vorscript_identify"       /* 30 */
#define VS_ENTRY_PRESENT "vorscript_present"         /* 15 */
#define VS_ENTRY_LAST_ERROR "vorscript_last_error"   /* ours */

// The library's file name.
#define VS_LIBRARY_NAME "libvorscript.so"

#ifdef __cplusplus
}
#endif
