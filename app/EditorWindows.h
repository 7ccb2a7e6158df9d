#pragma once

#include <memory>

class TfmMain;

// Every window of the editor, created once in the program's fixed order:
// the main window first (its FormCreate runs before any dialog exists), then
// the dialogs. Each global fmXxx points at its window while it lives; the
// windows are destroyed in reverse order and the globals cleared.
class EditorWindows
{
public:
    EditorWindows();
    ~EditorWindows();
    EditorWindows(const EditorWindows&) = delete;
    EditorWindows& operator=(const EditorWindows&) = delete;

    TfmMain& Main() const;

private:
    struct Windows;
    std::unique_ptr<Windows> windows_;
};
