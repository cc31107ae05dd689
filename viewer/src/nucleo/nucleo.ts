// The core (reader and renderer) as the page sees it, from one of two
// providers with the same calls: inside the program its web process
// extension puts it on window before any page script runs; in a browser the
// page loads it as WebAssembly (./web.ts) when the first file comes.
import type { Documento, Nucleo } from "../contrato";

declare global {
  interface Window {
    dorvaneNucleo?: Nucleo;
  }
}

export const MSG_NUCLEO_AUSENTE = "O núcleo do documento não foi carregado.";

// Without a core (under test, or when the browser could not load the
// WebAssembly) no file can become a document; each one fails with a message.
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

// A core loaded on first need: the page gets this object at once, and
// `pronto()` starts the load (once) and answers when it is over; the calls go
// to nucleoAusente before, and for good when the load failed.
export interface NucleoAdiado {
  nucleo: Nucleo;
  pronto: () => Promise<void>;
}

export function nucleoAdiado(carregar: () => Promise<Nucleo>): NucleoAdiado {
  let atual = nucleoAusente;
  let carga: Promise<void> | undefined;
  return {
    nucleo: {
      lerDocumento: (entrada) => atual.lerDocumento(entrada),
      renderizarDocumento: (doc) => atual.renderizarDocumento(doc),
      tituloDocumento: (doc, nome) => atual.tituloDocumento(doc, nome),
      qrDataUrl: (texto, tamanho) => atual.qrDataUrl(texto, tamanho),
    },
    pronto() {
      carga ??= carregar().then(
        (n) => {
          atual = n;
        },
        () => {},
      );
      return carga;
    },
  };
}
