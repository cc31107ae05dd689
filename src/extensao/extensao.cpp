// The core inside the page: a WebKit web process extension that gives the
// program's own page a `dorvaneNucleo` object whose functions call the core's
// facade synchronously, in the page's process. Pages of any other scheme
// never see it.
//
// The host passes, as the initialization data ("(ssb)"), its page's origin,
// the pass its command channel asks of every message, and whether an
// automation session drives the view; without them nothing is exposed.
#include <malloc.h>
#include <webkit2/webkit-web-extension.h>

#include <string>
#include <string_view>

#include "fachada/fachada.hpp"
#include "src/regras/origem.hpp"

namespace {

namespace fachada = dorvane::fachada;

// Set once at initialization: the origin whose pages get the object, the
// channel's pass and whether it may be handed out more than once.
std::string origemPropria;
std::string fichaDoCanal;
bool automacao = false;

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

// The JSON of a script object (a document from lerDocumento); the empty text,
// which no call takes for a document, for anything else.
std::string jsonDe(JSCValue* valor) {
  if (!jsc_value_is_object(valor)) return {};
  Texto json(jsc_value_to_json(valor, 0));
  return json.p != nullptr ? std::string(json.p) : std::string();
}

JSCValue* lerDocumento(JSCValue* texto, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  const auto json = fachada::lerDocumento(textoDe(texto));
  if (!json) return lancar(ctx, json.error());
  return jsc_value_new_from_json(ctx, json->c_str());
}

// Laying out and painting a form goes through the C library's allocator
// (fonts, shaping, raster buffers, the core itself), which keeps what is
// freed inside its heap: over a folder export that shows thousands of forms
// the page's process kept tens of MiB it no longer used. A few seconds after
// a form is made, when its layout and painting are done, the free pages go
// back to the system; a run gives them back every few seconds, and nothing
// wakes the process once forms stop coming.
constexpr guint kDevolverAposS = 2;
bool devolucaoMarcada = false;

void marcarDevolucao() {
  if (devolucaoMarcada) return;
  devolucaoMarcada = true;
  g_timeout_add_seconds(
      kDevolverAposS,
      +[](gpointer) -> gboolean {
        devolucaoMarcada = false;
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr);
}

JSCValue* renderizarDocumento(JSCValue* valor, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  marcarDevolucao();
  const auto html = fachada::renderizarDocumento(jsonDe(valor));
  if (!html) return lancar(ctx, html.error());
  return jsc_value_new_string(ctx, html->c_str());
}

JSCValue* tituloDocumento(JSCValue* valor, JSCValue* nome, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  const auto titulo = fachada::tituloDocumento(
      jsonDe(valor), jsc_value_is_undefined(nome) ? std::string() : textoDe(nome));
  if (!titulo) return lancar(ctx, titulo.error());
  return jsc_value_new_string(ctx, titulo->c_str());
}

JSCValue* qrDataUrl(JSCValue* texto, JSCValue* tamanho, gpointer) {
  JSCContext* ctx = jsc_context_get_current();
  const double lado = jsc_value_is_number(tamanho) ? jsc_value_to_double(tamanho) : 0;
  return jsc_value_new_string(ctx, fachada::qrDataUrl(textoDe(texto), lado).c_str());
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

// The channel answers any frame of the page, and a frame of the page's own
// origin can reach the top frame's handler. So the host answers only
// messages carrying the pass, which the top frame's script takes once, as it
// loads, before any frame of its own exists. Under automation the driver's
// scripts take it too.
JSCValue* entregarFicha(gpointer dado) {
  auto* entregue = static_cast<bool*>(dado);
  JSCContext* ctx = jsc_context_get_current();
  if (*entregue && !automacao) return jsc_value_new_undefined(ctx);
  *entregue = true;
  return jsc_value_new_string(ctx, fichaDoCanal.c_str());
}

void definirFicha(JSCContext* ctx, JSCValue* janela) {
  JSCValue* funcao = jsc_value_new_function(
      ctx, "dorvaneFicha", G_CALLBACK(entregarFicha), new bool(false),
      +[](gpointer p) { delete static_cast<bool*>(p); }, JSC_TYPE_VALUE, 0);
  // Neither writable nor configurable: no script puts another in its place.
  jsc_value_object_define_property_data(janela, "dorvaneFicha", JSCValuePropertyFlags(0), funcao);
  g_object_unref(funcao);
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
  if (webkit_frame_is_main_frame(quadro) && !fichaDoCanal.empty()) definirFicha(ctx, janela);
  g_object_unref(janela);
  g_object_unref(nucleo);
  g_object_unref(ctx);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension*, const GVariant* dados) {
  auto* v = const_cast<GVariant*>(dados);
  if (v != nullptr && g_variant_is_of_type(v, G_VARIANT_TYPE("(ssb)"))) {
    const char* origem = nullptr;
    const char* ficha = nullptr;
    gboolean automatizada = FALSE;
    g_variant_get(v, "(&s&sb)", &origem, &ficha, &automatizada);
    origemPropria = origem;
    fichaDoCanal = ficha;
    automacao = automatizada != FALSE;
  }
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(aoLimparJanela), nullptr);
}
