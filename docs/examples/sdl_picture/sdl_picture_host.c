// SPDX-License-Identifier: MIT
/*
 * A host that draws its game picture with SDL 2 into kroui's game view.
 *   cc sdl_picture_host.c $(pkg-config --cflags --libs kroui glib-2.0 sdl2 x11)
 *
 * The picture does not go into the main window itself: SDL would paint over the library's menu,
 * drive and status bars. The host creates a child window of the main window on its own X
 * connection, puts it on the game-view rectangle and lets SDL render into that child; the
 * library keeps its bars stacked above it, in full screen too. After every geometry event the
 * host asks for the rectangle again and moves the child there.
 */
#include <kroui/kroui.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>
#include <locale.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>

#define ARG(x) ((void*)(intptr_t)(x))
#define PICTURE_WIDTH 256
#define PICTURE_HEIGHT 240

static struct {
    int running, paused;
    unsigned frame;
    Display* display; /* our own connection; the library's is not ours to use */
    Window child;     /* the game picture's window, a child of the main window */
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
} host = {.running = 1};

static int x_error_seen;

/* A handle that is not an X window (offscreen, Wayland) must not end the host. */
static int note_x_error(Display* display, XErrorEvent* error) {
    (void)display, (void)error;
    x_error_seen = 1;
    return 0;
}

static void close_picture(void) {
    if (host.texture)
        SDL_DestroyTexture(host.texture);
    if (host.renderer)
        SDL_DestroyRenderer(host.renderer);
    if (host.window)
        SDL_DestroyWindow(host.window);
    if (host.child)
        XDestroyWindow(host.display, host.child);
    if (host.display)
        XCloseDisplay(host.display);
    host.texture = NULL, host.renderer = NULL, host.window = NULL, host.child = 0;
    host.display = NULL;
}

static int open_picture(void) {
    uintptr_t parent = 0;
    if (KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_HANDLE), &parent, NULL) !=
            KROLIB_OK ||
        (host.display = XOpenDisplay(NULL)) == NULL)
        return 0;
    XSetErrorHandler(note_x_error);
    x_error_seen = 0;
    host.child = XCreateSimpleWindow(host.display, (Window)parent, 0, 0, 1, 1, 0, 0, 0);
    XMapWindow(host.display, host.child);
    XSync(host.display, False);
    if (x_error_seen) {
        host.child = 0;
        close_picture();
        return 0;
    }
    /* Lets SDL put an OpenGL renderer on the foreign window; it falls back to software. */
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    host.window = SDL_CreateWindowFrom((void*)(uintptr_t)host.child);
    if (host.window)
        host.renderer = SDL_CreateRenderer(host.window, -1, 0);
    if (host.renderer)
        host.texture = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_XRGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, PICTURE_WIDTH, PICTURE_HEIGHT);
    if (host.texture == NULL) {
        fprintf(stderr, "no SDL picture: %s\n", SDL_GetError());
        close_picture();
        return 0;
    }
    return 1;
}

/* The emulator's frame: a blue field with a white block running along its top. */
static void draw_frame(void) {
    void* pixels;
    int pitch;
    if (host.texture == NULL || SDL_LockTexture(host.texture, NULL, &pixels, &pitch) != 0)
        return;
    const int block = (int)(host.frame % (PICTURE_WIDTH - 16));
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        uint32_t* row = (uint32_t*)((uint8_t*)pixels + y * pitch);
        for (int x = 0; x < PICTURE_WIDTH; ++x)
            row[x] = y >= 8 && y < 24 && x >= block && x < block + 16 ? 0xFFFFFF : 0x2060C0;
    }
    SDL_UnlockTexture(host.texture);
    SDL_RenderClear(host.renderer);
    SDL_RenderCopy(host.renderer, host.texture, NULL, NULL); /* scaled to the whole child */
    SDL_RenderPresent(host.renderer);
}

/* Slot 3: the window moved or changed size; the picture follows the game view. */
static KROLIB_RESULT KROUI_CALL on_geometry(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                            void* a4) {
    KROLIB_UI_RECT view;
    (void)code, (void)a1, (void)a2, (void)a3, (void)a4;
    if (host.child == 0 || KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW,
                                           ARG(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &view,
                                           NULL) != KROLIB_OK)
        return KROLIB_OK;
    const int width = view.right - view.left, height = view.bottom - view.top;
    if (width <= 0 || height <= 0) {
        XUnmapWindow(host.display, host.child);
    } else {
        /* SDL keeps its own idea of a foreign window's size and moves the window while setting
         * it, so the move to the rectangle comes last. */
        SDL_SetWindowSize(host.window, width, height);
        XMoveResizeWindow(host.display, host.child, view.left, view.top, (unsigned)width,
                          (unsigned)height);
        XMapWindow(host.display, host.child);
    }
    XSync(host.display, False);
    printf("game view %d,%d to %d,%d\n", view.left, view.top, view.right, view.bottom);
    draw_frame();
    return KROLIB_OK;
}

/* Slot 0: the quit ends the loop; the picture stands still while paused. */
static KROLIB_RESULT KROUI_CALL on_command(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    (void)a3, (void)a4;
    if (code == KROLIB_UI_EVENT_COMMAND && (intptr_t)a1 == KROLIB_UI_MENU_QUIT)
        host.running = 0;
    if (code == KROLIB_UI_EVENT_COMMAND && (intptr_t)a1 == KROLIB_UI_MENU_PAUSE)
        host.paused = (intptr_t)a2 != 0;
    return KROLIB_OK;
}

static gboolean next_frame(gpointer unused) {
    SDL_Event event;
    (void)unused;
    while (SDL_PollEvent(&event)) /* SDL's own queue; kroui's events come through the loop */
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            draw_frame();
    if (!host.paused)
        ++host.frame;
    draw_frame();
    return G_SOURCE_CONTINUE;
}

static gboolean stop(gpointer unused) {
    (void)unused;
    host.running = 0;
    return G_SOURCE_REMOVE;
}

int main(void) {
    setlocale(LC_ALL, "");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); /* GLib takes SIGINT and SIGTERM below */
    const int have_sdl = SDL_Init(SDL_INIT_VIDEO) == 0;
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_COMMAND, on_command);
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_GEOMETRY, on_geometry);
    if (KROUI_Init() != KROLIB_OK) {
        SDL_Quit();
        return 1;
    }
    setlocale(LC_NUMERIC, "C");

    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), "SDL picture host", NULL);
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_GAMEVIEW_SIZE),
                    ARG(PICTURE_WIDTH), ARG(PICTURE_HEIGHT));
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), NULL, NULL);
    if (!have_sdl || !open_picture())
        printf("no X window to draw into: running without a picture\n");
    on_geometry(KROLIB_UI_EVENT_GEOMETRY, NULL, NULL, NULL, NULL); /* the first placement */

    g_timeout_add(16, next_frame, NULL);
    g_unix_signal_add(SIGINT, stop, NULL);
    g_unix_signal_add(SIGTERM, stop, NULL);
    while (host.running)
        g_main_context_iteration(NULL, TRUE);

    close_picture(); /* the child lives in the main window, so it goes first */
    KROUI_Term();
    SDL_Quit();
    printf("terminated cleanly\n");
    return 0;
}
