// The check for a newer version: one small JSON file from the maker's site,
// asked once per start. Every failure ends as "no update", silently.
import { MANIFESTO_ATUALIZACAO, PAGINA_DOWNLOAD } from "../ajustes";
import type { Ponte } from "../contrato";
import { VERSAO } from "../estado/versao";

export interface NovaVersao {
  versao: string;
  url: string;
}

export const LIMITE_MANIFESTO_MS = 5000;

// A part that is not a run of digits counts as 0. Parts are compared as
// digit strings, so no version number is too long to compare exactly.
function parte(texto: string | undefined): string {
  if (texto === undefined || !/^\d+$/.test(texto)) return "";
  return texto.replace(/^0+/, "");
}

// Negative, zero or positive as `a` is older than, equal to or newer than `b`.
export function compararVersoes(a: string, b: string): number {
  const pa = a.split(".");
  const pb = b.split(".");
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const x = parte(pa[i]);
    const y = parte(pb[i]);
    if (x.length !== y.length) return x.length - y.length;
    if (x !== y) return x < y ? -1 : 1;
  }
  return 0;
}

export type Buscar = (url: string, opcoes: RequestInit) => Promise<Response>;

async function versaoDoManifesto(buscar: Buscar, sinal: AbortSignal): Promise<string | null> {
  const resposta = await buscar(MANIFESTO_ATUALIZACAO, { cache: "no-store", signal: sinal });
  if (!resposta.ok) return null;
  const corpo: unknown = await resposta.json();
  if (typeof corpo !== "object" || corpo === null) return null;
  const versao = (corpo as { versao?: unknown }).versao;
  return typeof versao === "string" ? versao : null;
}

// The manifest's version when it is well formed and newer than ours.
export async function lerManifesto(buscar: Buscar = (u, o) => fetch(u, o)): Promise<NovaVersao | null> {
  const controle = new AbortController();
  let limite: ReturnType<typeof setTimeout> | undefined;
  // The race keeps the limit even for a request that ignores the abort.
  const esgotado = new Promise<null>((resolver) => {
    limite = setTimeout(() => {
      controle.abort();
      resolver(null);
    }, LIMITE_MANIFESTO_MS);
  });
  try {
    const versao = await Promise.race([versaoDoManifesto(buscar, controle.signal), esgotado]);
    if (versao === null || !/^\d+\.\d+\.\d+$/.test(versao) || compararVersoes(versao, VERSAO) <= 0) return null;
    return { versao, url: PAGINA_DOWNLOAD };
  } catch {
    return null;
  } finally {
    clearTimeout(limite);
  }
}

// The whole check: never outside the host, never in a hidden run, and never
// when the user turned the notice off (then the site is not contacted).
export async function verificarAtualizacao(ponte: Ponte, buscar?: Buscar): Promise<NovaVersao | null> {
  if (!ponte.emDesktop) return null;
  try {
    if ((await ponte.contextoInicial()).oculto) return null;
    if (!(await ponte.sessaoObter()).verificarAtualizacao) return null;
  } catch {
    return null;
  }
  return lerManifesto(buscar);
}
