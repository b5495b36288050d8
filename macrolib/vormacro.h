/* The macro command library: drive a running Vorelix editor from any program.
 * Every export takes the editor's window (vormacro_find_editor()) first. Exports that send
 * return the editor's 32-bit reply; exports that post return non-zero when the message was
 * queued. A window that names no running editor makes sends return 0 and posts fail (0). */
#ifndef VORMACRO_H
#define VORMACRO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A running editor, as the message bus names it (its process id); 0 is none. */
typedef int32_t VxWindow;

/* Flags of a find or change request. */
enum {
    VX_FIND_REPORT = 1,    /* tell the user with a message box when not found */
    VX_FIND_DIALOG = 2,    /* open the interactive dialog instead of searching */
    VX_FIND_CASE = 4,      /* match upper and lower case exactly */
    VX_FIND_FORWARD = 8,   /* search forward (clear: backward) */
    VX_CHANGE_ALL = 16,    /* change all occurrences */
    VX_CHANGE_CONFIRM = 32 /* confirm before each change */
};

typedef struct FindRequest {
    uint16_t flags;
    const char* text;
} FindRequest;

typedef struct ChangeRequest {
    uint16_t flags;
    const char* text;
    const char* replacement;
} ChangeRequest;

/* The oldest running editor of this user, or 0 when none runs. */
VxWindow vormacro_find_editor(void);

/* The export with that ordinal (cast it to its own type), or null. */
typedef void (*VxExport)(void);
VxExport vormacro_by_ordinal(int ordinal);

/* The library's exit entry; returns 1. */
uint32_t WEP(int reserved);

#define VX_SIG_Command(name) uint32_t name(VxWindow window);
#define VX_SIG_Plain(name) uint32_t name(VxWindow window);
#define VX_SIG_Text(name) uint32_t name(VxWindow window, const char* text);
#define VX_SIG_TextOrDialog(name) uint32_t name(VxWindow window, const char* file_name);
#define VX_SIG_LineOrDialog(name) uint32_t name(VxWindow window, int32_t line);
#define VX_SIG_Number(name) uint32_t name(VxWindow window, int number);
#define VX_SIG_Find(name) uint32_t name(VxWindow window, const FindRequest* request);
#define VX_SIG_Change(name) uint32_t name(VxWindow window, const ChangeRequest* request);
#define VX_SIG_Buffer(name) uint32_t name(VxWindow window, char* buffer, unsigned size);
#define VX_SIG_Selection(name) uint32_t name(VxWindow window, char* first, char* second);
#define VX_SIG_RunCommand(name) \
    uint32_t name(VxWindow window, int wait, int capture, const char* command_line);
#define VX_SIG_AddButton(name) uint32_t name(VxWindow window, int picture, int command, int last);
#define VX_SIG_DeleteButton(name) uint32_t name(VxWindow window, int first, int second);

#define EXPORT(ordinal, name, shape, drain, delivery, message, alternate) VX_SIG_##shape(name)
#include "exports.def"
#undef EXPORT

#ifdef __cplusplus
}
#endif

#endif
