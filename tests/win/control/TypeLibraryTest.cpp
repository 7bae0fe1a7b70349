// The type library that tsly-swf.ocx carries against the C++ declaration of
// IShockwaveFlash that the module calls through: every member of one is a member of the
// other, at the same vtable slot, so dispatch by name reaches the method the host reaches.

#include <windows.h>
#include <oaidl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "player/control/TypeLibrary.h"
#include "player/control/api/ShockwaveFlash.h"
#include "tests/win/support/ChildProcess.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

// The vtable slot of a virtual member function, read from the pointer to it: in GCC's
// ABI such a pointer holds one more than the member's byte offset in the vtable.
template <class TMember>
int VtableSlot(TMember member) {
    // Mirrors the two-word layout GCC gives a pointer to member function: a function pointer, or
    // for a virtual member its vtable byte offset plus one, followed by the this adjustment.
    struct {
        uintptr_t Pointer;
        ptrdiff_t Adjust;
    } representation;
    // The assertion makes sure the memcpy fills the whole struct from the whole pointer, with
    // nothing left over on either side.
    static_assert(sizeof(TMember) == sizeof representation);
    std::memcpy(&representation, &member, sizeof representation);
    // Worked example on a 64-bit build: slot 7 is byte offset 56, the pointer holds 57, and (57 -
    // 1) / 8 gives 7 again.
    return static_cast<int>((representation.Pointer - 1) / sizeof(void*));
}

// Pairs the stringized member name, used as the map key, with its slot, so the key matches the
// name the type library reports.
#define QUORLIN_MEMBER(name) {#name, VtableSlot(&IShockwaveFlash::name)}

// Every member of the C++ declaration, by the name the type library gives its function
// (properties with get_ or put_ before it).
std::map<std::string, int> DeclaredSlots() {
    // A std::map built from an initializer list keeps only the first of any duplicate keys, so a
    // name listed twice would shrink declared.size() and fail the count checks in the test.
    return {
        QUORLIN_MEMBER(get_ReadyState), QUORLIN_MEMBER(get_TotalFrames), QUORLIN_MEMBER(get_Playing),
        QUORLIN_MEMBER(put_Playing), QUORLIN_MEMBER(get_Quality), QUORLIN_MEMBER(put_Quality),
        QUORLIN_MEMBER(get_ScaleMode), QUORLIN_MEMBER(put_ScaleMode), QUORLIN_MEMBER(get_AlignMode),
        QUORLIN_MEMBER(put_AlignMode), QUORLIN_MEMBER(get_BackgroundColor), QUORLIN_MEMBER(put_BackgroundColor),
        QUORLIN_MEMBER(get_Loop), QUORLIN_MEMBER(put_Loop), QUORLIN_MEMBER(get_Movie), QUORLIN_MEMBER(put_Movie),
        QUORLIN_MEMBER(get_FrameNum), QUORLIN_MEMBER(put_FrameNum), QUORLIN_MEMBER(SetZoomRect), QUORLIN_MEMBER(Zoom),
        QUORLIN_MEMBER(Pan), QUORLIN_MEMBER(Play), QUORLIN_MEMBER(Stop), QUORLIN_MEMBER(Back), QUORLIN_MEMBER(Forward),
        QUORLIN_MEMBER(Rewind), QUORLIN_MEMBER(StopPlay), QUORLIN_MEMBER(GotoFrame), QUORLIN_MEMBER(CurrentFrame),
        QUORLIN_MEMBER(IsPlaying), QUORLIN_MEMBER(PercentLoaded), QUORLIN_MEMBER(FrameLoaded),
        QUORLIN_MEMBER(FlashVersion), QUORLIN_MEMBER(get_WMode), QUORLIN_MEMBER(put_WMode), QUORLIN_MEMBER(get_SAlign),
        QUORLIN_MEMBER(put_SAlign), QUORLIN_MEMBER(get_Menu), QUORLIN_MEMBER(put_Menu), QUORLIN_MEMBER(get_Base),
        QUORLIN_MEMBER(put_Base), QUORLIN_MEMBER(get_Scale), QUORLIN_MEMBER(put_Scale), QUORLIN_MEMBER(get_DeviceFont),
        QUORLIN_MEMBER(put_DeviceFont), QUORLIN_MEMBER(get_EmbedMovie), QUORLIN_MEMBER(put_EmbedMovie),
        QUORLIN_MEMBER(get_BGColor), QUORLIN_MEMBER(put_BGColor), QUORLIN_MEMBER(get_Quality2),
        QUORLIN_MEMBER(put_Quality2), QUORLIN_MEMBER(LoadMovie), QUORLIN_MEMBER(TGotoFrame),
        QUORLIN_MEMBER(TGotoLabel), QUORLIN_MEMBER(TCurrentFrame), QUORLIN_MEMBER(TCurrentLabel),
        QUORLIN_MEMBER(TPlay), QUORLIN_MEMBER(TStopPlay), QUORLIN_MEMBER(SetVariable), QUORLIN_MEMBER(GetVariable),
        QUORLIN_MEMBER(TSetProperty), QUORLIN_MEMBER(TGetProperty), QUORLIN_MEMBER(TCallFrame),
        QUORLIN_MEMBER(TCallLabel), QUORLIN_MEMBER(TSetPropertyNum), QUORLIN_MEMBER(TGetPropertyNum),
        QUORLIN_MEMBER(TGetPropertyAsNumber), QUORLIN_MEMBER(get_SWRemote), QUORLIN_MEMBER(put_SWRemote),
        QUORLIN_MEMBER(get_FlashVars), QUORLIN_MEMBER(put_FlashVars), QUORLIN_MEMBER(get_AllowScriptAccess),
        QUORLIN_MEMBER(put_AllowScriptAccess), QUORLIN_MEMBER(get_MovieData), QUORLIN_MEMBER(put_MovieData),
        QUORLIN_MEMBER(get_InlineData), QUORLIN_MEMBER(put_InlineData), QUORLIN_MEMBER(get_SeamlessTabbing),
        QUORLIN_MEMBER(put_SeamlessTabbing), QUORLIN_MEMBER(EnforceLocalSecurity), QUORLIN_MEMBER(get_Profile),
        QUORLIN_MEMBER(put_Profile), QUORLIN_MEMBER(get_ProfileAddress), QUORLIN_MEMBER(put_ProfileAddress),
        QUORLIN_MEMBER(get_ProfilePort), QUORLIN_MEMBER(put_ProfilePort), QUORLIN_MEMBER(CallFunction),
        QUORLIN_MEMBER(SetReturnValue), QUORLIN_MEMBER(DisableLocalSecurity),
    };
}

#undef QUORLIN_MEMBER

// Widens each char to one wchar_t, because LoadTypeLibEx takes a wide path.
std::wstring ControlPath() {
    const std::string path = WinBuildFile("tsly-swf.ocx");
    return std::wstring(path.begin(), path.end());
}

class TypeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // REGKIND_NONE loads the library from the file without registering it, so the test leaves
        // the registry untouched.
        ASSERT_EQ(LoadTypeLibEx(ControlPath().c_str(), REGKIND_NONE, &FLibrary), S_OK)
            << "tsly-swf.ocx carries its type library";
        // The dual interface's dispatch side, and through it the vtable side.
        ITypeInfo* dispatch = nullptr;
        // Looking up a dual interface's IID gives its dispatch-side type info, not the vtable
        // side.
        ASSERT_EQ(FLibrary->GetTypeInfoOfGuid(IID_IShockwaveFlash, &dispatch), S_OK);
        HREFTYPE vtableSide = 0;
        // Index -1 asks a dual interface for its vtable-side interface; a pure dispinterface has
        // none, so the call fails.
        ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &vtableSide), S_OK) << "IShockwaveFlash is dual";
        // If any ASSERT in SetUp fails, the function returns early and leaves the rest null, which
        // is why TearDown checks each pointer before releasing it.
        ASSERT_EQ(dispatch->GetRefTypeInfo(vtableSide, &FInterface), S_OK);
        dispatch->Release();
    }
    void TearDown() override {
        if (FInterface) FInterface->Release();
        if (FLibrary) FLibrary->Release();
    }

    // Both fields own one reference each, taken in SetUp and released in TearDown.
    ITypeLib* FLibrary = nullptr;
    ITypeInfo* FInterface = nullptr;
};

}  // namespace

TEST_F(TypeLibraryTest, EveryMemberSitsAtTheSlotOfTheDeclaration) {
    std::map<std::string, int> declared = DeclaredSlots();
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(FInterface->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_INTERFACE);
    // cbSizeVft is the vtable size in bytes: 3 IUnknown slots and 4 IDispatch slots come first,
    // then one slot per declared member. With N members on a 64-bit build that is (N + 7) * 8
    // bytes.
    EXPECT_EQ(attributes->cbSizeVft, (declared.size() + 7) * sizeof(void*)) << "nothing follows the last member";
    const int functions = attributes->cFuncs;
    FInterface->ReleaseTypeAttr(attributes);
    // cFuncs counts only the functions the interface declares itself, not the 7 it inherits, so it
    // should equal the number of declared members.
    EXPECT_EQ(functions, static_cast<int>(declared.size()));

    for (int index = 0; index < functions; ++index) {
        FUNCDESC* function = nullptr;
        ASSERT_EQ(FInterface->GetFuncDesc(index, &function), S_OK);
        BSTR name = nullptr;
        // A property's get and put share one memid and one name, so the name alone would be
        // ambiguous; the get_ or put_ prefix is added from invkind below.
        FInterface->GetDocumentation(function->memid, &name, nullptr, nullptr, nullptr);
        std::string member(name, name + SysStringLen(name));
        SysFreeString(name);
        if (function->invkind == INVOKE_PROPERTYGET) member = "get_" + member;
        if (function->invkind == INVOKE_PROPERTYPUT) member = "put_" + member;
        // oVft is a byte offset into the vtable; dividing by the pointer size gives the same slot
        // numbering VtableSlot produces.
        const int slot = function->oVft / static_cast<int>(sizeof(void*));
        // slot and member are already copied out, so the descriptor can be released before they
        // are used.
        FInterface->ReleaseFuncDesc(function);
        const auto found = declared.find(member);
        if (found == declared.end()) {
            ADD_FAILURE() << member << " is in the type library only";
            continue;
        }
        EXPECT_EQ(slot, found->second) << member;
        // Erasing each match leaves only declared-but-missing members for the final loop, and a
        // name that appears twice in the library is reported as library-only the second time.
        declared.erase(found);
    }
    // Anything still in the map was declared in C++ but has no function in the type library.
    for (const auto& [member, slot] : declared) ADD_FAILURE() << member << " (slot " << slot << ") is declared only";
}

// Scripts see booleans, text and numbers as the declaration's types, not as short integers.
TEST_F(TypeLibraryTest, PropertiesHaveTheirAutomationTypes) {
    // Each name is checked on its put form, whose single parameter carries the property's
    // automation type.
    const struct {
        const wchar_t* Name;
        VARTYPE Type;
    } cases[] = {
        {L"Playing", VT_BOOL}, {L"Movie", VT_BSTR}, {L"BackgroundColor", VT_I4}, {L"Quality", VT_INT},
    };
    for (const auto& property : cases) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(property.Name)};
        MEMBERID id = 0;
        // The get and put forms share this one memid, so the loop below tells them apart by
        // invkind.
        ASSERT_EQ(FInterface->GetIDsOfNames(names, 1, &id), S_OK);
        bool seen = false;
        // There is no bound in the loop condition; it stops when GetFuncDesc fails for an index
        // past the last function.
        for (int index = 0;; ++index) {
            FUNCDESC* function = nullptr;
            if (FInterface->GetFuncDesc(index, &function) != S_OK) break;
            if (function->memid == id && function->invkind == INVOKE_PROPERTYPUT) {
                ASSERT_EQ(function->cParams, 1);
                EXPECT_EQ(function->lprgelemdescParam[0].tdesc.vt, property.Type) << ::testing::PrintToString(std::wstring(property.Name));
                seen = true;
            }
            FInterface->ReleaseFuncDesc(function);
        }
        // Requires that a put form exists at all, not just that any put forms found have the right
        // type.
        EXPECT_TRUE(seen);
    }
}

// The control fires its events by the numbers its code holds: they must be the library's.
TEST_F(TypeLibraryTest, TheClassSourcesTheEventsUnderTheNumbersTheControlFires) {
    ITypeInfo* events = nullptr;
    // The events interface is a dispinterface, so the ids its names map to are the DISPIDs a
    // client's Invoke receives.
    ASSERT_EQ(FLibrary->GetTypeInfoOfGuid(control::DIID_IShockwaveFlashEvents, &events), S_OK);
    const struct {
        const wchar_t* Name;
        DISPID Fired;
    } cases[] = {
        {L"OnReadyStateChange", control::kDispidOnReadyStateChange},
        {L"OnProgress", control::kDispidOnProgress},
        {L"FSCommand", control::kDispidFSCommand},
    };
    for (const auto& event : cases) {
        MEMBERID id = 0;
        LPOLESTR text[] = {const_cast<LPOLESTR>(event.Name)};
        // A name missing from the library fails here, and its id is then compared as 0.
        EXPECT_EQ(events->GetIDsOfNames(text, 1, &id), S_OK);
        EXPECT_EQ(id, event.Fired) << ::testing::PrintToString(std::wstring(event.Name));
    }
    events->Release();

    ITypeInfo* coclass = nullptr;
    // Only checks that the class is in the library under its CLSID and is a coclass.
    ASSERT_EQ(FLibrary->GetTypeInfoOfGuid(control::CLSID_TessalySwfPlayer, &coclass), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    coclass->ReleaseTypeAttr(attributes);
    coclass->Release();
}
