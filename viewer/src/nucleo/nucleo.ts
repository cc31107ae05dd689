// The core (reader and renderer) as the page sees it: the program's web
// process extension puts it on window before any page script runs.
import type { Documento, Nucleo } from "../contrato";

declare global {
  interface Window {
    dorvaneNucleo?: Nucleo;
  }
}

export const MSG_NUCLEO_AUSENTE = "O núcleo do documento não foi carregado.";

// Without the extension (the page opened in a browser, or under test) no
// file can become a document; each one fails with a message instead.
const nucleoAusente: Nucleo = {
  lerDocumento(): Documento {
    throw new Error(MSG_NUCLEO_AUSENTE);
  },
  renderizarDocumento: () => "",
  tituloDocumento: (_doc, nome) => nome,
  qrDataUrl: () => "",
};

export function obterNucleo(janela: Window = window): Nucleo {
  return janela.dorvaneNucleo ?? nucleoAusente;
}
