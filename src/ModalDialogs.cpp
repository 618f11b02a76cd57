/*
 * Tracks the open modal dialogs, innermost last, and ends them all on request. EndAll sets the
 * ending flag and ends the innermost dialog; each Exit then ends the next one, and the stored
 * callback runs once none are left.
 */
#include "ModalDialogs.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dialog.h>

#include "AlertObject.h"
#include "zplat/Session.h"

void ModalDialogs::EndAll(std::function<void()> done)
{
    ending = true;
    whenDone = std::move(done);
    if (open.empty())
        Done();
    else
        EndInnermost();
}

int ModalDialogs::Enter(wxDialog* dialog)
{
    // While ending, a new dialog is not tracked and gets the refusing answer straight away.
    if (ending)
        return NoAnswer(dialog);
    open.push_back(dialog);
    return wxID_NONE;
}

void ModalDialogs::Exit(wxDialog* dialog)
{
    open.erase(std::remove(open.begin(), open.end(), dialog), open.end());
    if (!ending)
        return;
    if (!open.empty())
        EndInnermost(); // its loop runs again now
    else if (whenDone && wxTheApp)
        wxTheApp->CallAfter([this] { Done(); }); // once the dialog's caller has returned
}

// Alerts answer no; any other dialog is cancelled.
int ModalDialogs::NoAnswer(wxDialog* dialog) { return dynamic_cast<AlertObject*>(dialog) ? wxNO : wxID_CANCEL; }

void ModalDialogs::EndInnermost()
{
    wxDialog* dialog = open.back();
    if (dialog->IsModal())
        dialog->EndModal(NoAnswer(dialog));
    else
        zplat::CloseToolkitDialogs(); // message boxes run the toolkit's loop, not ours
}

void ModalDialogs::Done()
{
    if (std::function<void()> done = std::move(whenDone))
        done();
    whenDone = nullptr;
}
