/* The macro command library: drive a running Vorelix editor from any program.
 * Every export takes the editor's window (vormacro_find_editor()) first. Exports that send
 * return the editor's 32-bit reply; exports that post return non-zero when the message was
 * queued. A window that names no running editor makes sends return 0 and posts fail (0). */
#ifndef VORMACRO_H
#define VORMACRO_H

#include <stdint.h>

#define VX_API __attribute__((visibility("default")))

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
VX_API VxWindow vormacro_find_editor(void);

/* How the calling thread's last export went, apart from its value. */
enum {
    VORMACRO_OK = 0,
    VORMACRO_NO_EDITOR = 1, /* no editor could be reached */
    VORMACRO_LOST = 2,      /* the editor did not answer (it ended, or the time ran out) */
    VORMACRO_BUSY = 3,      /* not run: a dialog in the editor waits for the user */
    VORMACRO_FAILED = 4     /* run, but it needed a question nobody outside may be asked */
};
VX_API int vormacro_last_status(void);

/* The export with that ordinal (cast it to its own type), or null. */
typedef void (*VxExport)(void);
VX_API VxExport vormacro_by_ordinal(int ordinal);

/* The library's exit entry; returns 1. */
VX_API uint32_t WEP(int reserved);

#define VX_SIG_Command(name) VX_API uint32_t name(VxWindow window);
#define VX_SIG_Plain(name) VX_API uint32_t name(VxWindow window);
#define VX_SIG_Text(name) VX_API uint32_t name(VxWindow window, const char* text);
#define VX_SIG_TextOrDialog(name) VX_API uint32_t name(VxWindow window, const char* file_name);
#define VX_SIG_LineOrDialog(name) VX_API uint32_t name(VxWindow window, int32_t line);
#define VX_SIG_Number(name) VX_API uint32_t name(VxWindow window, int number);
#define VX_SIG_Find(name) VX_API uint32_t name(VxWindow window, const FindRequest* request);
#define VX_SIG_Change(name) VX_API uint32_t name(VxWindow window, const ChangeRequest* request);
#define VX_SIG_Buffer(name) VX_API uint32_t name(VxWindow window, char* buffer, unsigned size);
#define VX_SIG_Selection(name) VX_API uint32_t name(VxWindow window, char* first, char* second);
#define VX_SIG_RunCommand(name)                                                                    \
    VX_API uint32_t name(VxWindow window, int wait, int capture, const char* command_line);
#define VX_SIG_AddButton(name)                                                                     \
    VX_API uint32_t name(VxWindow window, int picture, int command, int last);
#define VX_SIG_DeleteButton(name) VX_API uint32_t name(VxWindow window, int first, int second);

#define EXPORT(ordinal, name, shape, drain, delivery, message, alternate) VX_SIG_##shape(name)
#include "exports.def"
#undef EXPORT

#ifdef __cplusplus
}
#endif

#endif
