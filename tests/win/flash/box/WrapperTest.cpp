// The Flash operations, each at its slot of the control's table, and the URL route from
// the control's CreateMoniker to OnGetStream.

#include <functional>

#include "common/com/ComPtr.h"
#include "saver/base/Exception.h"
#include "saver/forms/ComErrors.h"
#include "saver/forms/MemoryStream.h"
#include "tests/win/flash/box/FlashBoxFixture.h"

using namespace quorlin;
using namespace quorlin::testing;

TEST_F(FlashBoxTest, TheOperationsReachTheirSlots) {
    TFlashBox* box = MakeBox();
    struct TCase {
        std::function<void()> Call;
        const char* Expected;
    };
    // The form swaps COLORREF red (0x000000FF) into the control's order before the call.
    const TCase cases[] = {
        {[&] { box->SetBackgroundColor(0x00FF0000); }, "Flash 18 0x00FF0000"},
        {[&] { box->SetMovie("http://desktop"); }, "Flash 22 http://desktop"},
        {[&] { box->LoadMainMovie(); }, "Flash 22 http://main"},
        {[&] { box->SetScale("exactfit"); }, "Flash 49 exactfit"},
        {[&] { box->SetFlashVars("glass_visible=true&seconds_visible=false"); },
         "Flash 77 glass_visible=true&seconds_visible=false"},
    };
    for (const TCase& test : cases) {
        ClearCalls();
        test.Call();
        EXPECT_EQ(Calls(), std::vector<std::string>{test.Expected});
    }
    // The value is set and then a new box is made before it is read. Reading it must cost one call
    // to slot 37.
    Config.PercentLoaded = 42;
    DeleteBox();
    box = MakeBox();
    ClearCalls();
    EXPECT_EQ(box->PercentLoaded(), 42);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Flash 37"});
}

TEST_F(FlashBoxTest, AFailedOperationRaisesTheControlsDescription) {
    // Every Flash call now fails with E_INVALIDARG. The exception must carry that HRESULT and the
    // control's description, and PercentLoaded raises as well.
    Config.FlashResult = E_INVALIDARG;
    TFlashBox* box = MakeBox();
    try {
        box->SetScale("exactfit");
        FAIL() << "no error";
    } catch (const EOleException& error) {
        EXPECT_EQ(error.ErrorCode(), E_INVALIDARG);
        EXPECT_STREQ(error.what(), "The recorder refuses this");
    }
    EXPECT_THROW(box->PercentLoaded(), EOleException);
}

TEST_F(FlashBoxTest, AControlThatLeavesNoErrorInfoIsNotBlamedForAnEarlierCallsError) {
    // Some other call on this thread left its error information behind.
    ICreateErrorInfo* create = nullptr;
    // This builds an error object with a recognisable description to put on the thread before the
    // failing call.
    ASSERT_EQ(CreateErrorInfo(&create), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(L"A stale error of another call"));
    IErrorInfo* stale = nullptr;
    ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&stale)), S_OK);
    create->Release();
    Config.FlashResult = E_INVALIDARG;
    // The control is set to give no error information of its own. The message must then not be
    // taken from the thread's older error object, yet it must still not be empty.
    Config.NoSupportErrorInfo = TRUE;
    TFlashBox* box = MakeBox();
    SetErrorInfo(0, stale);
    // SetErrorInfo holds its own reference, so releasing the local one leaves the thread's copy
    // alive.
    stale->Release();
    try {
        box->SetScale("exactfit");
        FAIL() << "no error";
    } catch (const EOleException& error) {
        EXPECT_EQ(error.ErrorCode(), E_INVALIDARG);
        EXPECT_EQ(std::string(error.what()).find("stale"), std::string::npos) << error.what();
        EXPECT_FALSE(std::string(error.what()).empty());
    }
    IErrorInfo* left = nullptr;
    // GetErrorInfo takes the thread's remaining error object and clears the slot, and releasing it
    // keeps it from leaking into later tests.
    if (GetErrorInfo(0, &left) == S_OK && left) left->Release();
}

TEST_F(FlashBoxTest, CreateMonikerAnswersWithTheHandlersStream) {
    TFlashBox* box = MakeBox();
    TComPtr<IBindHost> host;
    ASSERT_EQ(box->QueryInterface(IID_IBindHost, host.PutVoid()), S_OK);
    std::vector<std::string> urls;
    struct TCase {
        const char* Name;
        TGetStreamEvent Handler;
        HRESULT Expected;
    };
    // A handler that leaves the stream empty, or that throws, gives E_FAIL just as having no
    // handler does. Only a handler that supplies a stream gives S_OK.
    const TCase cases[] = {
        {"no handler", nullptr, E_FAIL},
        {"unknown URL", [&](TFlashBox*, const std::string& url, std::unique_ptr<TStream>&) { urls.push_back(url); },
         E_FAIL},
        {"handler raises",
         [&](TFlashBox*, const std::string& url, std::unique_ptr<TStream>&) {
             urls.push_back(url);
             throw Exception("no stream today");
         },
         E_FAIL},
        {"answered",
         [&](TFlashBox* sender, const std::string& url, std::unique_ptr<TStream>& stream) {
             EXPECT_EQ(sender, box);
             urls.push_back(url);
             auto memory = std::make_unique<TMemoryStream>();
             memory->Write("FWS", 3);
             memory->SetPosition(0);
             stream = std::move(memory);
         },
         S_OK},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        box->OnGetStream = test.Handler;
        urls.clear();
        // Presetting a non-null value lets the check below show that a failed call sets the
        // moniker to null.
        IMoniker* moniker = reinterpret_cast<IMoniker*>(1);
        // A writable array is used because CreateMoniker takes a non-const string.
        wchar_t url[] = L"http://main";
        EXPECT_EQ(host->CreateMoniker(url, nullptr, &moniker, 0), test.Expected);
        EXPECT_EQ(moniker != nullptr, test.Expected == S_OK);
        if (moniker) moniker->Release();
        if (test.Handler) {
            EXPECT_EQ(urls, std::vector<std::string>{"http://main"});
        }
    }
    // Binding through the host is not provided: both calls answer E_NOTIMPL.
    IMoniker* moniker = nullptr;
    EXPECT_EQ(host->MonikerBindToStorage(nullptr, nullptr, nullptr, IID_IStream, reinterpret_cast<void**>(&moniker)),
              E_NOTIMPL);
    EXPECT_EQ(host->MonikerBindToObject(nullptr, nullptr, nullptr, IID_IUnknown, reinterpret_cast<void**>(&moniker)),
              E_NOTIMPL);
}
