/*
 * Paints a picture or a plain colour over the rectangle of an interface element. The component is
 * registered as a graphic with the interface system while it is enabled, and PaintInterface takes
 * its bounds from the ScreenRect it is handed.
 */
#include "waymark/ui/ScreenImage.h"

#include "waymark/render/Texture.h"
#include "waymark/ui/InterfacePainter.h"
#include "waymark/ui/InterfaceSystem.h"
#include "waymark/ui/ScreenRect.h"

namespace waymark {

WAYMARK_COMPONENT(ScreenImage, "ScreenImage") {
    type.Summary(
        "A filled rectangle of the interface (panel, button face, full-screen fade), on an object "
        "with a ScreenRect.");
    type.Field<&ScreenImage::color>("color").Doc(
        "Fill colour; its alpha times the element's opacity is how opaque it shows.");
    type.Field<&ScreenImage::texture>("texture").Doc(
        "Optional picture drawn over the rectangle, tinted by the colour.");
    type.Field<&ScreenImage::cornerRadius>("cornerRadius")
        .Doc("Radius of the rounded corners in pixels; half the shorter side makes a disc.");
}

void ScreenImage::OnEnable() {
    world().EnsureSystem<InterfaceSystem>().AddGraphic(*this, *this);
}

void ScreenImage::OnDisable() {
    // Looks the system up without creating it, since there is nothing to remove from when it does
    // not exist.
    if (auto* s = world().GetSystem<InterfaceSystem>()) s->RemoveGraphic(*this);
}

void ScreenImage::PaintInterface(InterfacePainter& painter, const ScreenRect& rect) {
    // A texture without width falls back to the plain fill. The corner radius is used by that fill
    // alone.
    if (texture && texture->width() > 0)
        painter.Image(*texture, rect.min(), rect.max(), color);
    else
        painter.FillRect(rect.min(), rect.max(), color, cornerRadius);
}

}  // namespace waymark
