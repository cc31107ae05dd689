// Owning handles for GLib/GObject values, so no call site frees by hand.
#pragma once

#include <glib-object.h>

#include <memory>
#include <string>

namespace dorvane::plataforma::gtk {

struct LiberaObjeto {
  void operator()(gpointer p) const { g_object_unref(p); }
};
// Takes over one reference.
template <typename T>
using Objeto = std::unique_ptr<T, LiberaObjeto>;

struct LiberaErro {
  void operator()(GError* e) const { g_error_free(e); }
};
using Erro = std::unique_ptr<GError, LiberaErro>;

struct LiberaTexto {
  void operator()(gchar* t) const { g_free(t); }
};
using Texto = std::unique_ptr<gchar, LiberaTexto>;

// "Err({domain} {code}: {message})", the failure of a platform call.
inline std::string descreverErro(const GError* e) {
  if (e == nullptr) return "Err(desconhecido)";
  return "Err(" + std::string(g_quark_to_string(e->domain)) + " " + std::to_string(e->code) + ": " +
         e->message + ")";
}

}  // namespace dorvane::plataforma::gtk
