// The channel to the host: one script message handler that answers each
// message with a promise. Commands travel as {comando, argumentos}, the
// platform's services (dialogs, window, links) as {servico, argumentos}.

interface Manipulador {
  postMessage(mensagem: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { dorvane?: Manipulador } };
  }
}

export type Argumentos = Record<string, unknown>;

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

async function enviar(janela: Window, mensagem: Argumentos, nome: string): Promise<unknown> {
  const m = manipulador(janela);
  if (!m) throw new ForaDoPrograma(nome);
  return m.postMessage(mensagem);
}

export function comando(janela: Window, nome: string, argumentos: Argumentos = {}): Promise<unknown> {
  return enviar(janela, { comando: nome, argumentos }, nome);
}

export function servico(janela: Window, nome: string, argumentos: Argumentos = {}): Promise<unknown> {
  return enviar(janela, { servico: nome, argumentos }, nome);
}
