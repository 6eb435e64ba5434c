#define _POSIX_C_SOURCE 200809L
/* An ncurses form for tipsmith_help_show_curses: a title in colour, a field
 * that typing fills, a status line. F1 opens help on argv[2]; F2 writes on
 * the status line what help returned and the topic shown; arrow keys are
 * named there (the keypad still decoded); a resize is named there; F10
 * leaves. With a third word "mouse" the form uses the mouse itself (a
 * click is named on the status line). Usage: curses_help_host HELP_DIR
 * CONTEXT [mouse] */
#include <curses.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include <tipsmith/help.h>

static void status(const char* text) {
    move(23, 0);
    clrtoeol();
    mvaddstr(23, 0, text);
}

int main(int argc, char** argv) {
    tipsmith_help* h;
    char field[41] = "";
    char line[200];
    int last = -9;
    int ch;
    int row;
    if (argc < 3) return 2;
    h = tipsmith_help_open(argv[1]);
    if (h == NULL) return 3;
    setlocale(LC_ALL, "");
    initscr();
    start_color();
    init_pair(1, COLOR_YELLOW, COLOR_BLUE);
    init_pair(2, COLOR_BLACK, COLOR_CYAN);
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    if (argc > 3 && strcmp(argv[3], "mouse") == 0)
        mousemask(BUTTON1_CLICKED | BUTTON1_PRESSED, NULL);
    attron(COLOR_PAIR(1) | A_BOLD);
    mvaddstr(0, 0,
             " CUSTOMER FORM                                                                  ");
    attroff(COLOR_PAIR(1) | A_BOLD);
    for (row = 2; row < 22; row += 2)
        mvprintw(row, 2, "Line %02d: some text of the form \xe2\x94\x82 %d", row, row * 7);
    attron(COLOR_PAIR(2));
    mvaddstr(3, 20, "Name: [                                        ]");
    attroff(COLOR_PAIR(2));
    status("F1 help  F2 result  F10 quit");
    move(3, 27);
    refresh();
    while ((ch = getch()) != KEY_F(10)) {
        if (ch == KEY_F(1)) {
            last = tipsmith_help_show_curses(h, argv[2]);
        } else if (ch == KEY_F(2)) {
            snprintf(line, sizeof line, "result=%d topic=[%s] error=[%s]", last,
                     tipsmith_help_topic(h), tipsmith_help_error(h));
            status(line);
        } else if (ch == KEY_DOWN) {
            status("key: down");
        } else if (ch == KEY_MOUSE) {
            MEVENT event;
            if (getmouse(&event) == OK) {
                snprintf(line, sizeof line, "mouse at %d,%d", event.y, event.x);
                status(line);
            }
        } else if (ch == KEY_RESIZE) {
            status("key: resize");
        } else if (ch >= ' ' && ch < 127 && strlen(field) < 40) {
            size_t n = strlen(field);
            field[n] = (char)ch;
            field[n + 1] = '\0';
            attron(COLOR_PAIR(2));
            mvaddstr(3, 27, field);
            attroff(COLOR_PAIR(2));
        }
        move(3, 27 + (int)strlen(field));
        refresh();
    }
    endwin();
    tipsmith_help_close(h);
    return 0;
}
