// The modal dialogs open, innermost last. An open one holds the end of the main
// loop until someone answers it; at the end of the session nobody will: each is
// answered No or Cancel, the innermost first (ending an outer modal loop while an
// inner one runs would leave the outer waiting), and no new one opens. Only once
// the last one has returned, with nothing of theirs left on the stack, may the
// windows they stand on go.
#pragma once

#include <functional>
#include <vector>

#include <wx/modalhook.h>

class wxDialog;

class ModalDialogs : public wxModalDialogHook {
public:
    // Answers every open dialog, then calls done from the main loop (at once when none is open).
    void EndAll(std::function<void()> done);

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    static int NoAnswer(wxDialog* dialog);
    void EndInnermost();
    void Done();

    std::vector<wxDialog*> open;
    bool ending = false;
    std::function<void()> whenDone;
};
