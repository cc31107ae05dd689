// A stand-in for the program around the page: the script message handler
// the host installs, answering commands and platform services from tables,
// and recording what the page sent.
import { vi } from "vitest";
import type { Comandos, Servicos } from "../../src/ponte/comandos";

type Resposta = (argumentos: Record<string, unknown>) => unknown;

export interface Mensagem {
  nome: string;
  argumentos: Record<string, unknown>;
}

export interface HostFalso {
  comandos: Mensagem[];
  servicos: Mensagem[];
  // Names of the commands sent, in order.
  nomes(): string[];
  remover(): void;
}

export interface OpcoesHost {
  comandos?: Partial<Record<keyof Comandos, Resposta>>;
  servicos?: Partial<Record<keyof Servicos, Resposta>>;
  // Files for ler_arquivo; a missing one fails as the host says it.
  arquivos?: Record<string, string>;
}

export function erroDeLeitura(caminho: string): string {
  return `Falha ao ler ${caminho}: No such file or directory (os error 2)`;
}

export function instalarHost(opcoes: OpcoesHost = {}, janela: Window = window): HostFalso {
  const comandos: Mensagem[] = [];
  const servicos: Mensagem[] = [];
  const arquivos = opcoes.arquivos ?? {};
  const postMessage = vi.fn(async (m: { comando?: string; servico?: string; argumentos: Record<string, unknown> }) => {
    if (m.servico !== undefined) {
      servicos.push({ nome: m.servico, argumentos: m.argumentos });
      const f = opcoes.servicos?.[m.servico as keyof Servicos];
      return f ? f(m.argumentos) : null;
    }
    const nome = m.comando!;
    comandos.push({ nome, argumentos: m.argumentos });
    const f = opcoes.comandos?.[nome as keyof Comandos];
    if (f) return f(m.argumentos);
    if (nome === "ler_arquivo") {
      const c = m.argumentos.caminho as string;
      if (!(c in arquivos)) throw new Error(erroDeLeitura(c));
      return arquivos[c];
    }
    return null;
  });
  janela.webkit = { messageHandlers: { dorvane: { postMessage } } };
  return {
    comandos,
    servicos,
    nomes: () => comandos.map((c) => c.nome),
    remover: () => {
      delete janela.webkit;
    },
  };
}

// Lets every pending promise and host answer settle.
export async function assentar(): Promise<void> {
  if (vi.isFakeTimers()) {
    await vi.advanceTimersByTimeAsync(0);
    return;
  }
  await new Promise((r) => setTimeout(r, 0));
  await new Promise((r) => setTimeout(r, 0));
}
