// The module's wasm travels inside its loader (embutir_wasm.mjs writes it over
// the mark after linking), one character a byte: the core is then one classic
// script, which a page opened from disk may load although it may fetch
// nothing. Runs at the start of the loader's factory; a caller's own
// wasmBinary still wins.
(function () {
  if (Module["wasmBinary"]) return;
  const texto = "@DORVANE_WASM@";
  const bytes = new Uint8Array(texto.length);
  for (let i = 0; i < texto.length; i++) bytes[i] = texto.charCodeAt(i);
  Module["wasmBinary"] = bytes;
})();
