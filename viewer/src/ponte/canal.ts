// The channel to the host: one script message handler that answers each
// message with a promise. Commands travel as {comando, argumentos}, the
// platform's services (dialogs, window, links) as {servico, argumentos}.
// Every message carries the pass the program gives the page's top frame
// once, as it loads; frames inside the page never get it, and the host
// answers nothing without it.
import type { Comandos, Servicos } from "./comandos";

interface Manipulador {
  postMessage(mensagem: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { dorvane?: Manipulador } };
    dorvaneFicha?: () => string | undefined;
  }
}

// The arguments of one call, as contrato/contrato.json declares them; they
// may be left out when every key is optional.
export type ArgumentosDe<T extends { argumentos: object }> =
  Record<string, never> extends T["argumentos"] ? [argumentos?: T["argumentos"]] : [argumentos: T["argumentos"]];

// Looked up on every call: the page opened outside the program has none.
export function manipulador(janela: Window): Manipulador | undefined {
  return janela.webkit?.messageHandlers?.dorvane;
}

export class ForaDoPrograma extends Error {
  constructor(nome: string) {
    super(`Indisponível fora do programa: ${nome}`);
    this.name = "ForaDoPrograma";
  }
}

const fichas = new WeakMap<Window, string | undefined>();

// Asked of the program once per window: a second request gets nothing.
export function fichaDe(janela: Window): string | undefined {
  if (!fichas.has(janela)) fichas.set(janela, janela.dorvaneFicha?.());
  return fichas.get(janela);
}

// Taken as the module loads, before the page makes any frame of its own.
if (typeof window !== "undefined") fichaDe(window);

async function enviar(janela: Window, mensagem: Record<string, unknown>, nome: string): Promise<unknown> {
  const m = manipulador(janela);
  if (!m) throw new ForaDoPrograma(nome);
  return m.postMessage({ ...mensagem, ficha: fichaDe(janela) });
}

export function comando<N extends keyof Comandos>(
  janela: Window,
  nome: N,
  ...[argumentos = {}]: ArgumentosDe<Comandos[N]>
): Promise<Comandos[N]["resposta"]> {
  return enviar(janela, { comando: nome, argumentos }, nome) as Promise<Comandos[N]["resposta"]>;
}

export function servico<N extends keyof Servicos>(
  janela: Window,
  nome: N,
  ...[argumentos = {}]: ArgumentosDe<Servicos[N]>
): Promise<Servicos[N]["resposta"]> {
  return enviar(janela, { servico: nome, argumentos }, nome) as Promise<Servicos[N]["resposta"]>;
}
