// The toolbar's button pictures: the desktop's icon theme by freedesktop name, else our own
// SVG drawings, rendered at the size and pixel ratio each paint asks for.
#pragma once

#include <QIcon>
#include <QString>
#include <string_view>

namespace vx::app {

// The picture for a picture name ("NEW", "OPEN" ...): the theme's icon when the theme has
// one, else our own drawing of that name, else our plain button drawing.
QIcon toolbar_picture(std::string_view picture);

// Our own drawing of a picture name, never the theme's; the plain button for a name we
// have no drawing of. The resource path it is drawn from is `source` (when given).
QIcon own_toolbar_picture(std::string_view picture, QString* source = nullptr);

} // namespace vx::app
