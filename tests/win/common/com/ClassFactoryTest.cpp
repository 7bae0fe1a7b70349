// The shared class factory: what CreateInstance answers for aggregation, a refused interface
// and a creation that fails, and where LockServer goes.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "common/com/ClassFactory.h"
#include "common/com/ComPtr.h"

using namespace quorlin;

namespace {

// A minimal COM object that adds one to the shared live counter when made and subtracts one when
// destroyed, so a test can tell whether any object outlived its references.
class TMade final : public TUnknownOf<IPersist> {
public:
    explicit TMade(int& live) : FLive(live) { ++FLive; }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = CLSID_NULL;
        return S_OK;
    }

private:
    // Private, so outside code cannot delete it or place it on the stack; it goes when its count
    // runs out.
    ~TMade() override { --FLive; }
    // IUnknown and IPersist both map to the same IPersist pointer; any other IID gives null, which
    // the tests expect to come back as E_NOINTERFACE.
    void* FindInterface(REFIID iid) override {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IPersist)) return static_cast<IPersist*>(this);
        return nullptr;
    }

    int& FLive;
};

// How NewObject behaves: normally, by throwing bad_alloc or another exception, or by returning
// null.
enum class TFailure { None, NoMemory, Raise, Null };

class TFactory final : public TClassFactory {
public:
    TFactory(int& live, TFailure failure) : TClassFactory(kOwnedByCreator), FLive(live), FFailure(failure) {}

    // Each LockServer argument as LockModule received it, in call order.
    std::vector<bool> Locks;

private:
    IUnknown* NewObject() override {
        switch (FFailure) {
            case TFailure::NoMemory: throw std::bad_alloc();
            case TFailure::Raise: throw std::runtime_error("no");
            case TFailure::Null: return nullptr;
            case TFailure::None: break;
        }
        // The cast picks the IPersist base, the same pointer FindInterface gives for IID_IUnknown.
        return static_cast<IPersist*>(new TMade(FLive));
    }
    void LockModule(bool lock) override { Locks.push_back(lock); }

    int& FLive;
    const TFailure FFailure;
};

}  // namespace

TEST(TClassFactory, MakesAnObjectWhoseOnlyReferenceIsTheCallers) {
    int live = 0;
    auto factory = TComPtr<TFactory>::Attach(new TFactory(live, TFailure::None));
    TComPtr<IPersist> made;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPersist, made.PutVoid()), S_OK);
    EXPECT_EQ(live, 1);
    // live going from 1 to 0 on Reset shows the factory kept no reference of its own to the new
    // object.
    made.Reset();
    EXPECT_EQ(live, 0);
}

TEST(TClassFactory, RefusesAggregationARefusedInterfaceAndAFailedCreationWithANullAnswer) {
    int live = 0;
    auto outerSource = TComPtr<TFactory>::Attach(new TFactory(live, TFailure::None));
    const struct {
        const char* what;
        TFailure failure;
        bool aggregate;
        REFIID iid;
        HRESULT expected;
    } cases[] = {
        {"aggregation", TFailure::None, true, IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"an interface the object lacks", TFailure::None, false, IID_IDispatch, E_NOINTERFACE},
        {"no memory", TFailure::NoMemory, false, IID_IPersist, E_OUTOFMEMORY},
        {"an exception", TFailure::Raise, false, IID_IPersist, E_UNEXPECTED},
        {"no object", TFailure::Null, false, IID_IPersist, E_UNEXPECTED},
    };
    for (const auto& c : cases) {
        auto factory = TComPtr<TFactory>::Attach(new TFactory(live, c.failure));
        // Any non-null outer asks for aggregation; the second factory merely supplies a real
        // IUnknown.
        IUnknown* outer = c.aggregate ? static_cast<IClassFactory*>(outerSource.Get()) : nullptr;
        // A non-null sentinel, so the check below proves CreateInstance writes null on every
        // failure rather than leaving the slot untouched.
        void* answer = reinterpret_cast<void*>(0x1234);
        EXPECT_EQ(factory->CreateInstance(outer, c.iid, &answer), c.expected) << c.what;
        EXPECT_EQ(answer, nullptr) << c.what;
        // In the refused-interface case an object was made; live back at 0 shows it was released
        // again.
        EXPECT_EQ(live, 0) << c.what << ": nothing is left alive";
    }
    EXPECT_EQ(outerSource->CreateInstance(nullptr, IID_IPersist, nullptr), E_POINTER);
}

TEST(TClassFactory, AnswersItsTwoInterfacesAndPassesLockServerOn) {
    int live = 0;
    auto factory = TComPtr<TFactory>::Attach(new TFactory(live, TFailure::None));
    TComPtr<IClassFactory> asFactory;
    TComPtr<IUnknown> asUnknown;
    EXPECT_EQ(factory.As(asFactory), S_OK);
    EXPECT_EQ(factory.As(asUnknown), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(asFactory.Get()), asUnknown.Get());
    // IPersist belongs to the objects it makes, not to the factory, so the query yields an empty
    // pointer.
    EXPECT_FALSE(factory.As<IPersist>(IID_IPersist));
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    // LockServer forwards TRUE and FALSE to LockModule as true and false, one call each.
    EXPECT_EQ(factory->Locks, (std::vector<bool>{true, false}));
}
