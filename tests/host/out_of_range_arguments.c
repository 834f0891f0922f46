// SPDX-License-Identifier: MIT
/* A C host may pass any 32-bit number where the interface takes an enumeration: numbers
 * outside the slots and categories are refused, in every state, and nothing else happens. */
#include <kroui/kroui.h>

#include <dlfcn.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>

// Loads libui.so with dlopen, looks up six functions by name and runs two tables of bad numbers
// through them twice, calling KROUI_Init between the passes. A number that is accepted is printed
// and counted and the loops go on, so one run shows all the wrong answers. The exit status is 1
// when the count is not zero, or when the library, a symbol or KROUI_Init fails.
typedef KROLIB_RESULT (*InitFunc)(void);
typedef KROLIB_RESULT (*AttachFunc)(KROLIB_UI_EVENT, KROLIB_UI_EVENT_FUNC);
typedef KROLIB_RESULT (*DetachFunc)(KROLIB_UI_EVENT);
typedef KROLIB_RESULT (*ConfigFunc)(KROLIB_UI_CONFIG, void*, void*, void*);

static const int32_t bad_slots[] = {-1, 8, 9, INT32_MIN, INT32_MAX};
// Category 10 is used by the items of store_items.h, so 11 is the first number past it. The
// negative values and the int32_t limits catch a range check that tests one side only.
static const int32_t bad_categories[] = {-1, 11, 12, INT32_MIN, INT32_MAX};

// Gives attach a real function pointer, so that a refusal comes from the slot number and not from
// a missing callback.
static KROLIB_RESULT KROUI_CALL never(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                      void* a4) {
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    return KROLIB_OK;
}

int main(void) {
    void* ui = dlopen("libui.so", RTLD_NOW | RTLD_LOCAL);
    InitFunc init, term;
    AttachFunc attach;
    DetachFunc detach;
    ConfigFunc get, set;
    int32_t value = 0;
    int failures = 0, round;
    size_t i;

    if (ui == NULL) {
        fprintf(stderr, "out_of_range_arguments: %s\n", dlerror());
        return 1;
    }
    init = (InitFunc)dlsym(ui, "KROUI_Init");
    term = (InitFunc)dlsym(ui, "KROUI_Term");
    attach = (AttachFunc)dlsym(ui, "KROUI_AttachEventFunc");
    detach = (DetachFunc)dlsym(ui, "KROUI_DetachEventFunc");
    get = (ConfigFunc)dlsym(ui, "KROUI_GetConfig");
    set = (ConfigFunc)dlsym(ui, "KROUI_SetConfig");
    if (!init || !term || !attach || !detach || !get || !set)
        return 1;

    /* Round 0 before KROUI_Init, round 1 while initialised. */
    for (round = 0; round < 2; ++round) {
        for (i = 0; i < sizeof bad_slots / sizeof bad_slots[0]; ++i) {
            // Once attach has accepted a number, || skips detach, so a bad slot counts at most
            // once a round.
            if (attach((KROLIB_UI_EVENT)bad_slots[i], never) != KROLIB_FAILED ||
                detach((KROLIB_UI_EVENT)bad_slots[i]) != KROLIB_FAILED) {
                fprintf(stderr, "out_of_range_arguments: slot %d accepted\n", (int)bad_slots[i]);
                ++failures;
            }
        }
        for (i = 0; i < sizeof bad_categories / sizeof bad_categories[0]; ++i) {
            const KROLIB_UI_CONFIG category = (KROLIB_UI_CONFIG)bad_categories[i];
            if (get(category, NULL, &value, NULL) != KROLIB_FAILED ||
                set(category, NULL, NULL, NULL) != KROLIB_FAILED) {
                fprintf(stderr, "out_of_range_arguments: category %d accepted\n",
                        (int)bad_categories[i]);
                ++failures;
            }
        }
        // Comes after both tables, so round 0 has finished with the library uninitialised before
        // round 1 repeats the same calls.
        if (round == 0 && init() != KROLIB_OK) {
            fprintf(stderr, "out_of_range_arguments: KROUI_Init failed\n");
            return 1;
        }
    }
    term();
    return failures == 0 ? 0 : 1;
}
