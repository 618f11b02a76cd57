#include "ImageWidget.h"

#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/intl.h>

#include "AppShared.h"
#include "BitmapManager.h"
#include "ConfigImpl.h"
#include "ConfigKeys.h"
#include "ZynObject.h"

ImageWidget::ImageWidget(wxWindow* parent)
{
    ConfigImpl* core = GetConfig(cfg::Core);
    place = WidgetPlace(cfg::ImageWidgetPosX, cfg::ImageWidgetPosY, wxPoint(640, 400));
    const wxString path = core->ReadString(cfg::Plugin, cfg::ImageWidgetPath, wxString());

    Picture picture;
    if (!path.empty())
        picture = BitmapManager::LoadScaledBitmap(path, wxDefaultSize);
    if (!picture.IsOk())
        picture = BitmapManager::System(ICON_ADD)[0];

    imageWindow = new StaticObject(parent, GetName(), place.Shown(picture.GetSize()), picture);
    WidgetWindow::Prepare(imageWindow);
    drag = WidgetDrag(imageWindow, [this](const wxPoint& pos) {
        imageWindow->Move(pos);
        place.Dragged(pos);
    });
    imageWindow->Bind(wxEVT_LEFT_DOWN, &ImageWidget::OnLeftDown, this);
    TakeDoubleClicksAsPresses(imageWindow);
    imageWindow->Bind(wxEVT_LEFT_UP, &ImageWidget::OnLeftUp, this);
    imageWindow->Bind(wxEVT_MOTION, &ImageWidget::OnMouseMove, this);
}

ImageWidget::~ImageWidget()
{
    StorePosition();
    imageWindow->Destroy();
}

void ImageWidget::StorePosition() const
{
    place.Store();
}

void ImageWidget::PlaceOnMonitors()
{
    imageWindow->Move(place.Shown(imageWindow->GetSize()));
}

bool ImageWidget::Show(const bool& show)
{
    if (imageWindow->IsShown() == show)
        return false;
    if (show)
        WidgetWindow::Lower(imageWindow);
    return imageWindow->Show(show);
}

wxString ImageWidget::GetName() const
{
    return "Image Widget";
}

void ImageWidget::OnLeftDown(wxMouseEvent& event)
{
    if (drag.Press(event))
        event.Skip();
}

void ImageWidget::OnMouseMove(wxMouseEvent& event)
{
    if (drag.Motion(event))
        event.Skip();
}

void ImageWidget::OnLeftUp(wxMouseEvent& event)
{
    drag.Release();
    if (ModalOpenFlag || drag.dragged)
        return;
    // Shown as "*.PNG"; GTK matches patterns case by case, so the pattern spells out both cases.
    // The toolkit's own title for a file chooser, where the message is empty; the
    // toolkit does not translate a dialog's message, so it is looked up here.
    wxFileDialog dialog(imageWindow, _("Select a file"), wxEmptyString, wxEmptyString, "*.PNG|*.[Pp][Nn][Gg]",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        const wxString path = dialog.GetPath();
        const Picture picture = BitmapManager::LoadScaledBitmap(path, wxDefaultSize);
        // A file that does not load leaves the picture and the stored choice as they were.
        if (picture.IsOk()) {
            imageWindow->SetBitmap(imageWindow->GetName(), picture);
            GetConfig(cfg::Core)->WriteString(cfg::Plugin, cfg::ImageWidgetPath, path);
        }
    }
    event.Skip();
}
