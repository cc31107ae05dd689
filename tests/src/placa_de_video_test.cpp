// A GPU is a render node this process can open; a card node alone (display
// only), a missing folder or a node without permission is no GPU.
#include "src/regras/placa_de_video.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using dorvane::host::temPlacaDeVideo;

TEST(PlacaDeVideo, SoUmNoDeRenderizacaoAcessivel) {
  std::string modelo = (fs::temp_directory_path() / "dorvane-dri-XXXXXX").string();
  ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
  const fs::path dri = modelo;

  EXPECT_FALSE(temPlacaDeVideo(dri / "nao-existe"));
  EXPECT_FALSE(temPlacaDeVideo(dri));
  std::ofstream(dri / "card0").put('\0');
  EXPECT_FALSE(temPlacaDeVideo(dri));

  const fs::path no = dri / "renderD128";
  std::ofstream(no).put('\0');
  EXPECT_TRUE(temPlacaDeVideo(dri));
  // Without permission (root may open anything, so only checked as a user).
  if (::geteuid() != 0) {
    ::chmod(no.c_str(), 0);
    EXPECT_FALSE(temPlacaDeVideo(dri));
  }
  fs::remove_all(dri);
}

}  // namespace
