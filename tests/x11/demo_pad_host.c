// SPDX-License-Identifier: MIT
/*
 * demo_pad_host.c - the demo host reads a pad through an assignment the player makes in the
 * settings dialog: kroui-demo runs with its virtual pad, whose button 1 goes down for half of
 * every second; pad 1's up (a cursor key in the demo's settings) is clicked and takes that button
 * by polling, "OK" stores it, and the demo then prints pad 1 holding up while the game runs.
 */
#include "pad_dialog_driver.h"

#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>

static pid_t demo;
static FILE* demo_output;

/* The suite names the demo it built in KROUI_DEMO. */
static void start_demo(const char* program) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        driver_fail("no pipe");
    demo = fork();
    if (demo == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM); /* a failing test takes the demo with it */
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        execl(program, "kroui-demo", "--virtual-pad", "--seconds", "60", (char*)NULL);
        _exit(127);
    }
    close(pipe_ends[1]);
    demo_output = fdopen(pipe_ends[0], "r");
    if (demo < 0 || demo_output == NULL)
        driver_fail("cannot start the demo");
}

/* Reads the demo's lines until one contains `text`; that line is left in `line`. */
static void wait_for_line(const char* text, char* line, size_t size) {
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long waited =
            (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        struct pollfd ready = {fileno(demo_output), POLLIN, 0};
        if (waited > WAIT_MS || poll(&ready, 1, (int)(WAIT_MS - waited)) <= 0) {
            printf("FAIL: the demo never printed \"%s\"\n", text);
            driver_fail("demo output");
        }
        if (fgets(line, (int)size, demo_output) == NULL)
            driver_fail("the demo ended early");
        if (strstr(line, text) != NULL)
            return;
    }
}

int main(void) {
    Driver driver;
    char line[512];
    unsigned long handle = 0;
    int status = 0;

    alarm(120);
    const char* program = getenv("KROUI_DEMO");
    if (program == NULL) {
        printf("skipped: KROUI_DEMO does not name a demo host (built without it)\n");
        return 0;
    }
    memset(&driver, 0, sizeof driver);
    driver.display = open_player_display();
    if (driver.display == NULL)
        return 2;
    start_demo(program);
    wait_for_line("host: main window 0x", line, sizeof line);
    handle = strtoul(strstr(line, "0x") + 2, NULL, 16);
    driver.main_window = (Window)handle;

    open_gamepad_page(&driver);
    click(&driver, PAD_UP_BUTTON);
    sleep_ms(1500); /* the virtual pad's button goes down within a second */
    click(&driver, OK_BUTTON);
    wait_for_line("host: pad 1 holds up", line, sizeof line);
    printf("demo: %s", line);

    kill(demo, SIGTERM);
    wait_for_line("host: terminated cleanly", line, sizeof line);
    waitpid(demo, &status, 0);
    XCloseDisplay(driver.display);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        driver_fail("the demo did not end cleanly");
    printf("1 passed, 0 failed\n");
    return 0;
}
