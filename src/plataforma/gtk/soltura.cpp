#include "src/plataforma/gtk/soltura.hpp"

#include <glib.h>

#include "src/plataforma/gtk/objeto.hpp"

namespace dorvane::plataforma::gtk {

std::vector<std::string> caminhosDaListaDeUris(std::string_view lista) {
  std::vector<std::string> caminhos;
  const std::string texto(lista);
  gchar** uris = g_uri_list_extract_uris(texto.c_str());
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    gchar* maquina = nullptr;
    Texto caminho(g_filename_from_uri(*uri, &maquina, nullptr));
    Texto dono(maquina);
    // A path on another machine is no file the program can read.
    const bool local = maquina == nullptr || std::string_view(maquina) == "localhost";
    if (caminho && local) caminhos.emplace_back(caminho.get());
  }
  g_strfreev(uris);
  return caminhos;
}

}  // namespace dorvane::plataforma::gtk
