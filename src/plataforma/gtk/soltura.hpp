// Files dropped on the web view: the drag's text/uri-list turned into the
// full paths the page receives. Only GLib underneath, so it is tested
// without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dorvane::plataforma::gtk {

// The local files named by `lista` (one URI a line, "#" lines are comments),
// in order. URIs that are not local files (http, a file on another host, an
// invalid escape) are left out.
std::vector<std::string> caminhosDaListaDeUris(std::string_view lista);

}  // namespace dorvane::plataforma::gtk
