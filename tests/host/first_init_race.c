// SPDX-License-Identifier: MIT
/*
 * first_init_race.c - two threads of a host make the first KROUI_Init at the same moment, before
 * any application exists: one wins and gets a working window, the other is refused, and the
 * process survives. Each round runs in a fresh child process, since only the first KROUI_Init
 * of a process creates the application.
 */
#include "host_test.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

enum { ROUNDS = 30, RACERS = 2 };

static pthread_barrier_t start_line;

struct racer {
    KROLIB_RESULT init;
    KROLIB_RESULT handle;
    KROLIB_RESULT title;
};

/* The winner uses its window on its own thread, then tears it down there. */
static void* race(void* arg) {
    struct racer* racer = arg;
    uintptr_t handle = 0;
    pthread_barrier_wait(&start_line);
    racer->init = ui.Init();
    if (racer->init != KROLIB_OK)
        return NULL;
    racer->handle =
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL);
    racer->title = ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "race", NULL);
    ui.Term();
    return NULL;
}

/* One round in this (child) process: its exit status is the number of failed checks. */
static int one_round(void) {
    pthread_t threads[RACERS];
    struct racer racers[RACERS];
    int winners = 0;
    checks_passed = checks_failed = 0; /* the parent's counts came along with the fork */
    load_library();
    memset(racers, 0, sizeof racers);
    pthread_barrier_init(&start_line, NULL, RACERS);
    for (int i = 0; i < RACERS; ++i)
        pthread_create(&threads[i], NULL, race, &racers[i]);
    for (int i = 0; i < RACERS; ++i)
        pthread_join(threads[i], NULL);
    for (int i = 0; i < RACERS; ++i) {
        if (racers[i].init != KROLIB_OK)
            continue;
        ++winners;
        check_int(racers[i].handle, KROLIB_OK, "winner reads its window handle");
        check_int(racers[i].title, KROLIB_OK, "winner sets its title");
    }
    check_int(winners, 1, "threads whose first KROUI_Init succeeded");
    fflush(stdout);
    return checks_failed;
}

int main(void) {
    for (int round = 0; round < ROUNDS; ++round) {
        int status = 0;
        fflush(stdout);
        const pid_t child = fork();
        if (child == 0)
            exit(one_round());
        if (child < 0 || waitpid(child, &status, 0) != child) {
            check(0, "round %d: no child", round);
            continue;
        }
        if (WIFSIGNALED(status))
            check(0, "round %d: the host died of signal %d", round, WTERMSIG(status));
        else
            check_int(WEXITSTATUS(status), 0, "round %d: failed checks", round);
    }
    return finish();
}
