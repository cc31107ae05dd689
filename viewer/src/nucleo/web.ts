// The core as WebAssembly, for the page opened in a browser: the script
// dorvane-nucleo.js beside the page, Emscripten's loader with the wasm inside
// it, defines criarDorvaneNucleo. One classic <script> and no fetch, so it
// loads alike from a server and from a page opened from disk (file://),
// where Chromium would refuse both a module and a fetch.
import type { Nucleo } from "../contrato";

export const LOADER_DO_NUCLEO = "dorvane-nucleo.js";

interface ModuloDoNucleo {
  dorvaneNucleo: Nucleo;
}

declare global {
  interface Window {
    criarDorvaneNucleo?: (opcoes?: object) => Promise<ModuloDoNucleo>;
  }
}

function carregarScript(doc: Document, endereco: string): Promise<void> {
  return new Promise((resolver, rejeitar) => {
    const script = doc.createElement("script");
    script.src = endereco;
    script.async = true;
    script.addEventListener("load", () => resolver());
    script.addEventListener("error", () => rejeitar(new Error(`não carregou ${endereco}`)));
    doc.head.appendChild(script);
  });
}

export async function carregarNucleoWeb(janela: Window = window): Promise<Nucleo> {
  if (!janela.criarDorvaneNucleo) {
    await carregarScript(janela.document, new URL(LOADER_DO_NUCLEO, janela.document.baseURI).href);
  }
  const criar = janela.criarDorvaneNucleo;
  if (!criar) throw new Error(`${LOADER_DO_NUCLEO} sem criarDorvaneNucleo`);
  return (await criar()).dorvaneNucleo;
}
