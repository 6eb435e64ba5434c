/* curses-form: a small order form written on plain ncurses, in C99, whose
 * fields have context help. F1 shows the topic of the field the cursor is
 * in, F2 the topic menu; the library draws help over this program's own
 * screen and gives it back as it was.
 *
 *   curses-form [HELP_DIR]      (default: the current directory)
 *
 * Build it as README "An ncurses application" says, against the installed
 * package: cc -std=c99 curses_form.c $(pkg-config --cflags --libs tipsmith-help ncursesw)
 */
/* nl_langinfo; ncursesw's own flags may have asked for it already. */
#ifndef _XOPEN_SOURCE
#define _XOPEN_SOURCE 600
#endif

#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include <curses.h>
#include <tipsmith/help.h>

enum { kPairTitle = 1, kPairLabel, kPairField, kPairActive, kPairStatus, kPairKeys };
enum { kFieldCol = 24, kMaxWidth = 30, kStatusRow = 22, kKeysRow = 23, kContextRow = 24 };

struct field {
    const char* label;
    int row;
    int width;
    const char* context; /* the key that the field's topic heading holds */
    char value[kMaxWidth + 1];
};

static struct field fields[] = {
    {"Customer number", 4, 6, "CUST_ID", ""}, {"Customer name", 6, 30, "CUST_NAME", ""},
    {"Order date", 9, 10, "ORD_DATE", ""},    {"Product code", 12, 8, "PROD_CODE", ""},
    {"Quantity", 14, 5, "QUANTITY", ""},
};
enum { kFields = (int)(sizeof fields / sizeof fields[0]) };

/* No topic holds the empty context: help opens on its topic menu. */
static const char kMenuContext[] = "";

static void draw_field(int i, int active) {
    const struct field* f = &fields[i];
    attrset(COLOR_PAIR(active ? kPairActive : kPairField));
    mvprintw(f->row, kFieldCol, "%-*s", f->width, f->value);
    if (active) {
        attrset(COLOR_PAIR(kPairKeys));
        move(kContextRow, 0);
        clrtoeol();
        mvprintw(kContextRow, 1, "Context key: %s", f->context);
    }
}

static void draw_form(int topics) {
    int i;
    attrset(A_NORMAL);
    erase();
    attrset(COLOR_PAIR(kPairTitle) | A_BOLD);
    mvprintw(0, 0, "%-80s", "  ORDERDESK  New order");
    mvprintw(0, 58, "%3d help topics", topics);
    for (i = 0; i < kFields; ++i) {
        attrset(COLOR_PAIR(kPairLabel));
        mvprintw(fields[i].row, 4, "%s", fields[i].label);
        draw_field(i, 0);
    }
    attrset(COLOR_PAIR(kPairKeys));
    mvprintw(kKeysRow, 1, "F1 Help  F2 Help topics  Tab/Enter next  Up previous  Esc/F10 quit");
}

/* What the last call of help did, in the words of this form. */
static void report(const tipsmith_help* help, int outcome) {
    attrset(COLOR_PAIR(kPairStatus));
    move(kStatusRow, 0);
    clrtoeol();
    switch (outcome) {
        case TIPSMITH_SHOWN:
            mvprintw(kStatusRow, 1, "Help shown: %s", tipsmith_help_topic(help));
            break;
        case TIPSMITH_MENU:
            mvprintw(kStatusRow, 1, "Topic menu shown; last topic: %s", tipsmith_help_topic(help));
            break;
        case TIPSMITH_NO_HELP:
            mvprintw(kStatusRow, 1, "No help: %.60s", tipsmith_help_error(help));
            break;
        default:
            mvprintw(kStatusRow, 1, "Help failed: %.60s", tipsmith_help_error(help));
            break;
    }
}

/* Glyphs of help above 127 need a UTF-8 locale; the user's own if it is one. */
static void set_utf8_locale(void) {
    if (!setlocale(LC_ALL, "") || strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_ALL, "C.UTF-8");
}

int main(int argc, char** argv) {
    const char* help_dir = argc > 1 ? argv[1] : ".";
    tipsmith_help* help = tipsmith_help_open(help_dir);
    int current = 0;
    int done = 0;
    if (!help) {
        fputs("curses-form: out of memory\n", stderr);
        return 1;
    }

    set_utf8_locale();
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    start_color();
    init_pair(kPairTitle, COLOR_WHITE, COLOR_BLUE);
    init_pair(kPairLabel, COLOR_YELLOW, COLOR_BLACK);
    init_pair(kPairField, COLOR_BLACK, COLOR_CYAN);
    init_pair(kPairActive, COLOR_WHITE, COLOR_RED);
    init_pair(kPairStatus, COLOR_GREEN, COLOR_BLACK);
    init_pair(kPairKeys, COLOR_CYAN, COLOR_BLACK);
    draw_form(tipsmith_help_topics(help));

    while (!done) {
        struct field* f = &fields[current];
        const int len = (int)strlen(f->value);
        int key;
        draw_field(current, 1);
        move(f->row, kFieldCol + (len < f->width ? len : f->width - 1));
        refresh();
        key = getch();
        switch (key) {
            case KEY_F(1):
                report(help, tipsmith_help_show_curses(help, f->context));
                break;
            case KEY_F(2):
                report(help, tipsmith_help_show_curses(help, kMenuContext));
                break;
            case '\t':
            case '\n':
            case '\r':
            case KEY_ENTER:
            case KEY_DOWN:
                draw_field(current, 0);
                current = (current + 1) % kFields;
                break;
            case KEY_BTAB:
            case KEY_UP:
                draw_field(current, 0);
                current = (current + kFields - 1) % kFields;
                break;
            case KEY_BACKSPACE:
            case 127:
            case '\b':
                if (len > 0) f->value[len - 1] = '\0';
                break;
            case KEY_RESIZE:
                draw_form(tipsmith_help_topics(help));
                break;
            case 27:
            case KEY_F(10):
                done = 1;
                break;
            default:
                if (key >= 32 && key < 127 && len < f->width) {
                    f->value[len] = (char)key;
                    f->value[len + 1] = '\0';
                }
                break;
        }
    }
    endwin();
    tipsmith_help_close(help);
    return 0;
}
