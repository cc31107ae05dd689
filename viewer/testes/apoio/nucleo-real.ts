// The real reader and renderer for the page's tests, from either provider
// the page has: by default each call runs `dorvane-doc nucleo` (the same C++
// functions the web process extension calls), the binary from DORVANE_DOC;
// with DORVANE_NUCLEO_WEB (the site's folder, whose dorvane-nucleo.js
// carries its wasm) the WebAssembly core a browser loads. Without either the
// tests that need the core are skipped.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import type { Documento, Nucleo } from "../../src/contrato";

export const DORVANE_DOC = process.env.DORVANE_DOC ?? "";
const NUCLEO_WEB = process.env.DORVANE_NUCLEO_WEB ?? "";
export const SEM_NUCLEO = DORVANE_DOC === "" && NUCLEO_WEB === "";
export const AVISO_SEM_NUCLEO =
  "(pulado: defina DORVANE_DOC com o caminho do dorvane-doc compilado, ou DORVANE_NUCLEO_WEB com a pasta do núcleo WebAssembly, para usar o núcleo real)";
if (SEM_NUCLEO) console.warn(`Testes com o núcleo real ${AVISO_SEM_NUCLEO}`);

function chamar(funcao: string, argumentos: unknown[]): unknown {
  const saida = execFileSync(DORVANE_DOC, ["nucleo"], {
    input: JSON.stringify({ funcao, argumentos }),
    encoding: "utf8",
    maxBuffer: 256 * 1024 * 1024,
  });
  const resposta = JSON.parse(saida) as { valor?: unknown; erro?: string };
  if (resposta.erro !== undefined) throw new Error(resposta.erro);
  return resposta.valor;
}

const nucleoNativo: Nucleo = {
  // A file's bytes travel as numbers; the tool decodes them as a file.
  lerDocumento: (entrada) =>
    chamar("lerDocumento", [typeof entrada === "string" ? entrada : Array.from(entrada)]) as Documento,
  renderizarDocumento: (doc) => chamar("renderizarDocumento", [doc]) as string,
  tituloDocumento: (doc, nome) => chamar("tituloDocumento", [doc, nome]) as string,
  qrDataUrl: (texto, tamanho) => chamar("qrDataUrl", [texto, tamanho]) as string,
};

async function nucleoWeb(pasta: string): Promise<Nucleo> {
  const criar = createRequire(import.meta.url)(join(pasta, "dorvane-nucleo.js")) as () => Promise<{
    dorvaneNucleo: Nucleo;
  }>;
  return (await criar()).dorvaneNucleo;
}

const nucleo: Nucleo | null =
  NUCLEO_WEB !== "" ? await nucleoWeb(resolve(NUCLEO_WEB)) : SEM_NUCLEO ? null : nucleoNativo;

export function nucleoReal(): Nucleo {
  if (nucleo === null) throw new Error("DORVANE_DOC não definido");
  return nucleo;
}

// ---- Documents: the samples of exemplos/ and variants of them ----

const EXEMPLOS = join(import.meta.dirname, "..", "..", "..", "exemplos");
const CHAVE_NFE = "35240112345678000199550010000012341000012347";

export function exemplo(nome: "nfe" | "nfce" | "cte" | "cteos"): string {
  return readFileSync(join(EXEMPLOS, `${nome}-exemplo.xml`), "utf8");
}

// The NF-e sample under another access key (`n` picks it).
export function nfeComChave(n: number): string {
  const chave = CHAVE_NFE.slice(0, -3) + String(n).padStart(3, "0");
  return exemplo("nfe").replaceAll(CHAVE_NFE, chave);
}

// The NF-e sample without an access key.
export function nfeSemChave(): string {
  return exemplo("nfe").replace(` Id="NFe${CHAVE_NFE}"`, "").replace(`<chNFe>${CHAVE_NFE}</chNFe>`, "");
}

export const NAO_FISCAL = "<procEventoNFe><evento/></procEventoNFe>";

// The reader's message for a text, as the page would show it.
export function motivoDe(nucleo: Nucleo, texto: string): string {
  try {
    nucleo.lerDocumento(texto);
  } catch (e) {
    return (e as Error).message;
  }
  throw new Error("o texto é um documento");
}
