// The module's wasm travels inside its loader, in base64 (embutir_wasm.mjs
// writes it over the mark after linking): the core is then one classic
// script, which a page opened from disk may load although it may fetch
// nothing. Runs at the start of the loader's factory; a caller's own
// wasmBinary still wins.
(function () {
  if (Module["wasmBinary"]) return;
  const texto = atob("@DORVANE_WASM_BASE64@");
  const bytes = new Uint8Array(texto.length);
  for (let i = 0; i < texto.length; i++) bytes[i] = texto.charCodeAt(i);
  Module["wasmBinary"] = bytes;
})();
