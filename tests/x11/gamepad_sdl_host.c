// SPDX-License-Identifier: MIT
/*
 * gamepad_sdl_host.c - a C host that uses SDL's joysticks itself, as emulator hosts do, while the
 * player assigns its pads in the settings dialog under a real X server.
 *
 * Three rounds, each with an SDL virtual pad of the host's:
 *   1. the dialog polls and closes; then the host starts SDL's joystick and game-controller
 *      subsystems;
 *   2. the dialog polls; the host starts SDL while it is still open, the polling assigns the
 *      host's pad, "適用" reports it, "OK" closes;
 *   3. the host runs SDL before the dialog opens; the polling assigns a button of another pad.
 * Each time the host must get its joystick events and live readings, before and after the
 * dialog goes, and each reported controller id must lead the host's lookup to its own pad.
 *
 * The GUI thread pumps GLib and makes every SDL call; a driver thread plays the player through
 * XTest and hands SDL work to the GUI thread, which also runs the dialog's modal loop.
 */
#include "host_test.h"
#include <kroui/kroui_sdl.h>
#include "pad_dialog_driver.h"

#include <glib.h>
#include <pthread.h>
#include <signal.h>

/* ---- Gamepad events the host receives ------------------------------------------------------ */

typedef struct PadEvent {
    intptr_t item, address, value;
} PadEvent;

#define LOG_CAPACITY 64
static PadEvent pad_events[LOG_CAPACITY];
static int pad_event_count;
static pthread_mutex_t log_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t log_changed = PTHREAD_COND_INITIALIZER;

static KROLIB_RESULT KROUI_CALL on_config(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                          void* a4) {
    (void)a4;
    if (code != KROLIB_UI_EVENT_CONFIG || (intptr_t)a1 != KROLIB_UI_CONFIG_JOYPAD)
        return KROLIB_OK;
    pthread_mutex_lock(&log_lock);
    if (pad_event_count < LOG_CAPACITY)
        pad_events[pad_event_count++] = (PadEvent){(intptr_t)a2, (intptr_t)a3, (intptr_t)a4};
    pthread_cond_broadcast(&log_changed);
    pthread_mutex_unlock(&log_lock);
    return KROLIB_OK;
}

/* ---- The host's SDL, always on the GUI thread ---------------------------------------------- */

typedef struct HostPad {
    SDL_JoystickID instance;
    SDL_Joystick* joystick;
    SDL_GameController* controller;
} HostPad;

static HostPad pads[2];
static int joystick_events, controller_events;

static void host_start_sdl(void) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    check_int(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0,
              "the host starts SDL: %s", SDL_GetError());
    check_int(SDL_JoystickEventState(SDL_QUERY), SDL_ENABLE, "joystick event state at start");
    check_int(SDL_GameControllerEventState(SDL_QUERY), SDL_ENABLE,
              "controller event state at start");
}

static int device_index_of(SDL_JoystickID instance) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == instance)
            return index;
    return -1;
}

/* A game-controller pad; the product tells two kinds apart. */
static void host_plug(int which, Uint16 product) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 16;
    desc.nhats = 1;
    desc.vendor_id = 0x4B52;
    desc.product_id = product;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    check(index >= 0, "attach a virtual pad: %s", SDL_GetError());
    pads[which].instance = SDL_JoystickGetDeviceInstanceID(index);
    pads[which].joystick = SDL_JoystickOpen(index);
    pads[which].controller = SDL_GameControllerOpen(index);
    check(pads[which].joystick && pads[which].controller, "open the pad: %s", SDL_GetError());
}

static void host_unplug_all(void) {
    for (int which = 0; which < 2; ++which) {
        if (!pads[which].joystick)
            continue;
        SDL_GameControllerClose(pads[which].controller);
        SDL_JoystickClose(pads[which].joystick);
        SDL_JoystickDetachVirtual(device_index_of(pads[which].instance));
        memset(&pads[which], 0, sizeof pads[which]);
    }
}

/* The host's frame: pump, then take the joystick and controller events. */
static void host_pump(void) {
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED) > 0)
        ++joystick_events;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                          SDL_CONTROLLERSENSORUPDATE) > 0)
        ++controller_events;
}

/* Moves axis X and checks that the host sees it: the raw value, the controller's value and
 * events of both kinds. */
static void host_check_live(const char* when) {
    static const Sint16 values[] = {-20000, 12345};
    HostPad* pad = &pads[0];
    host_pump();
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        joystick_events = controller_events = 0;
        SDL_JoystickSetVirtualAxis(pad->joystick, 0, values[i]);
        host_pump();
        check_int(SDL_JoystickGetAxis(pad->joystick, 0), values[i], "%s: axis reading", when);
        check_int(SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTX), values[i],
                  "%s: controller reading", when);
        check(joystick_events > 0, "%s: no joystick event for %d", when, values[i]);
        check(controller_events > 0, "%s: no controller event for %d", when, values[i]);
    }
    SDL_JoystickSetVirtualAxis(pad->joystick, 0, 0);
    host_pump();
    check_int(SDL_JoystickEventState(SDL_QUERY), SDL_ENABLE, "%s: joystick event state", when);
}

/* ---- GUI-thread work requested by the driver ----------------------------------------------- */

typedef void (*GuiWork)(void* argument);
typedef struct GuiCall {
    GuiWork work;
    void* argument;
    int done;
} GuiCall;
static pthread_mutex_t gui_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t gui_done = PTHREAD_COND_INITIALIZER;

static gboolean run_gui_call(gpointer data) {
    GuiCall* call = data;
    call->work(call->argument);
    pthread_mutex_lock(&gui_lock);
    call->done = 1;
    pthread_cond_broadcast(&gui_done);
    pthread_mutex_unlock(&gui_lock);
    return G_SOURCE_REMOVE;
}

/* Runs on the GUI thread, inside the dialog's loop while it is open, and waits for it. */
static void on_gui(GuiWork work, void* argument) {
    GuiCall call = {work, argument, 0};
    g_idle_add(run_gui_call, &call);
    pthread_mutex_lock(&gui_lock);
    while (!call.done)
        pthread_cond_wait(&gui_done, &gui_lock);
    pthread_mutex_unlock(&gui_lock);
}

static int sdl_joystick_running;
static void read_sdl_running(void* argument) {
    (void)argument;
    sdl_joystick_running = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
}

/* ---- The driver ---------------------------------------------------------------------------- */

static pthread_mutex_t done_lock = PTHREAD_MUTEX_INITIALIZER;
static int driver_done;

/* Arms a pad button; polling starts SDL, which is how the host can tell the click hit. */
static void arm(Driver* driver, DesignPoint button) {
    click(driver, button);
    for (int waited = 0; waited < 2000; waited += 50) {
        on_gui(read_sdl_running, NULL);
        if (sdl_joystick_running) {
            sleep_ms(200); /* a dozen polls */
            return;
        }
        sleep_ms(50);
    }
    driver_fail("no polling started: the pad button was not armed");
}

static void wait_for_pad_events(int count, const char* what) {
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += WAIT_MS / 1000;
    pthread_mutex_lock(&log_lock);
    while (pad_event_count < count)
        if (pthread_cond_timedwait(&log_changed, &log_lock, &deadline) == ETIMEDOUT)
            driver_fail(what);
    pthread_mutex_unlock(&log_lock);
}

/* ---- The rounds ---------------------------------------------------------------------------- */

static void after_close_start(void* argument) {
    (void)argument;
    check_int(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS), 0,
              "the closed dialog left SDL running");
    host_start_sdl();
    host_plug(0, 1);
    host_check_live("started after the dialog closed");
}

static void during_dialog_start(void* argument) {
    (void)argument;
    host_start_sdl();
    host_plug(0, 1);
    host_check_live("started while the dialog polls");
    /* The armed button takes this. */
    SDL_JoystickSetVirtualAxis(pads[0].joystick, 1, -32768);
}

static void check_after_dialog(void* argument) {
    host_check_live((const char*)argument);
}

static void host_stop_sdl(void* argument) {
    (void)argument;
    host_unplug_all();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    check_int(SDL_WasInit(SDL_INIT_JOYSTICK), 0, "the library holds SDL after its dialog closed");
}

static void before_dialog_start(void* argument) {
    (void)argument;
    host_start_sdl();
    host_plug(0, 1);
    host_plug(1, 2);
}

static void press_second_pad_button(void* argument) {
    (void)argument;
    SDL_JoystickSetVirtualButton(pads[1].joystick, 3, 1);
    host_check_live("running before the dialog, while it polls");
}

static int reported_pad = -1;
static void find_reported_pad(void* argument) {
    const int32_t id = (int32_t)(intptr_t)argument;
    const int index = KROUI_SdlJoystickIndex(id);
    reported_pad = -1;
    for (int which = 0; which < 2; ++which)
        if (pads[which].joystick && index >= 0 && device_index_of(pads[which].instance) == index)
            reported_pad = which;
    check(id >= KROUI_SDL_POSITIONAL_IDS, "reported id %ld is a named id", (long)id);
}

/* The three reports of one changed assignment, from the log at `first`. */
static void check_assignment(int first, int button, int pad, int input, const char* what) {
    pthread_mutex_lock(&log_lock);
    const PadEvent* event = &pad_events[first];
    const intptr_t address = (intptr_t)KROLIB_UI_PAD_ADDRESS(0, button);
    pthread_mutex_unlock(&log_lock);
    for (int item = 0; item < 3; ++item)
        check(event[item].item == KROLIB_UI_JOYPAD_ASSIGN_TYPE + item &&
                  event[item].address == address,
              "%s: report %d is item %ld for %ld", what, item, (long)event[item].item,
              (long)event[item].address);
    check_int(event[0].value, KROLIB_UI_ASSIGN_JOYSTICK, "%s: type", what);
    check_int(event[2].value, input, "%s: input", what);
    on_gui(find_reported_pad, (void*)event[1].value);
    check_int(reported_pad, pad, "%s: the host's lookup of id %ld finds its pad", what,
              (long)event[1].value);
}

static void* drive(void* argument) {
    Driver* driver = argument;

    /* 1: polled and closed, then the host starts SDL. */
    open_gamepad_page(driver);
    arm(driver, PAD_UP_BUTTON);
    click(driver, CANCEL_BUTTON);
    sleep_ms(300);
    on_gui(after_close_start, NULL);
    on_gui(host_stop_sdl, NULL);

    /* 2: polled, the host starts SDL meanwhile; its pad's Y- goes to pad 1 up. */
    open_gamepad_page(driver);
    arm(driver, PAD_UP_BUTTON);
    on_gui(during_dialog_start, NULL);
    sleep_ms(300);
    click(driver, APPLY_BUTTON);
    wait_for_pad_events(3, "適用 did not report the up button's new assignment");
    check_assignment(0, KROLIB_UI_JOYPAD_UP, 0, 2, "host started during the dialog");
    click(driver, OK_BUTTON);
    sleep_ms(300);
    on_gui(check_after_dialog, (void*)"started during the dialog, after it closed");
    on_gui(host_stop_sdl, NULL);

    /* 3: the host runs SDL first; the second pad's button 4 goes to pad 1 down. */
    on_gui(before_dialog_start, NULL);
    open_gamepad_page(driver);
    arm(driver, PAD_DOWN_BUTTON);
    on_gui(press_second_pad_button, NULL);
    sleep_ms(300);
    click(driver, OK_BUTTON);
    wait_for_pad_events(6, "OK did not report the down button's new assignment");
    check_assignment(3, KROLIB_UI_JOYPAD_DOWN, 1, 16 + 3, "host started before the dialog");
    sleep_ms(300);
    on_gui(check_after_dialog, (void*)"started before the dialog, after it closed");
    on_gui(host_stop_sdl, NULL);

    pthread_mutex_lock(&done_lock);
    driver_done = 1;
    pthread_mutex_unlock(&done_lock);
    g_main_context_wakeup(NULL);
    return NULL;
}

static int is_driver_done(void) {
    pthread_mutex_lock(&done_lock);
    const int done = driver_done;
    pthread_mutex_unlock(&done_lock);
    return done;
}

/* The dialog's own defaults, so that an apply reports only what the polling assigned: pad p on
 * the p-th device, Y-, Y+, X-, X+ and buttons 1 to 6. */
static void push_default_assignments(void) {
    static const int inputs[10] = {2, 3, 0, 1, 16, 17, 18, 19, 20, 21};
    for (int pad = 0; pad < 2; ++pad)
        for (int button = 0; button < 10; ++button) {
            const intptr_t assignment[3] = {KROLIB_UI_ASSIGN_JOYSTICK, pad, inputs[button]};
            for (int item = 0; item < 3; ++item)
                check_int(
                    ui.SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ASSIGN_TYPE + item),
                                 (void*)KROLIB_UI_PAD_ADDRESS(pad, button), ARG(assignment[item])),
                    0, "set pad %d button %d item %d", pad, button, item);
        }
}

int main(void) {
    Driver driver;
    pthread_t driver_thread;
    uintptr_t handle = 0;

    start_watchdog(120);
    memset(&driver, 0, sizeof driver);
    driver.display = open_player_display();
    if (driver.display == NULL)
        return 2;
    load_library();
    check_int(ui.AttachEventFunc(KROLIB_UI_EVENT_CONFIG, on_config), 0, "attach slot 4");
    if (ui.Init() != KROLIB_OK) {
        fprintf(stderr, "KROUI_Init failed\n");
        return 2;
    }
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_ENABLE), ARG(1), NULL), 0,
              "gamepads on");
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_JOYPAD, ARG(KROLIB_UI_JOYPAD_NUM), ARG(2), NULL), 0,
              "two pads");
    push_default_assignments();
    check_int(ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL), 0,
              "show the window");
    check_int(ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &handle, NULL), 0,
              "get the window handle");
    driver.main_window = (Window)handle;

    if (pthread_create(&driver_thread, NULL, drive, &driver) != 0) {
        fprintf(stderr, "cannot start the driver thread\n");
        return 2;
    }
    while (!is_driver_done())
        g_main_context_iteration(NULL, TRUE);
    pthread_join(driver_thread, NULL);

    if (checks_failed != 0)
        for (int i = 0; i < pad_event_count; ++i)
            printf("  reported: item %ld, address 0x%lx, value %ld\n", (long)pad_events[i].item,
                   (long)pad_events[i].address, (long)pad_events[i].value);
    check_int(ui.Term(), 0, "term");
    XCloseDisplay(driver.display);
    return finish();
}
