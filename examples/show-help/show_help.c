/* show-help: context help from any C program that does its own terminal
 * handling (or none): the library takes the terminal for the time help is
 * shown and gives it back as it found it.
 *
 *   show-help HELP_DIR [CONTEXT]
 *
 * Shows the topic of HELP_DIR whose heading holds CONTEXT (the topic menu
 * when none does or no CONTEXT is given), then prints what happened, the
 * topic shown and the number of topics. Exit status: 0 help was shown, 1 no help,
 * 2 an error.
 *
 *   cc -std=c99 show_help.c $(pkg-config --cflags --libs tipsmith-help)
 */
#include <stdio.h>

#include <tipsmith/help.h>

int main(int argc, char** argv) {
    static const char* const outcomes[] = {"shown", "menu", "no help"};
    tipsmith_help* help;
    int outcome;
    if (argc < 2 || argc > 3) {
        fputs("usage: show-help HELP_DIR [CONTEXT]\n", stderr);
        return 2;
    }
    help = tipsmith_help_open(argv[1]);
    if (!help) {
        fputs("show-help: out of memory\n", stderr);
        return 2;
    }
    /* Help may draw on the screen this program is on: report after it. */
    outcome = tipsmith_help_show(help, argc == 3 ? argv[2] : "");
    printf("outcome: %s\n", outcome >= 0 && outcome <= 2 ? outcomes[outcome] : "error");
    /* The error is the last call's: ask for it before any other call. */
    printf("error: %s\n", tipsmith_help_error(help));
    printf("topic: %s\n", tipsmith_help_topic(help));
    printf("topics: %d\n", tipsmith_help_topics(help));
    tipsmith_help_close(help);
    return outcome == TIPSMITH_SHOWN || outcome == TIPSMITH_MENU ? 0
           : outcome == TIPSMITH_NO_HELP                         ? 1
                                                                 : 2;
}
