// The page's core interface (`dorvaneNucleo`: lerDocumento,
// renderizarDocumento, tituloDocumento, qrDataUrl) over the module's C calls,
// with the desktop extension's contract: a failure throws an Error whose
// message is the core's. lerDocumento also takes a file's bytes
// (Uint8Array), which the core decodes as the desktop decodes a file.
// Runs inside the loader's factory, after the module is set up.
(function () {
  const codificador = new TextEncoder();
  const decodificador = new TextDecoder();

  // Calls `chamada` with a (pointer, length) pair for each text or byte array,
  // copied into the module's memory for the call only.
  function comMemoria(partes, chamada) {
    const copias = [];
    try {
      for (const parte of partes) {
        const bytes = typeof parte === "string" ? codificador.encode(parte) : parte;
        const ponteiro = Module["_malloc"](Math.max(bytes.length, 1));
        copias.push(ponteiro);
        HEAPU8.set(bytes, ponteiro);
        copias.push(bytes.length);
      }
      return chamada(...copias);
    } finally {
      for (let i = 0; i < copias.length; i += 2) Module["_free"](copias[i]);
    }
  }

  // The answer the last call left: its text, or the Error it stands for.
  function resposta(valor) {
    const ponteiro = Module["_dorvane_resposta"]();
    const tamanho = Module["_dorvane_tamanho_da_resposta"]();
    const texto = decodificador.decode(HEAPU8.subarray(ponteiro, ponteiro + tamanho));
    if (!valor) throw new Error(texto);
    return texto;
  }

  // A document as the core takes it: its JSON; the empty text, which is no
  // document, for anything but an object.
  function jsonDe(doc) {
    return doc !== null && typeof doc === "object" ? JSON.stringify(doc) : "";
  }

  // The document's JSON text as the core wrote it.
  function lerDocumentoJson(entrada) {
    const ehBytes = entrada instanceof Uint8Array;
    const dados = ehBytes ? entrada : String(entrada);
    return resposta(
      comMemoria([dados], (p, n) => Module["_dorvane_ler_documento"](p, n, ehBytes ? 1 : 0)),
    );
  }

  Module["lerDocumentoJson"] = lerDocumentoJson;
  Module["dorvaneNucleo"] = {
    lerDocumento: (entrada) => JSON.parse(lerDocumentoJson(entrada)),
    renderizarDocumento: (doc) =>
      resposta(comMemoria([jsonDe(doc)], (p, n) => Module["_dorvane_renderizar_documento"](p, n))),
    tituloDocumento: (doc, nome) =>
      resposta(
        comMemoria([jsonDe(doc), nome === undefined ? "" : String(nome)], (p, n, q, m) =>
          Module["_dorvane_titulo_documento"](p, n, q, m),
        ),
      ),
    qrDataUrl: (texto, lado) =>
      resposta(
        comMemoria([String(texto)], (p, n) =>
          Module["_dorvane_qr_data_url"](p, n, typeof lado === "number" ? lado : 0),
        ),
      ),
  };
})();
