// SPDX-License-Identifier: MIT
#define _GNU_SOURCE /* memfd_create */
#include "wayland_picture.h"

#include "picture_pattern.h"

#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

// Draws a test pattern into shared memory and shows it as a subsurface of a parent surface owned
// by other code. Opening binds the needed globals on a private event queue and creates the
// surface; placing fits the buffers to the rectangle; drawing fills an idle buffer, attaches it
// and commits it. A buffer stays busy from that commit until its release event is dispatched,
// which happens at the start of a later draw. The display and the parent surface are borrowed, so
// closing leaves both alive.
#define BUFFERS 2

// The address of an entry is its listener's data, so it must not move while its wl_buffer exists.
typedef struct Buffer {
    struct wl_buffer* buffer;
    uint32_t* pixels; /* in the shared memory */
    int busy;         /* the compositor reads it until it releases it */
} Buffer;

// Allocated zeroed, so a null pointer marks an object not yet created; closing depends on this to
// undo a partly completed open. Width and height describe the current buffers, and 0 means there
// are none.
struct WaylandPicture {
    struct wl_display* display;
    struct wl_event_queue* queue;
    struct wl_display* wrapper; /* the display, with its requests' objects on our queue */
    struct wl_registry* registry;
    struct wl_compositor* compositor;
    struct wl_subcompositor* subcompositor;
    struct wl_shm* shm;
    struct wl_surface* parent;
    struct wl_surface* surface;
    struct wl_subsurface* subsurface;
    Buffer buffers[BUFFERS];
    void* memory; /* every buffer's pixels, shared with the compositor */
    size_t memory_bytes;
    int width, height;
    int shown;
};

// Runs during the first roundtrip in wayland_picture_open, once for each global announced. The
// compositor version is capped at 4 but never exceeds the offer, because binding above it is a
// protocol error: an offer of 3 binds 3, an offer of 6 binds 4.
static void global_added(void* data, struct wl_registry* registry, uint32_t name,
                         const char* interface, uint32_t version) {
    WaylandPicture* picture = data;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        picture->compositor =
            wl_registry_bind(registry, name, &wl_compositor_interface, version < 4 ? version : 4);
    else if (strcmp(interface, wl_subcompositor_interface.name) == 0)
        picture->subcompositor = wl_registry_bind(registry, name, &wl_subcompositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        picture->shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
}

// Needed although it does nothing: libwayland aborts when an event arrives for a null listener
// entry.
static void global_removed(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data, (void)registry, (void)name;
}

static const struct wl_registry_listener registry_listener = {global_added, global_removed};

static void buffer_released(void* data, struct wl_buffer* buffer) {
    (void)buffer;
    ((Buffer*)data)->busy = 0;
}

static const struct wl_buffer_listener buffer_listener = {buffer_released};

// Also works when nothing was allocated. Resetting the size to 0 means that after a failed
// make_buffers the next non-empty placement tries again instead of matching the old size.
static void free_buffers(WaylandPicture* picture) {
    for (int i = 0; i < BUFFERS; ++i) {
        if (picture->buffers[i].buffer)
            wl_buffer_destroy(picture->buffers[i].buffer);
        memset(&picture->buffers[i], 0, sizeof picture->buffers[i]);
    }
    if (picture->memory)
        munmap(picture->memory, picture->memory_bytes);
    picture->memory = NULL;
    picture->width = picture->height = 0;
}

/* Opaque ARGB8888 buffers of the picture's size in one shared-memory file (weston 10's pixman
 * renderer showed an XRGB8888 subsurface all white). */
static int make_buffers(WaylandPicture* picture, int width, int height) {
    free_buffers(picture);
    // At 320x200 the stride is 1280 bytes and one buffer takes 256000, so the file holds 512000.
    const size_t stride = (size_t)width * 4, bytes = stride * (size_t)height;
    // Pool sizes and buffer offsets are signed 32-bit numbers in the wl_shm protocol, so the total
    // has to fit one.
    if (bytes * BUFFERS > INT32_MAX)
        return 0;
    const int fd = memfd_create("kroui-demo-picture", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    // Starting from MAP_FAILED lets one check below cover both a failed ftruncate and a failed
    // mmap.
    void* memory = MAP_FAILED;
    if (ftruncate(fd, (off_t)(bytes * BUFFERS)) == 0)
        memory = mmap(NULL, bytes * BUFFERS, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return 0;
    }
    picture->memory = memory;
    picture->memory_bytes = bytes * BUFFERS;
    struct wl_shm_pool* pool = wl_shm_create_pool(picture->shm, fd, (int32_t)(bytes * BUFFERS));
    for (int i = 0; i < BUFFERS; ++i) {
        Buffer* b = &picture->buffers[i];
        // The buffers lie back to back; at 320x200 the second starts at byte 256000.
        b->pixels = (uint32_t*)((char*)memory + bytes * (size_t)i);
        b->buffer = wl_shm_pool_create_buffer(pool, (int32_t)(bytes * (size_t)i), width, height,
                                              (int32_t)stride, WL_SHM_FORMAT_ARGB8888);
        wl_buffer_add_listener(b->buffer, &buffer_listener, b);
    }
    // The wl_buffers keep the pool's memory alive in the compositor, and the local mapping
    // outlives the descriptor, so neither the pool nor the descriptor is needed any longer.
    wl_shm_pool_destroy(pool);
    close(fd);
    picture->width = width;
    picture->height = height;
    return 1;
}

WaylandPicture* wayland_picture_open(uintptr_t display, uintptr_t parent_surface) {
    if (display == 0 || parent_surface == 0)
        return NULL;
    WaylandPicture* picture = calloc(1, sizeof *picture);
    if (picture == NULL)
        return NULL;
    picture->display = (struct wl_display*)display;
    picture->parent = (struct wl_surface*)parent_surface;
    picture->queue = wl_display_create_queue(picture->display);
    // Objects made through the wrapper inherit its queue, as do the objects made from them.
    // Setting the queue on the display itself would affect the other users of the connection.
    picture->wrapper = wl_proxy_create_wrapper(picture->display);
    wl_proxy_set_queue((struct wl_proxy*)picture->wrapper, picture->queue);
    picture->registry = wl_display_get_registry(picture->wrapper);
    wl_registry_add_listener(picture->registry, &registry_listener, picture);
    // Blocks until the initial announcements have been handled, so a global still null afterwards
    // was not offered.
    wl_display_roundtrip_queue(picture->display, picture->queue);
    if (!picture->compositor || !picture->subcompositor || !picture->shm) {
        wayland_picture_close(picture);
        return NULL;
    }
    picture->surface = wl_compositor_create_surface(picture->compositor);
    picture->subsurface =
        wl_subcompositor_get_subsurface(picture->subcompositor, picture->surface, picture->parent);
    /* Frames show as they are committed, not with the toolkit's next frame. */
    wl_subsurface_set_desync(picture->subsurface);
    /* The pointer goes through to the game view underneath, which watches it. */
    struct wl_region* none = wl_compositor_create_region(picture->compositor);
    // The region is empty because nothing was added to it. Its contents are copied by the request,
    // so it can be destroyed at once.
    wl_surface_set_input_region(picture->surface, none);
    wl_region_destroy(none);
    wl_display_roundtrip_queue(picture->display, picture->queue);
    return picture;
}

void wayland_picture_place(WaylandPicture* picture, const KROLIB_UI_RECT* rect) {
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    // Buffers are rebuilt only when the size differs, so a pure move keeps them and their
    // contents. When allocation fails the picture is hidden, just as for an empty rectangle.
    picture->shown = width > 0 && height > 0 &&
                     ((width == picture->width && height == picture->height) ||
                      make_buffers(picture, width, height));
    if (!picture->shown) {
        // Committing a null buffer unmaps the surface. The buffers themselves are kept, so the
        // picture can return at the same size without a new allocation.
        wl_surface_attach(picture->surface, NULL, 0, 0);
        wl_surface_commit(picture->surface);
    } else {
        wl_subsurface_set_position(picture->subsurface, rect->left, rect->top);
    }
    /* A subsurface's position takes effect with its parent's next commit. */
    wl_surface_commit(picture->parent);
    wl_display_flush(picture->display);
}

// The target is the two-pointer array built in wayland_picture_draw: the picture, then the pixels
// of the chosen buffer. Rectangles are clipped here because these are plain memory writes: x = -4
// with width 10 fills columns 0 to 5, and one wholly outside fills nothing.
static void fill_buffer(void* target, unsigned long rgb, int x, int y, int width, int height) {
    WaylandPicture* picture = ((void**)target)[0];
    uint32_t* pixels = ((void**)target)[1];
    const int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    const int x1 = x + width > picture->width ? picture->width : x + width;
    const int y1 = y + height > picture->height ? picture->height : y + height;
    // Rows have no padding, so at width 320 row 2, column 5 is pixel 645. The top byte is forced
    // to FF to keep the pixel opaque.
    for (int row = y0; row < y1; ++row)
        for (int column = x0; column < x1; ++column)
            pixels[(size_t)row * (size_t)picture->width + (size_t)column] =
                0xFF000000u | (uint32_t)rgb;
}

void wayland_picture_draw(WaylandPicture* picture, unsigned frame) {
    // Handles release events already queued, without reading the socket or blocking. It must
    // precede the search below, or buffers the compositor has given back would still look busy.
    wl_display_dispatch_queue_pending(picture->display, picture->queue);
    if (!picture->shown)
        return;
    Buffer* free_buffer = NULL;
    for (int i = 0; i < BUFFERS && free_buffer == NULL; ++i)
        if (!picture->buffers[i].busy)
            free_buffer = &picture->buffers[i];
    if (free_buffer == NULL)
        return;
    void* target[2] = {picture, free_buffer->pixels};
    picture_pattern(picture->width, picture->height, frame, fill_buffer, target);
    wl_surface_attach(picture->surface, free_buffer->buffer, 0, 0);
    // Damage covers the whole surface because the two buffers hold different frames. It takes
    // effect together with the attached buffer at the commit.
    wl_surface_damage(picture->surface, 0, 0, picture->width, picture->height);
    wl_surface_commit(picture->surface);
    // Release events are not dispatched between the commit and this line, so an early release
    // cannot be overwritten.
    free_buffer->busy = 1;
    wl_display_flush(picture->display);
}

// The connection is shared, so the error may come from requests made by its other users; once set
// it is permanent.
int wayland_picture_error(const WaylandPicture* picture) {
    return wl_display_get_error(picture->display);
}

// Accepts null and a partly opened picture. The subsurface goes before its surface, and the queue
// goes last, after the objects and the wrapper assigned to it.
void wayland_picture_close(WaylandPicture* picture) {
    if (picture == NULL)
        return;
    free_buffers(picture);
    if (picture->subsurface)
        wl_subsurface_destroy(picture->subsurface);
    if (picture->surface)
        wl_surface_destroy(picture->surface);
    if (picture->shm)
        wl_shm_destroy(picture->shm);
    if (picture->subcompositor)
        wl_subcompositor_destroy(picture->subcompositor);
    if (picture->compositor)
        wl_compositor_destroy(picture->compositor);
    if (picture->registry)
        wl_registry_destroy(picture->registry);
    // Sends the destroy requests now, since the connection stays open and no disconnect follows
    // here.
    wl_display_flush(picture->display);
    wl_proxy_wrapper_destroy(picture->wrapper);
    wl_event_queue_destroy(picture->queue);
    free(picture);
}
