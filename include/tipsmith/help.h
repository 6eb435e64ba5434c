#ifndef TIPSMITH_HELP_H
#define TIPSMITH_HELP_H
/*
 * Help for any text-mode application, through a small C interface (C99;
 * usable from C, C++ and any language with a C foreign-function interface).
 * Link with `pkg-config --cflags --libs tipsmith-help`, or the CMake target
 * tipsmith::help.
 *
 *   tipsmith_help *h = tipsmith_help_open("/usr/share/myapp/help");
 *   ...
 *   int r = tipsmith_help_show_curses(h, "CUST_ID");   (an ncurses host)
 *   if (r == TIPSMITH_ERROR) show_message(tipsmith_help_error(h));
 *   ...
 *   tipsmith_help_close(h);
 *
 * Help shows the topic whose heading line holds the context key (columns 39
 * to 72 of a "#$$" line of HELP.TXT), else the topic menu, with the same
 * windows and keys as F1 in an application written on the Tipsmith console:
 * Up and Down scroll, PgUp and PgDn move between topics, Alt-F1 gives the
 * topic menu, Alt-0 captures the screen, Esc leaves help.
 *
 * The mouse: where the terminal's entry names a mouse (terminfo kmous, as
 * the xterm family's do), help switches mouse reporting on while it is shown
 * (xterm modes 1000 and 1006) and off when it closes: the wheel scrolls
 * the page three lines a notch or moves in the topic menu, a click on a
 * menu entry opens it, a click on the scroll bar pages. Option "MOUSE" "OFF"
 * keeps reporting off. Over an ncurses host (tipsmith_help_show_curses) it
 * goes through curses' own mousemask(), and the host's mask is set again
 * when help closes, so a host that uses the mouse keeps it.
 *
 * Not thread-safe: call these functions from one thread at a time (no two
 * help handles may be shown at once either; they share the terminal).
 * No function ever ends the process or writes a file of the help directory.
 */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tipsmith_help tipsmith_help;

enum {
    TIPSMITH_SHOWN = 0,   /* the topic for the context was shown */
    TIPSMITH_MENU = 1,    /* no topic holds the context: the topic menu was shown */
    TIPSMITH_NO_HELP = 2, /* no HELP.DAT in the help directory: nothing shown */
    TIPSMITH_ERROR = -1   /* anything else: tipsmith_help_error() says what, in words */
};

/* The longest context key a heading line holds; a longer one is an error. */
#define TIPSMITH_CONTEXT_MAX 34

/*
 * The help of a directory, with or without its "/". Reads the topic index
 * of its HELP.DAT (not the text) and the palette. Never NULL except when out
 * of memory: a directory that does not exist, is not a directory or cannot
 * be read gives a handle whose tipsmith_help_error() says so and whose
 * tipsmith_help_show*() return TIPSMITH_ERROR; a directory without HELP.DAT
 * gives TIPSMITH_NO_HELP when help is asked for (and a HELP.DAT compiled
 * there later is found then).
 */
tipsmith_help* tipsmith_help_open(const char* help_dir);

/*
 * An option, named and valued as on the command line: "MONO" ("ON"/"OFF"),
 * "EXPLODE" ("ON"/"OFF": windows open growing from their centre), "EXPLINCR"
 * and "EXPLSPEED" (whole numbers: the step and pause of that opening),
 * "SHADOW" ("ON"/"OFF"), "CHARSET" ("AUTO", "UTF8", "CP437"), "MOUSE"
 * ("ON"/"OFF": "OFF" keeps the terminal's mouse reporting off; see below).
 * Names and values in any case. 0, or -1 for an unknown name or a bad value, when
 * tipsmith_help_error() names which.
 */
int tipsmith_help_option(tipsmith_help* h, const char* name, const char* value);

/* Topics in the database now (read again when HELP.DAT has changed); 0 when there is none. */
int tipsmith_help_topics(const tipsmith_help* h);

/* "" when the last call went well; else the reason, in words. Valid until the next call on h. */
const char* tipsmith_help_error(const tipsmith_help* h);

/*
 * For hosts with their own terminal handling (raw termios, their own
 * drawing): takes the terminal on stdin/stdout, shows help until the user
 * leaves it with Esc, and gives the terminal back. Needs stdin and stdout to
 * be a terminal of at least 80 x 25 (else TIPSMITH_ERROR, nothing changed).
 *
 * What it leaves: the terminal modes (termios) exactly as found; the
 * character set locale (LC_CTYPE) as found; signal handlers as found. The
 * screen: help draws on the top left 80 x 25 cells, which it blanks first,
 * so the host redraws its screen after the call. A host on the normal screen
 * of a terminal that reports its screen mode (DECRQM) gets help on the
 * alternate screen and its normal screen back untouched; a host already on
 * the alternate screen stays on it; when the terminal does not answer the
 * question within 200 ms, help stays on the screen the host is on.
 * Cursor shown, attributes reset.
 *
 * context: the context key (NULL or "" gives the topic menu; longer than
 * TIPSMITH_CONTEXT_MAX: TIPSMITH_ERROR).
 */
int tipsmith_help_show(tipsmith_help* h, const char* context);

/*
 * For ncurses hosts (linked with ncursesw, the library this one uses, after
 * initscr or newterm): help in a window of its own on the host's current
 * screen, over the host's visible cells, toned down as help always does. It
 * never creates a second curses screen, never writes stdscr and never
 * changes the host's colour pairs, keypad, echo or delay modes. The host's
 * screen comes back exactly (characters and colours), with its cursor
 * setting. Keys are read from stdin while help waits (blocking, no busy
 * loop); a resize during help is handed to the host as KEY_RESIZE after.
 * TIPSMITH_ERROR with nothing changed when there is no curses screen, the
 * screen is smaller than 80 x 25, or the host uses the narrow libncurses.
 * Glyphs above ASCII need the host to have set a UTF-8 locale
 * (setlocale(LC_ALL, "")) before initscr, as any ncursesw program does.
 */
int tipsmith_help_show_curses(tipsmith_help* h, const char* context);

/* The name of the topic last shown (trimmed), "" when none. Valid until the next call on h. */
const char* tipsmith_help_topic(const tipsmith_help* h);

/* Frees h; NULL is allowed. */
void tipsmith_help_close(tipsmith_help* h);

#ifdef __cplusplus
}
#endif

#endif /* TIPSMITH_HELP_H */
