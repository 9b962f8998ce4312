#pragma once
// Answers the message boxes that the test's own thread shows, and records
// what each one looked like.
#include <windows.h>

#include <string>
#include <vector>

#include "TestHandles.h"

struct TCapturedBox {
    std::wstring Caption;
    std::wstring Text;
    std::vector<int> ButtonIds; // by id: labels differ between languages
    HICON Icon = nullptr;       // compare with LoadIconW(nullptr, IDI_HAND) and the like
    HWND Owner = nullptr;
    bool OwnerEnabled = true; // the owner's state while the box was up
};

class TMessageBoxCapture {
public:
    // Each box is answered with the next id of answers; the last one repeats.
    explicit TMessageBoxCapture(std::vector<int> answers = {IDOK});
    ~TMessageBoxCapture();
    TMessageBoxCapture(const TMessageBoxCapture&) = delete;
    TMessageBoxCapture& operator=(const TMessageBoxCapture&) = delete;

    const std::vector<TCapturedBox>& Boxes() const { return FBoxes; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    void Capture(HWND box);

    THookHandle FHook;
    std::vector<int> FAnswers;
    std::vector<TCapturedBox> FBoxes;
    std::vector<HWND> FSeen;
};
