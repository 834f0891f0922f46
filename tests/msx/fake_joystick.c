// SPDX-License-Identifier: MIT
/*
 * fake_joystick.c - preloaded by the pad tests: a named pipe given to SDL as
 * SDL_JOYSTICK_DEVICE answers the Linux joystick ioctls as a classic joystick with two axes and
 * four buttons, named KROUI_FAKE_JOYSTICK_NAME. The test writes struct js_event records into the
 * pipe; SDL reads them as from /dev/input/js0. This machine has no uinput.
 * A pipe is read by one process: where kroui-msx and its openMSX both run with it, openMSX takes
 * the pipe KROUI_FAKE_JOYSTICK_OPENMSX names and the host KROUI_FAKE_JOYSTICK_HOST; SDL in each
 * sees the other pipe as no joystick.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

static const char* fake_path(void) {
    const int openmsx = strcmp(program_invocation_short_name, "openmsx") == 0;
    const char* own = getenv(openmsx ? "KROUI_FAKE_JOYSTICK_OPENMSX" : "KROUI_FAKE_JOYSTICK_HOST");
    return own != NULL ? own : getenv("SDL_JOYSTICK_DEVICE");
}

static int is_fake(int fd) {
    const char* path = fake_path();
    struct stat info;
    char link[64], target[4096];
    ssize_t length;
    if (path == NULL || fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode))
        return 0;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    length = readlink(link, target, sizeof target - 1);
    if (length <= 0)
        return 0;
    target[length] = '\0';
    return strcmp(target, path) == 0;
}

static int answer(unsigned long request, void* argument) {
    const char* name = getenv("KROUI_FAKE_JOYSTICK_NAME");
    const unsigned size = _IOC_SIZE(request);
    if (_IOC_TYPE(request) != 'j') {
        errno = EINVAL; /* no evdev: SDL takes it as a classic joystick */
        return -1;
    }
    switch (_IOC_NR(request)) {
    case 0x11: /* JSIOCGAXES */
        *(unsigned char*)argument = 2;
        return 0;
    case 0x12: /* JSIOCGBUTTONS */
        *(unsigned char*)argument = 4;
        return 0;
    case 0x13: /* JSIOCGNAME(len) */
        if (name == NULL || size == 0)
            break;
        strncpy(argument, name, size);
        ((char*)argument)[size - 1] = '\0';
        return (int)strlen(argument);
    case 0x32: { /* JSIOCGAXMAP */
        unsigned char* axes = argument;
        memset(axes, 0, size);
        axes[0] = ABS_X;
        axes[1] = ABS_Y;
        return 0;
    }
    case 0x34: { /* JSIOCGBTNMAP */
        unsigned short* buttons = argument;
        memset(buttons, 0, size);
        for (int i = 0; i < 4; ++i)
            buttons[i] = (unsigned short)(BTN_SOUTH + i);
        return 0;
    }
    default:
        break;
    }
    errno = EINVAL;
    return -1;
}

int ioctl(int fd, unsigned long request, ...) {
    static int (*real)(int, unsigned long, void*) = NULL;
    va_list arguments;
    void* argument;
    va_start(arguments, request);
    argument = va_arg(arguments, void*);
    va_end(arguments);
    if (is_fake(fd))
        return answer(request, argument);
    if (real == NULL)
        real = (int (*)(int, unsigned long, void*))dlsym(RTLD_NEXT, "ioctl");
    return real(fd, request, argument);
}
