// The core inside the page: a WebKit web process extension that gives the
// program's own page a `dorvaneNucleo` object whose functions call model/ and
// render/ synchronously, in the page's process. Pages of any other scheme
// never see it.
//
// The host passes its page scheme as the initialization data (a string
// variant); without it the object is exposed nowhere.
#include <webkit2/webkit-web-extension.h>

#include <string>
#include <string_view>

#include "model/documento_json.hpp"
#include "model/formatar.hpp"
#include "model/leitor.hpp"
#include "render/formularios.hpp"
#include "render/primitivas.hpp"
#include "src/nucleo/origem.hpp"

namespace {

using dorvane::model::Documento;

// The origin whose pages get the object; set once at initialization.
std::string origemPropria;

// Owns a GLib string.
struct Texto {
  char* p;
  explicit Texto(char* t) : p(t) {}
  Texto(const Texto&) = delete;
  Texto& operator=(const Texto&) = delete;
  ~Texto() { g_free(p); }
};

// Throws `mensagem` as an Error in the calling script; the return value is
// then ignored.
JSCValue* lancar(JSCContext* ctx, const std::string& mensagem) {
  jsc_context_throw(ctx, mensagem.c_str());
  return jsc_value_new_undefined(ctx);
}

// A script value as UTF-8 text, as String(valor) would give it; taken with
// its length, so a NUL inside the text does not cut it short.
std::string textoDe(JSCValue* valor) {
  GBytes* bytes = jsc_value_to_string_as_bytes(valor);
  if (bytes == nullptr) return {};
  gsize tamanho = 0;
  const auto* dados = static_cast<const char*>(g_bytes_get_data(bytes, &tamanho));
  std::string r(dados != nullptr ? dados : "", dados != nullptr ? tamanho : 0);
  g_bytes_unref(bytes);
  return r;
}

// The document a script object describes (it came from lerDocumento).
tl::expected<Documento, std::string> documentoDe(JSCValue* valor) {
  if (!jsc_value_is_object(valor)) return tl::unexpected(std::string("Documento inválido."));
  Texto json(jsc_value_to_json(valor, 0));
  if (json.p == nullptr) return tl::unexpected(std::string("Documento inválido."));
  return dorvane::model::documentoDeJson(json.p);
}

JSCValue* lerDocumento(JSCValue* texto, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  const auto doc = dorvane::model::lerDocumento(textoDe(texto));
  if (!doc) return lancar(ctx, doc.error());
  const auto json = dorvane::model::documentoParaJson(*doc);
  return jsc_value_new_from_json(ctx, json.c_str());
}

JSCValue* renderizarDocumento(JSCValue* valor, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  const auto doc = documentoDe(valor);
  if (!doc) return lancar(ctx, doc.error());
  return jsc_value_new_string(ctx, dorvane::render::renderizarDocumento(*doc).c_str());
}

JSCValue* tituloDocumento(JSCValue* valor, JSCValue* nome, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  const auto doc = documentoDe(valor);
  if (!doc) return lancar(ctx, doc.error());
  const auto arquivo = jsc_value_is_undefined(nome) ? std::string() : textoDe(nome);
  return jsc_value_new_string(ctx, dorvane::model::tituloDocumento(*doc, arquivo).c_str());
}

JSCValue* qrDataUrl(JSCValue* texto, JSCValue* tamanho, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  // Out of range (or not a number) is 0, which the renderer answers with an
  // empty text; checked here so the conversion to int stays defined.
  const double lado = jsc_value_is_number(tamanho) ? jsc_value_to_double(tamanho) : 0;
  const int px = lado > 0 && lado <= dorvane::render::kLadoMaximoQr ? int(lado) : 0;
  return jsc_value_new_string(ctx, dorvane::render::qrDataUrl(textoDe(texto), px).c_str());
}

void definirFuncao(JSCContext* ctx, JSCValue* objeto, const char* nome, GCallback f,
                   guint parametros) {
  JSCValue* funcao = parametros == 1
                         ? jsc_value_new_function(ctx, nome, f, nullptr, nullptr, JSC_TYPE_VALUE, 1,
                                                  JSC_TYPE_VALUE)
                         : jsc_value_new_function(ctx, nome, f, nullptr, nullptr, JSC_TYPE_VALUE, 2,
                                                  JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  jsc_value_object_define_property_data(objeto, nome, JSC_VALUE_PROPERTY_ENUMERABLE, funcao);
  g_object_unref(funcao);
}

bool ehDoPrograma(WebKitFrame* quadro) {
  const char* uri = webkit_frame_get_uri(quadro);
  return !origemPropria.empty() &&
         dorvane::host::origemDe(uri != nullptr ? uri : "") == origemPropria;
}

void aoLimparJanela(WebKitScriptWorld* mundo, WebKitWebPage*, WebKitFrame* quadro, gpointer) {
  // A page led to another scheme must not reach the user's documents
  // through the core, nor learn that it is there.
  if (!ehDoPrograma(quadro)) return;
  JSCContext* ctx = webkit_frame_get_js_context_for_script_world(quadro, mundo);
  JSCValue* nucleo = jsc_value_new_object(ctx, nullptr, nullptr);
  definirFuncao(ctx, nucleo, "lerDocumento", G_CALLBACK(lerDocumento), 1);
  definirFuncao(ctx, nucleo, "renderizarDocumento", G_CALLBACK(renderizarDocumento), 1);
  definirFuncao(ctx, nucleo, "tituloDocumento", G_CALLBACK(tituloDocumento), 2);
  definirFuncao(ctx, nucleo, "qrDataUrl", G_CALLBACK(qrDataUrl), 2);
  // Read-only on window, so page script cannot swap the core for another.
  JSCValue* janela = jsc_context_get_global_object(ctx);
  jsc_value_object_define_property_data(janela, "dorvaneNucleo", JSC_VALUE_PROPERTY_ENUMERABLE,
                                        nucleo);
  g_object_unref(janela);
  g_object_unref(nucleo);
  g_object_unref(ctx);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension*, const GVariant* dados) {
  if (dados != nullptr && g_variant_is_of_type(const_cast<GVariant*>(dados), G_VARIANT_TYPE_STRING))
    origemPropria = g_variant_get_string(const_cast<GVariant*>(dados), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(aoLimparJanela), nullptr);
}
