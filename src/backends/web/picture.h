// The picture on the page's canvas (nothing here is seen outside src/backends/web/).
#pragma once

namespace web {

// Puts the picture on the canvas when the picture or the palette changed.
void presentIfChanged();

} // namespace web
