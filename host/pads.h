// SPDX-License-Identifier: MIT
/*
 * pads.h - the demo's own gamepads: the assignments in the library's store, read live from the
 * host's SDL joysticks each frame, and the logical buttons held printed when they change.
 */
#ifndef KROUI_DEMO_PADS_H
#define KROUI_DEMO_PADS_H

#include "kroui_loader.h"

/* Starts SDL's joystick subsystem for the host; 0 when SDL cannot, and the demo runs padless. */
int pads_start(void);
/* An SDL virtual game controller that presses its button 1 for half of every second, for trying
 * the assignments without a real pad. */
void pads_attach_virtual(void);
void pads_poll(const KrouiApi* ui);
void pads_stop(void);

#endif
