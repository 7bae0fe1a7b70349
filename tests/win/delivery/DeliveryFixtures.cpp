/*
 * Provides what the delivery tests share: a global test environment that keeps a COM apartment
 * open for the whole run, a recording IBindStatusCallback that appends one text line per call, a
 * memory stream that flags its destruction and can be made to throw or misreport its size, and
 * helpers for bind contexts and streams. A test registers the recorder in a fresh context with
 * BindContextWith, runs a bind, then compares Calls and the stored FORMATETC and STGMEDIUM with
 * what it expected. RegisteredCallback inspects a context without changing it, and ReadAll,
 * StreamPosition and StreamSize read back the stream a bind returned.
 */
#include "tests/win/delivery/DeliveryFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "saver/delivery/BindStatusCallback.h"
#include "saver/forms/ComInit.h"

namespace quorlin::testing {

namespace {

// The module's main thread is a single-threaded apartment; so is the tests'.
class TComEnvironment : public ::testing::Environment {
public:
    // The apartment opens before the first test and closes after the last one.
    void SetUp() override { FApartment = new TComApartment; }
    void TearDown() override { delete FApartment; }

private:
    TComApartment* FApartment = nullptr;
};

// Registering from a namespace-scope initializer runs before main; googletest takes ownership of
// the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const kCom = ::testing::AddGlobalTestEnvironment(new TComEnvironment);

}  // namespace

// Answers only IUnknown and IBindStatusCallback, returning nullptr for any other IID.
void* TRecordingCallback::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IBindStatusCallback)) {
        return static_cast<IBindStatusCallback*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::OnStartBinding(DWORD reserved, IBinding* binding) {
    Calls.push_back("OnStartBinding " + std::to_string(reserved));
    // Stored without AddRef, so the pointer is only good while the binding that passed it lives.
    Binding = binding;
    return StartResult;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::GetPriority(LONG*) {
    Calls.push_back("GetPriority");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::OnLowResource(DWORD) {
    Calls.push_back("OnLowResource");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::OnProgress(ULONG, ULONG, ULONG, LPCWSTR) {
    Calls.push_back("OnProgress");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::OnStopBinding(HRESULT result, LPCWSTR error) {
    // Example: result S_FALSE with a null error text records "OnStopBinding 1 null".
    Calls.push_back("OnStopBinding " + std::to_string(result) + (error ? " text" : " null"));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::GetBindInfo(DWORD*, BINDINFO*) {
    Calls.push_back("GetBindInfo");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format,
                                                              STGMEDIUM* medium) {
    std::string line = "OnDataAvailable " + std::to_string(flags) + " " + std::to_string(size);
    // Both copies are shallow; the medium's stream pointer is kept without a reference of its own.
    if (format) Format = *format;
    if (medium) {
        Medium = *medium;
        // The size is appended only for a stream medium whose stream is not null, so it can be
        // compared with the size argument.
        if (medium->tymed == TYMED_ISTREAM && medium->pstm) line += " stat=" + std::to_string(StreamSize(medium->pstm));
    }
    Calls.push_back(line);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TRecordingCallback::OnObjectAvailable(REFIID, IUnknown*) {
    Calls.push_back("OnObjectAvailable");
    return S_OK;
}

TWatchedStream::TWatchedStream(const std::string& bytes, bool& freed) : FFreed(freed) {
    FFreed = false;
    // The stream is rewound after writing so that reads start at the first byte, which the
    // moniker's "source not at its start" check depends on.
    WriteBuffer(bytes.data(), bytes.size());
    SetPosition(0);
}

size_t TWatchedStream::Read(void* buffer, size_t count) {
    // Throws instead of reading, standing in for a source that fails part-way through.
    if (ReadRaises) throw EStreamError("The disk went away");
    return TMemoryStream::Read(buffer, count);
}

TComPtr<IBindCtx> BindContextWith(IBindStatusCallback* callback) {
    TComPtr<IBindCtx> context;
    EXPECT_EQ(CreateBindCtx(0, context.Put()), S_OK);
    if (callback) {
        TComPtr<IBindStatusCallback> previous;
        EXPECT_EQ(RegisterBindStatusCallback(context.Get(), callback, previous.Put(), 0), S_OK);
        // A fresh context holds no callback, so registering must report no previous one.
        EXPECT_FALSE(previous);
    }
    return context;
}

TComPtr<IBindStatusCallback> RegisteredCallback(IBindCtx* context) {
    // Registering a probe hands back whatever was registered before; re-registering that callback,
    // or revoking the probe when there was none, puts the context back as it was.
    TComPtr<IBindStatusCallback> probe(new TBSCB);
    TComPtr<IBindStatusCallback> registered;
    EXPECT_EQ(RegisterBindStatusCallback(context, probe.Get(), registered.Put(), 0), S_OK);
    if (registered) {
        TComPtr<IBindStatusCallback> replaced;
        EXPECT_EQ(RegisterBindStatusCallback(context, registered.Get(), replaced.Put(), 0), S_OK);
    } else {
        EXPECT_EQ(RevokeBindStatusCallback(context, probe.Get()), S_OK);
    }
    return registered;
}

std::string ReadAll(IStream* stream) {
    std::string bytes;
    char buffer[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) bytes.append(buffer, read);
    return bytes;
}

ULONGLONG StreamPosition(IStream* stream) {
    LARGE_INTEGER zero = {};
    ULARGE_INTEGER position = {};
    // Seeking by zero from the current position reports the position without moving it.
    stream->Seek(zero, STREAM_SEEK_CUR, &position);
    return position.QuadPart;
}

ULONGLONG StreamSize(IStream* stream) {
    STATSTG stat = {};
    // STATFLAG_NONAME skips allocating the name, which would otherwise have to be freed.
    stream->Stat(&stat, STATFLAG_NONAME);
    return stat.cbSize.QuadPart;
}

std::string Bytes(size_t count) {
    std::string bytes(count, '\0');
    // Byte i is (7i + 3) mod 256, giving 3, 10, 17 and so on; because 7 is odd, the values do not
    // repeat within any run of 256 bytes, so a shifted or dropped chunk changes the content.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return bytes;
}

}  // namespace quorlin::testing
