// Outside the program the recent files and the session live in the
// browser's own storage, by file name only: a browser hands the page a file
// and no path, and the contents never leave the page's memory.

const RECENTES = "dorvane.recentes";
const SESSAO = "dorvane.sessao";
// As many as the program's own list keeps.
export const MAX_RECENTES = 5;

function armazem(janela: Window): Storage | null {
  try {
    return janela.localStorage;
  } catch {
    // Storage refused (a file:// page in some browsers, privacy settings).
    return null;
  }
}

function lerNomes(janela: Window, chave: string): string[] {
  try {
    const valor: unknown = JSON.parse(armazem(janela)?.getItem(chave) ?? "[]");
    return Array.isArray(valor) ? valor.filter((v): v is string => typeof v === "string") : [];
  } catch {
    return [];
  }
}

function gravarNomes(janela: Window, chave: string, nomes: readonly string[]): void {
  try {
    armazem(janela)?.setItem(chave, JSON.stringify(nomes));
  } catch {
    // full or refused: the lists are a convenience
  }
}

export interface NomesGuardados {
  recentes(): string[];
  registrarRecente(nome: string): void;
  limparRecentes(): void;
  sessao(): string[];
  salvarSessao(nomes: readonly string[]): void;
}

export function nomesGuardados(janela: Window): NomesGuardados {
  return {
    recentes: () => lerNomes(janela, RECENTES),
    registrarRecente(nome) {
      const lista = [nome, ...lerNomes(janela, RECENTES).filter((n) => n !== nome)].slice(0, MAX_RECENTES);
      gravarNomes(janela, RECENTES, lista);
    },
    limparRecentes: () => gravarNomes(janela, RECENTES, []),
    sessao: () => lerNomes(janela, SESSAO),
    salvarSessao: (nomes) => gravarNomes(janela, SESSAO, nomes),
  };
}
