// The shared IUnknown: one count behind every interface of an object, one identity, and
// QueryInterface's answers for an interface the object lacks.

#include <gtest/gtest.h>

#include <oleidl.h>

#include "common/com/ComPtr.h"
#include "common/com/Unknown.h"

using namespace quorlin;

namespace {

// An object with two interfaces that says when it goes.
class TTwoFaced final : public TUnknownOf<IPersist, IOleWindow> {
public:
    // Sets the caller's flag to false on construction, so one flag can be reused and the
    // destructor's true marks this object's end.
    explicit TTwoFaced(bool& destroyed) : FDestroyed(destroyed) { FDestroyed = false; }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = CLSID_NULL;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    // Private, so outside code cannot delete it; the flag records when the last Release destroys
    // it.
    ~TTwoFaced() override { FDestroyed = true; }

    // IUnknown resolves through the IPersist base, so a query for IUnknown through either
    // interface returns the same pointer; IOleWindow is a distinct subobject.
    void* FindInterface(REFIID iid) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist)) return static_cast<IPersist*>(this);
        if (IsEqualIID(iid, IID_IOleWindow)) return static_cast<IOleWindow*>(this);
        return nullptr;
    }

    bool& FDestroyed;
};

}  // namespace

TEST(TUnknownOf, EveryInterfaceSharesOneCountAndTheLastReleaseThroughAnyDestroys) {
    bool destroyed = false;
    IPersist* persist = new TTwoFaced(destroyed);
    EXPECT_EQ(persist->AddRef(), 1u) << "a new object starts at 0";

    IOleWindow* window = nullptr;
    ASSERT_EQ(persist->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window)), S_OK);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(static_cast<void*>(window), static_cast<void*>(persist)) << "a second vtable";
    // 3 counts the first AddRef, the reference QueryInterface added to window, and this one, all
    // on a single count.
    EXPECT_EQ(window->AddRef(), 3u);
    // Released through the other interface, the same count drops to 2.
    EXPECT_EQ(persist->Release(), 2u);

    // One identity, whichever interface is asked.
    TComPtr<IUnknown> fromPersist, fromWindow;
    ASSERT_EQ(persist->QueryInterface(IID_IUnknown, fromPersist.PutVoid()), S_OK);
    ASSERT_EQ(window->QueryInterface(IID_IUnknown, fromWindow.PutVoid()), S_OK);
    EXPECT_EQ(fromPersist.Get(), fromWindow.Get());
    // Each QueryInterface for IUnknown added one (count 4); these two resets bring it back to 2.
    fromPersist.Reset();
    fromWindow.Reset();

    EXPECT_EQ(persist->Release(), 1u);
    EXPECT_FALSE(destroyed);
    // The last Release, through window, reaches 0 and destroys the object, though persist was the
    // pointer it was created as.
    EXPECT_EQ(window->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST(TUnknownOf, AnInterfaceTheObjectLacksGivesENoInterfaceAndANullAnswer) {
    bool destroyed = false;
    TComPtr<IPersist> persist(new TTwoFaced(destroyed));
    for (const IID* iid : {&IID_IDispatch, &IID_IOleInPlaceObject, &IID_IClassFactory}) {
        // A non-null sentinel shows QueryInterface nulls the output on refusal.
        void* answer = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(persist->QueryInterface(*iid, &answer), E_NOINTERFACE);
        EXPECT_EQ(answer, nullptr);
    }
    EXPECT_EQ(persist->QueryInterface(IID_IPersist, nullptr), E_POINTER);
    // The TComPtr holds the only reference, 1, so this AddRef returns 2; a reference kept by any
    // refusal above would make it higher.
    EXPECT_EQ(persist->AddRef(), 2u) << "no refused or failed answer kept a reference";
    persist->Release();
    // The Release above undid the test's AddRef; Reset drops the last reference.
    persist.Reset();
    EXPECT_TRUE(destroyed);
}

TEST(TComPtr, CopiesCountMovesHandOverAndAsAsksTheSameObject) {
    bool destroyed = false;
    TComPtr<IPersist> first(new TTwoFaced(destroyed));
    {
        TComPtr<IPersist> copy = first;
        TComPtr<IPersist> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(moved.Get(), first.Get());
        // 3 rather than 4 shows the move took copy's reference instead of adding one.
        EXPECT_EQ(first->AddRef(), 3u) << "the original and the moved copy";
        first->Release();

        TComPtr<IOleWindow> window;
        EXPECT_EQ(first.As(window), S_OK);
        EXPECT_TRUE(window);
        EXPECT_FALSE(first.As<IDispatch>(IID_IDispatch));
        EXPECT_EQ(TComPtr<IPersist>().As(window), E_POINTER);
        EXPECT_FALSE(window) << "an empty pointer's answer clears the target";
    }
    // Detach hands out the reference without releasing it, so the object lives on; Attach takes it
    // back without an AddRef, and Reset's release ends it.
    IPersist* raw = first.Detach();
    EXPECT_FALSE(first);
    EXPECT_FALSE(destroyed);
    TComPtr<IPersist>::Attach(raw).Reset();
    EXPECT_TRUE(destroyed);
}
