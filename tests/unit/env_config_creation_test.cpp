// SPDX-License-Identifier: MIT
// A store that cannot be created: KROUI_Init fails and holds no store, also when it replaces the
// one kept after the player quit. The allocation of the store is made to fail by size.
#include <kroui/kroui.h>
#include "api/ui.h"
#include "settings/env_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

bool failStoreAllocation = false;

void* Allocate(std::size_t size) {
    if (failStoreAllocation && size == sizeof(kroui::EnvConfig)) {
        failStoreAllocation = false;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

// Every scalar form goes through malloc and free, so the replaced pair stays matched.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace kroui {
namespace {

TEST(EnvConfigCreation, FailedStoreLeavesNoSingleton) {
    struct Case {
        const char* state;
        bool quitFirst;
    };
    const Case cases[] = {{"empty", false}, {"after the player quit", true}};
    for (const Case& c : cases) {
        if (c.quitFirst) {
            ASSERT_EQ(KROUI_Init(), KROLIB_OK) << c.state;
            DetachMainWindow();
            ASSERT_NE(UI::Config, nullptr) << c.state;
        }
        failStoreAllocation = true;
        EXPECT_EQ(KROUI_Init(), KROLIB_FAILED) << c.state;
        EXPECT_FALSE(failStoreAllocation) << c.state << ": the store was never allocated";
        failStoreAllocation = false;
        EXPECT_EQ(UI::Config, nullptr) << c.state;
        EXPECT_EQ(UI::Main, nullptr) << c.state;
        EXPECT_EQ(KROUI_Term(), KROLIB_OK) << c.state;
        // The library is whole again afterwards.
        EXPECT_EQ(KROUI_Init(), KROLIB_OK) << c.state;
        EXPECT_EQ(KROUI_Term(), KROLIB_OK) << c.state;
    }
}

} // namespace
} // namespace kroui
