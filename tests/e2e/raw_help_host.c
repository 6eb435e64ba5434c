#define _POSIX_C_SOURCE 200809L
/* A host with its own terminal handling, for tipsmith_help_show: raw
 * termios and the alternate screen of its own. "h" asks for help on the
 * context of argv[2]; then it writes what help returned, whether the
 * terminal modes are as before and the topic shown. "q" leaves.
 * Usage: raw_help_host HELP_DIR CONTEXT */
#include <stdio.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <tipsmith/help.h>

static int same_modes(const struct termios* a, const struct termios* b) {
    return a->c_iflag == b->c_iflag && a->c_oflag == b->c_oflag && a->c_cflag == b->c_cflag &&
           a->c_lflag == b->c_lflag && memcmp(a->c_cc, b->c_cc, sizeof a->c_cc) == 0;
}

static void say(const char* text) {
    if (write(STDOUT_FILENO, text, strlen(text)) < 0) return;
}

int main(int argc, char** argv) {
    struct termios shell, raw, after;
    tipsmith_help* h;
    char line[200];
    char c;
    if (argc < 3) return 2;
    h = tipsmith_help_open(argv[1]);
    if (h == NULL) return 3;
    tcgetattr(STDIN_FILENO, &shell);
    raw = shell;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO | ISIG);
    raw.c_iflag &= ~(tcflag_t)(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    say("\033[?1049h\033[H\033[2JRAW HOST: h for help, q to quit\r\n");
    while (read(STDIN_FILENO, &c, 1) == 1 && c != 'q') {
        if (c == 'h') {
            int r = tipsmith_help_show(h, argv[2]);
            tcgetattr(STDIN_FILENO, &after);
            snprintf(line, sizeof line,
                     "\033[H\033[2JRAW HOST AGAIN result=%d modes=%s topic=[%s] error=[%s]\r\n", r,
                     same_modes(&raw, &after) ? "same" : "changed", tipsmith_help_topic(h),
                     tipsmith_help_error(h));
            say(line);
        }
    }
    say("\033[?1049l");
    tcsetattr(STDIN_FILENO, TCSANOW, &shell);
    tipsmith_help_close(h);
    return 0;
}
