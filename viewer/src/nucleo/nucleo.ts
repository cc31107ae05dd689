// The core (reader and renderer) as the page sees it, from one of two
// providers with the same calls: inside the program its web process
// extension puts it on window before any page script runs; in a browser the
// page loads it as WebAssembly (./web.ts) before the first file is read.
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

// A core handed over later: the page gets this object at once and its calls
// go to the provider once `pronto` has answered (to nucleoAusente's answers
// before, and when the provider failed to load).
export interface NucleoAdiado {
  nucleo: Nucleo;
  pronto: Promise<void>;
}

export function nucleoAdiado(carregar: Promise<Nucleo>): NucleoAdiado {
  let atual = nucleoAusente;
  const pronto = carregar.then(
    (n) => {
      atual = n;
    },
    () => {},
  );
  return {
    nucleo: {
      lerDocumento: (entrada) => atual.lerDocumento(entrada),
      renderizarDocumento: (doc) => atual.renderizarDocumento(doc),
      tituloDocumento: (doc, nome) => atual.tituloDocumento(doc, nome),
      qrDataUrl: (texto, tamanho) => atual.qrDataUrl(texto, tamanho),
    },
    pronto,
  };
}
