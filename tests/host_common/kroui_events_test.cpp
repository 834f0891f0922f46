// SPDX-License-Identifier: MIT
// The library's callbacks reach the host's handler through the relay, and nothing after it.
#include "kroui_events.h"
#include "store_items.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace host_common {
namespace {

// A library that keeps what the host attaches and answers where the game view is.
std::map<KROLIB_UI_EVENT, KROLIB_UI_EVENT_FUNC> attached;
bool has_window = true;

KROLIB_RESULT KROUI_CALL fake_attach(KROLIB_UI_EVENT event, KROLIB_UI_EVENT_FUNC func) {
    attached[event] = func;
    return KROLIB_OK;
}

KROLIB_RESULT KROUI_CALL fake_get(KROLIB_UI_CONFIG category, void* a1, void* a2, void*) {
    if (category == KROLIB_UI_CONFIG_TENKEY) { // digit n on the function key Fn+1
        *static_cast<int32_t*>(a2) = 0x70 + int32_t(intptr_t(a1));
        return KROLIB_OK;
    }
    if (category != KROLIB_UI_CONFIG_WINDOW || !has_window)
        return KROLIB_FAILED;
    if (intptr_t(a1) == KROLIB_UI_WINDOW_HANDLE)
        *static_cast<uintptr_t*>(a2) = 0x4200001;
    else if (intptr_t(a1) == KROLIB_UI_WINDOW_GAMEVIEW_RECT)
        *static_cast<KROLIB_UI_RECT*>(a2) = {0, 20, 640, 500};
    else
        return KROLIB_FAILED;
    return KROLIB_OK;
}

KrouiApi fake_library() {
    attached.clear();
    has_window = true;
    KrouiApi api{};
    api.AttachEventFunc = fake_attach;
    api.GetConfig = fake_get;
    return api;
}

KROLIB_RESULT raise(KROLIB_UI_EVENT event, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) {
    return attached.at(event)(event, arg(a1), arg(a2), arg(a3), arg(a4));
}

TEST(EventRelayTest, TheAttachedEventsReachTheHandlerWhileItLives) {
    const KrouiApi api = fake_library();
    std::vector<std::tuple<KROLIB_UI_EVENT, intptr_t, intptr_t, intptr_t, intptr_t>> seen;
    {
        const EventRelay relay(
            [&](KROLIB_UI_EVENT code, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) {
                seen.emplace_back(code, a1, a2, a3, a4);
                return code == KROLIB_UI_EVENT_COMMAND ? KROLIB_FAILED : KROLIB_OK;
            });
        relay.attach(api, {KROLIB_UI_EVENT_COMMAND, KROLIB_UI_EVENT_CONFIG});
        ASSERT_EQ(attached.size(), 2u);
        EXPECT_EQ(raise(KROLIB_UI_EVENT_COMMAND, 1, 2, 3, 4), KROLIB_FAILED);
        EXPECT_EQ(raise(KROLIB_UI_EVENT_CONFIG, -1, 0, 7, 8), KROLIB_OK);
    }
    // The host is gone: a late callback is answered and reaches nothing.
    EXPECT_EQ(raise(KROLIB_UI_EVENT_COMMAND, 5, 6, 7, 8), KROLIB_OK);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_tuple(KROLIB_UI_EVENT_COMMAND, 1, 2, 3, 4));
    EXPECT_EQ(seen[1], std::make_tuple(KROLIB_UI_EVENT_CONFIG, -1, 0, 7, 8));
}

TEST(StoreItemsTest, TheGameViewIsReadWhileTheLibraryHasOne) {
    const KrouiApi api = fake_library();
    const auto view = game_view(api);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->window, 0x4200001u);
    EXPECT_EQ(view->rect.top, 20);
    EXPECT_EQ(view->rect.bottom, 500);
    has_window = false;
    EXPECT_FALSE(game_view(api));
}

TEST(StoreItemsTest, TheTenKeyAndThePadsSwitchAreRead) {
    const KrouiApi api = fake_library();
    const auto keys = tenkey_keys(api);
    EXPECT_EQ(keys[0], 0x70u);
    EXPECT_EQ(keys[9], 0x79u);
    EXPECT_TRUE(pads_enabled(api)); // a store that cannot say: the pads are on
}

} // namespace
} // namespace host_common
