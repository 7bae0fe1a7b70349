// The preview handle from the command line as the window handle the saver uses.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "saver/base/SaverState.h"

using namespace quorlin;

namespace {

class TPreviewParentGuard {
public:
    ~TPreviewParentGuard() { PreviewParent = 0; }
};

}  // namespace

TEST(PreviewWindow, IsTheWindowWhoseNumberWasGiven) {
    TPreviewParentGuard guard;
    HWND window = CreateWindowExA(0, "STATIC", "preview", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The number a shell prints for a handle is its low 32 bits.
    PreviewParent = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    EXPECT_EQ(PreviewWindow(), window);
    EXPECT_TRUE(IsWindow(PreviewWindow()));
    DestroyWindow(window);
}

TEST(PreviewWindow, WidensWithTheSignAsTheSystemDoes) {
    TPreviewParentGuard guard;
    struct TCase {
        uint32_t Given;
        intptr_t Handle;
    };
    const TCase cases[] = {
        {0, 0},
        {0x0001002A, 0x0001002A},
        {0x7FFFFFFF, 0x7FFFFFFF},
        // A handle with the top bit set names the same window as its sign-extended 64-bit form.
        {0xFFFF1234u, static_cast<intptr_t>(static_cast<int32_t>(0xFFFF1234u))},
    };
    for (const TCase& test : cases) {
        PreviewParent = test.Given;
        EXPECT_EQ(reinterpret_cast<intptr_t>(PreviewWindow()), test.Handle) << std::hex << test.Given;
    }
}
