/*
 * A CBT hook on the current thread catches a dialog as it is activated. Capture records its texts,
 * buttons, icon and owner, then posts a button press as the answer. The hook procedure gets no
 * user pointer, so it reaches the one active capture through a static.
 */
#include "MessageBoxCapture.h"

namespace {
TMessageBoxCapture* activeCapture = nullptr;

BOOL CALLBACK CollectChild(HWND child, LPARAM box)
{
    auto* captured = reinterpret_cast<TCapturedBox*>(box);
    wchar_t className[64];
    GetClassNameW(child, className, 64);
    const int id = GetDlgCtrlID(child);
    if (id == 0xFFFF) {
        wchar_t text[1024];
        // GetWindowTextW fills the buffer before assign copies from it, and returns the length;
        // text past 1023 characters is cut.
        captured->Text.assign(text, GetWindowTextW(child, text, 1024));
    } else if (lstrcmpiW(className, L"Button") == 0 && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) {
        captured->ButtonIds.push_back(id);
    } else if (lstrcmpiW(className, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        captured->Icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    }
    return TRUE;
}
} // namespace

TMessageBoxCapture::TMessageBoxCapture(std::vector<int> answers) : FAnswers(std::move(answers))
{
    activeCapture = this;
    FHook.Reset(SetWindowsHookExW(WH_CBT, &TMessageBoxCapture::Hook, nullptr, GetCurrentThreadId()));
}

TMessageBoxCapture::~TMessageBoxCapture()
{
    FHook.Reset();
    activeCapture = nullptr;
}

LRESULT CALLBACK TMessageBoxCapture::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && activeCapture) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16];
        GetClassNameW(window, className, 16);
        // The window class of system dialogs; other windows pass through unrecorded.
        if (lstrcmpW(className, L"#32770") == 0)
            activeCapture->Capture(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TMessageBoxCapture::Capture(HWND box)
{
    // Seen once: activation can come again while the box is up.
    for (HWND seen : FSeen)
        if (seen == box)
            return;
    FSeen.push_back(box);
    TCapturedBox captured;
    wchar_t caption[256];
    captured.Caption.assign(caption, GetWindowTextW(box, caption, 256));
    EnumChildWindows(box, CollectChild, reinterpret_cast<LPARAM>(&captured));
    HWND owner = GetWindow(box, GW_OWNER);
    captured.OwnerEnabled = owner && IsWindowEnabled(owner);
    captured.Owner = owner;
    const size_t index = FBoxes.size();
    // With answers {IDYES, IDNO}, the third box has index 2 and min(2, 1) picks 1, so it gets IDNO
    // again.
    const int answer = FAnswers.empty() ? IDOK : FAnswers[std::min(index, FAnswers.size() - 1)];
    FBoxes.push_back(captured);
    // Posted, not sent, because the box is still being activated; its own message loop takes the
    // answer later.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
}
