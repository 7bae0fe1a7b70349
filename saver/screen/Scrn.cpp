#include "saver/screen/Scrn.h"

#include "common/text/ColorOrder.h"
#include "saver/base/Logger.h"
#include "saver/base/SaverState.h"
#include "saver/delivery/DesktopSnapshot.h"
#include "saver/flash/FlashBox.h"
#include "saver/forms/Application.h"
#include "saver/forms/ResourceStream.h"
#include "saver/screen/Password.h"
#include "saver/screen/ScrnInput.h"

namespace quorlin {

POINT StartCursorPos = {0, 0};

namespace {

const char kDesktopUrl[] = "http://desktop";

// SPI_SETSCREENSAVERRUNNING wants somewhere to put the old state; nobody reads it.
void SetSaverRunning(bool running) {
    UINT previous = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0);
}

}  // namespace

TScrnFrm::TScrnFrm(TComponent* owner) : TForm(owner) { LoadFromResource("TSCRNFRM"); }

TScrnFrm::TScrnFrm(TComponent* owner, HWND parentWindow) : TForm(owner, parentWindow) {
    LoadFromResource("TSCRNFRM");
}

TScrnFrm* TScrnFrm::CreateParented(HWND parentWindow) {
    auto* form = new TScrnFrm(nullptr, parentWindow);
    form->AfterConstruction();
    return form;
}

TScrnFrm::~TScrnFrm() {
    DoDestroy();
    // The hook calls this form: it must not outlive it, even where StopSaver never ran.
    if (Application && Application->OnMessage && SaverMode == smShow) Application->OnMessage = nullptr;
}

TNotifyEvent TScrnFrm::MethodAddress(const std::string& name) {
    if (name == "FormCreate") return [this] { FormCreate(); };
    if (name == "FormShow") return [this] { FormShow(); };
    if (name == "FormDestroy") return [this] { FormDestroy(); };
    return {};
}

std::function<void(bool&)> TScrnFrm::CloseQueryMethod(const std::string& name) {
    if (name == "FormCloseQuery") return [this](bool& canClose) { FormCloseQuery(canClose); };
    return {};
}

std::function<void(TCloseAction&)> TScrnFrm::CloseMethod(const std::string& name) {
    if (name == "FormClose") return [this](TCloseAction& action) { FormClose(action); };
    return {};
}

void TScrnFrm::FormCreate() {
    FConfig = std::make_unique<TConfig>();
    // A value of the wrong type must not keep the saver from starting: without StartSaver
    // a topmost window would cover the screen with no input hook to end it. The setting
    // takes its default; the settings dialog still reports the value to the user.
    FConfig->LoadOrDefault([](const std::string& message) { TLogger::Log(message + "; the default is used"); });
    StartSaver();
}

void TScrnFrm::StartSaver() {
    if (SaverMode == smShow) {
        Application->OnMessage = [this](MSG& msg, bool& handled) { AppMessage(msg, handled); };
        SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        SetSaverRunning(true);
        SetCapture(Handle());
        ShowCursor(FALSE);
        // Last, so that a failure here still leaves a saver that input ends.
        FCovers = std::make_unique<TMonitorCovers>(Handle(), FConfig->GetBackgroundColor());
        FCovers->Cover();
    } else if (SaverMode == smPreview) {
        RECT rect = {};
        GetWindowRect(PreviewWindow(), &rect);
        SetBounds(0, 0, rect.right - rect.left, rect.bottom - rect.top);
        // The display settings destroy the preview window without a word to us; the
        // process ends once it has gone.
        FPreviewWatch = std::make_unique<TPreviewWatch>(PreviewWindow(), [this] { Close(); });
    }
}

void TScrnFrm::FormShow() {
    FMovieStream = std::make_unique<TResourceStream>(GetModuleHandleA(nullptr), "MOVIE", MAKEINTRESOURCEA(10));
    // Taken before our window is on the screen: the picture shows what the saver covers.
    FDesktopStream = CaptureDesktopStream();
    FFlashBox = new TFlashBox(this);
    FFlashBox->SetBounds(0, 0, Width(), Height());
    FFlashBox->SetParent(this);
    FFlashBox->Align = TAlign::alClient;
    RealignClientControls();
    FFlashBox->SetBackgroundColor(static_cast<int32_t>(ColorrefToRgb(FConfig->GetBackgroundColor())));
    FFlashBox->SetFlashVars(FConfig->GetFlashVars());
    FFlashBox->OnGetStream = [this](TFlashBox* sender, const std::string& url, std::unique_ptr<TStream>& stream) {
        GetStream(sender, url, stream);
    };
    if (SaverMode == smPreview) FFlashBox->SetScale("exactfit");
    FFlashBox->LoadMainMovie();
    if (SaverMode == smPreview) {
        // Lays the host out over the client area once more, now that it plays.
        FFlashBox->Align = TAlign::alNone;
        FFlashBox->Align = TAlign::alClient;
        RealignClientControls();
    }
    GetCursorPos(&StartCursorPos);
}

void TScrnFrm::GetStream(TFlashBox*, const std::string& url, std::unique_ptr<TStream>& stream) {
    // Each stream goes once: the moniker that receives it frees it.
    if (url == kMainMovieUrl) {
        if (FMovieStream) stream = std::move(FMovieStream);
    } else if (url == kDesktopUrl) {
        if (FDesktopStream) stream = std::move(FDesktopStream);
    }
}

void TScrnFrm::AppMessage(MSG& msg, bool& handled) {
    const std::optional<bool> verdict =
        CloseVerdict(msg.message, {msg.pt.x, msg.pt.y}, {StartCursorPos.x, StartCursorPos.y});
    if (!verdict) return;
    handled = *verdict;
    // Not dispatched whether or not the close is allowed: a refused press never reaches the movie.
    if (handled) Close();
}

void TScrnFrm::FormCloseQuery(bool& canClose) {
    if (SaverMode != smShow) return;
    ShowCursor(TRUE);
    canClose = VerifySaverPassword(Handle());
    if (!canClose) ShowCursor(FALSE);
}

void TScrnFrm::FormClose(TCloseAction&) {
    StopSaver();
    Application->Terminate();
}

void TScrnFrm::StopSaver() {
    FPreviewWatch.reset();
    FCovers.reset();
    if (SaverMode == smShow) {
        Application->OnMessage = nullptr;
        SetSaverRunning(false);
        ReleaseCapture();
    }
    ShowCursor(TRUE);
}

LRESULT TScrnFrm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A monitor plugged in, removed or moved: the primary one and the covers follow.
    if (message == WM_DISPLAYCHANGE && SaverMode == smShow && FCovers) FollowMonitors();
    return TForm::WndProc(message, wParam, lParam);
}

void TScrnFrm::FollowMonitors() {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (Left() != 0 || Top() != 0 || Width() != width || Height() != height) SetBounds(0, 0, width, height);
    FCovers->Follow();
}

void TScrnFrm::FormDestroy() { FConfig.reset(); }

}  // namespace quorlin
