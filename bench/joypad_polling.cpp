// SPDX-License-Identifier: MIT
// One polling tick while a gamepad button is armed and four SDL virtual joysticks show no
// input: the cost the dialog pays every 16 ms. Also the tick with nothing armed.
#include "input/joypad_polling.h"
#include "bench/support/offscreen_main.h"
#include "input/sdl_joystick_source.h"

#include <QApplication>
#include <QMouseEvent>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace kroui;

// Times CheckJoypad over a full set of buttons and an SDL-backed source, once with button 19 armed
// and once with no button clicked. Each benchmark declares its Rig before its SdlJoystickSource,
// so the virtual joysticks are attached before the source is built, and the source is destroyed
// before the Rig shuts the joystick subsystem down. The armed run tests the button before and
// after the loop, since a tick that disarmed it would leave the remaining ticks measuring the idle
// case.
struct Rig {
    Rig() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        for (int i = 0; i < 4; ++i) {
            SDL_VirtualJoystickDesc desc;
            SDL_zero(desc);
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
            desc.naxes = 6;
            desc.nhats = 1;
            desc.nbuttons = 16;
            SDL_JoystickAttachVirtualEx(&desc);
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            owned.push_back(std::make_unique<JoypadButton>());
            buttons[i] = owned.back().get();
        }
        ResetAllJoypadButton(buttons);
    }
    ~Rig() {
        owned.clear();
        while (SDL_NumJoysticks() > 0)
            SDL_JoystickDetachVirtual(0);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Owns the buttons. The array below only borrows them, so its pointers dangle once the
    // destructor has cleared this vector.
    std::vector<std::unique_ptr<JoypadButton>> owned;
    JoypadButtons buttons{};
};

void BM_TickArmedFourIdleJoysticks(benchmark::State& state) {
    Rig rig;
    SdlJoystickSource source;
    // Armed as a click would leave it; no input is shown, so it stays armed throughout.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The last button argument is what is still held after the event: nothing here, the left
    // button for the press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Gives the button a size that contains the click position (1, 1), so the release lands inside
    // it.
    rig.buttons[19]->resize(40, 40);
    QApplication::sendEvent(rig.buttons[19], &press);
    QApplication::sendEvent(rig.buttons[19], &release);
    if (!rig.buttons[19]->Pushed() || source.DeviceCount() != 4) {
        state.SkipWithError("rig not ready");
        return;
    }
    for (auto _ : state)
        CheckJoypad(rig.buttons, source);
    if (!rig.buttons[19]->Pushed())
        state.SkipWithError("an idle joystick showed an input");
}
BENCHMARK(BM_TickArmedFourIdleJoysticks)->Unit(benchmark::kMicrosecond);

void BM_TickNothingArmed(benchmark::State& state) {
    Rig rig;
    SdlJoystickSource source;
    for (auto _ : state)
        CheckJoypad(rig.buttons, source);
}
BENCHMARK(BM_TickNothingArmed)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return kroui::bench::RunOffscreen(argc, argv);
}
