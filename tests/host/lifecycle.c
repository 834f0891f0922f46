// SPDX-License-Identifier: MIT
/*
 * lifecycle.c - a C host that walks the library through its states: loaded, initialised,
 * terminated and initialised again, with the callback table and the threading rule.
 */
#include "store_items.h"

#include <pthread.h>

// Accepts any event and does nothing. check_slot_bounds detaches slots 0 and 7 but not 3, so this
// function is still attached there when the library is initialised later.
static KROLIB_RESULT KROUI_CALL ignore_event(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                             void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    return KROLIB_OK;
}

/* Calls that need an initialised library; each must fail before init and after term. */
static void check_config_refused(const char* when) {
    // An unlikely value that shows whether a refused read wrote to its output: the check below
    // expects to find it unchanged.
    int32_t value = 0x7EEEEEEE;
    uintptr_t handle = 0;
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), &value, NULL), 1, "%s: get quality",
              when);
    check_int(value, 0x7EEEEEEE, "%s: get quality wrote", when);
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(0), &handle, NULL), 1, "%s: get handle",
              when);
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SYSTEM, ARG(0), ARG(1), NULL), 1, "%s: set background",
              when);
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(2), NULL, NULL), 1, "%s: show", when);
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(5), "title", NULL), 1, "%s: title", when);
}

// Slots 0 to 7 exist; 8, -1 and 0x7FFFFFFF are refused, and so is a NULL function for a valid
// slot. Runs before the first init, so the callback table must work without one.
static void check_slot_bounds(void) {
    static const struct {
        int slot;
        int with_function;
        int expected;
    } attach[] = {
        {0, 1, 0}, {7, 1, 0}, {3, 1, 0}, {8, 1, 1}, {-1, 1, 1}, {0x7FFFFFFF, 1, 1}, {0, 0, 1},
    };
    static const struct {
        int slot;
        // Slot 0 is listed twice on purpose: detaching a slot that is already empty succeeds as
        // well.
        int expected;
    } detach[] = {{0, 0}, {0, 0}, {7, 0}, {8, 1}, {-1, 1}, {100, 1}};
    for (size_t i = 0; i < sizeof attach / sizeof attach[0]; ++i)
        check_int(ui.AttachEventFunc((KROLIB_UI_EVENT)attach[i].slot,
                                     attach[i].with_function ? ignore_event : NULL),
                  attach[i].expected, "attach slot %d%s", attach[i].slot,
                  attach[i].with_function ? "" : " with NULL");
    for (size_t i = 0; i < sizeof detach / sizeof detach[0]; ++i)
        check_int(ui.DetachEventFunc((KROLIB_UI_EVENT)detach[i].slot), detach[i].expected,
                  "detach slot %d", detach[i].slot);
}

/* Every store item reads its default. */
static void check_defaults(const char* when) {
    for (size_t i = 0; i < STORE_ITEM_COUNT; ++i) {
        // Set afresh for each item, so a call that reports success without writing shows up as a
        // wrong default instead of passing on the previous item's value.
        int32_t value = 0x7EEEEEEE;
        check_int(get_store_item(&store_items[i], &value), 0, "%s: get %s", when,
                  store_items[i].name);
        check_int(value, store_items[i].default_value, "%s: default of %s", when,
                  store_items[i].name);
    }
}

// Run just before a term, so that defaults read after the next init must come from a new store and
// not from values left behind.
static void change_every_item(void) {
    for (size_t i = 0; i < STORE_ITEM_COUNT; ++i)
        check_int(set_store_item(&store_items[i]), 0, "set %s", store_items[i].name);
}

// The four thread bodies share one form: each makes a single library call and stores its result
// through the pointer given by run_on_other_thread.
static void* get_on_other_thread(void* result) {
    int32_t value = 0;
    *(KROLIB_RESULT*)result = ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), &value, NULL);
    return NULL;
}
static void* set_on_other_thread(void* result) {
    *(KROLIB_RESULT*)result = ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), ARG(1), NULL);
    return NULL;
}
static void* init_on_other_thread(void* result) {
    *(KROLIB_RESULT*)result = ui.Init();
    return NULL;
}
static void* term_on_other_thread(void* result) {
    *(KROLIB_RESULT*)result = ui.Term();
    return NULL;
}

// Callers expect 0 or 1, so the two odd values cannot pass for a real result: 0x55 means the body
// stored nothing, 0x66 that no thread was created. The join comes before the return because the
// body writes to this function's local variable.
static KROLIB_RESULT run_on_other_thread(void* (*body)(void*)) {
    KROLIB_RESULT result = (KROLIB_RESULT)0x55;
    pthread_t thread;
    if (pthread_create(&thread, NULL, body, &result) != 0)
        return (KROLIB_RESULT)0x66;
    pthread_join(thread, NULL);
    return result;
}

// Needs a terminated library, since it starts with its own init; that call is made on the main
// thread, the one that also made the first init.
static void check_threading_rule(void) {
    int32_t quality = 0;
    check_int(ui.Init(), 0, "init for the thread checks");
    check_int(run_on_other_thread(get_on_other_thread), 1, "get from another thread");
    check_int(run_on_other_thread(set_on_other_thread), 1, "set from another thread");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), &quality, NULL), 0,
              "get on the GUI thread");
    // 3 is the value of a fresh store; the other thread tried to set 1, so reading 1 here would
    // mean that its refused call took effect.
    check_int(quality, 3, "another thread changed the quality");
    // Term reports success on a foreign thread but must not end anything, which the read after it
    // proves.
    check_int(run_on_other_thread(term_on_other_thread), 0, "term from another thread");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), &quality, NULL), 0,
              "term from another thread disposed the library");
    check_int(ui.Term(), 0, "term on the GUI thread");
    // The library is terminated at this point, so the refusal comes from the thread and not from a
    // second init. The check after it confirms that the failed attempt left nothing usable.
    check_int(run_on_other_thread(init_on_other_thread), 1,
              "init on a thread other than the application's");
    check_config_refused("after an init on another thread");
}

// The order matters: the checks for the uninitialised state come before the first init, and each
// later section leaves the library terminated for the next one.
int main(void) {
    load_library();

    check_int(ui.GetVersion(), 1, "version before init");
    check_config_refused("before init");
    check_int(ui.Term(), 0, "term without init");
    check_int(ui.Term(), 0, "second term without init");
    check_slot_bounds();

    check_int(ui.Init(), 0, "first init");
    check_int(ui.GetVersion(), 1, "version while initialised");
    check_defaults("fresh");

    /* A second init fails and leaves the store as it was. */
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), ARG(1), NULL), 0, "set quality 1");
    check_int(ui.Init(), 1, "second init");
    {
        // Reads 1, the value set just above; a store rebuilt by the refused init would give the
        // default 3.
        int32_t quality = 0;
        ui.GetConfig(KROLIB_UI_CONFIG_SOUND, ARG(0), &quality, NULL);
        check_int(quality, 1, "second init replaced the store");
    }

    change_every_item();
    check_int(ui.Term(), 0, "term");
    check_int(ui.GetVersion(), 1, "version after term");
    check_config_refused("after term");
    check_int(ui.Term(), 0, "term after term");

    check_int(ui.Init(), 0, "init after term");
    check_defaults("after a term/init cycle");
    check_int(ui.Term(), 0, "term after the cycle");

    // The window is shown in each cycle so that term has a visible window to take down, not only a
    // hidden one.
    for (int cycle = 0; cycle < 20; ++cycle) {
        check_int(ui.Init(), 0, "init of cycle %d", cycle);
        check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(2), NULL, NULL), 0, "show in cycle %d",
                  cycle);
        check_int(ui.Term(), 0, "term of cycle %d", cycle);
    }

    check_threading_rule();
    return finish();
}
