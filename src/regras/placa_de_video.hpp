// Whether the machine has a GPU the web views can draw with. WebKit draws
// the window's page with GL whatever the machine: without a GPU that is
// Mesa's software rasterizer, which takes the page's process CPU and keeps
// its textures and compiled shaders in that process's memory (about 100 MiB
// more than drawing without GL, and a folder export at two thirds of the
// speed).
#pragma once

#include <filesystem>

namespace dorvane::host {

// True when `pastaDri` holds a render node ("renderD128", …) this process
// may open for reading and writing: what WebKit hands its web processes to
// draw on the GPU.
bool temPlacaDeVideo(const std::filesystem::path& pastaDri = "/dev/dri");

}  // namespace dorvane::host
