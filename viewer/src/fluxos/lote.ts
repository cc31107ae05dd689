// Folder export: the PDF each XML becomes, the jobs left after the choice
// about existing PDFs, the existence check of the dialog and the export run.
import type {
  Falha,
  Nucleo,
  Palco,
  Ponte,
  ProgressoLote,
  ResultadoExportacao,
  TrabalhoPdf,
} from "../contrato";
import { juntarCaminho, nomeDoCaminho, trocarParaPdf } from "../ponte/caminhos";
import { textoDaFalha } from "../ponte/falha";

export const MSG_NAO_APARECEU = "O documento não chegou a aparecer na tela para virar PDF.";

export function alvosDoLote(arquivos: readonly string[], destino: string): string[] {
  return arquivos.map((a) => juntarCaminho(destino, nomeDoCaminho(trocarParaPdf(a))));
}

// In the order of the list; unless replacing, a job whose PDF exists is left out.
export function trabalhosDoLote(
  arquivos: readonly string[],
  destino: string,
  existentes: readonly string[],
  substituir: boolean,
): TrabalhoPdf[] {
  const ja = new Set(existentes);
  const alvos = alvosDoLote(arquivos, destino);
  return arquivos
    .map((origem, i) => ({ origem, destino: alvos[i] }))
    .filter((t) => substituir || !ja.has(t.destino));
}

export interface Conferido {
  destino: string; // "" before the first destination
  existentes: string[] | null; // null while the answer for `destino` is missing
}

export interface Conferencia {
  obter(): Conferido;
  assinar(ouvinte: () => void): () => void;
  definirDestino(destino: string): void;
}

// Which targets already exist, for the destination now chosen. The user may
// change the destination while a check is outstanding: only the answer to
// the latest question counts, an earlier one arriving later is dropped.
export function criarConferencia(ponte: Ponte, arquivos: readonly string[]): Conferencia {
  let atual: Conferido = { destino: "", existentes: null };
  let pergunta = 0;
  const ouvintes = new Set<() => void>();
  const mudar = (novo: Conferido) => {
    atual = novo;
    for (const o of [...ouvintes]) o();
  };
  return {
    obter: () => atual,
    assinar(ouvinte) {
      ouvintes.add(ouvinte);
      return () => void ouvintes.delete(ouvinte);
    },
    definirDestino(destino) {
      const minha = ++pergunta;
      mudar({ destino, existentes: null });
      void ponte.jaExistem(alvosDoLote(arquivos, destino)).then((existentes) => {
        if (minha === pergunta) mudar({ destino, existentes });
      });
    },
  };
}

export interface OpcoesDoLote {
  ponte: Ponte;
  nucleo: Nucleo;
  palco: Palco;
  cancelado: () => boolean;
  aoProgresso: (p: ProgressoLote) => void;
}

// One job at a time: the host prints whatever the page shows, so the next
// document goes on the stage only after the previous PDF was written.
export async function executarLote(
  trabalhos: readonly TrabalhoPdf[],
  { ponte, nucleo, palco, cancelado, aoProgresso }: OpcoesDoLote,
): Promise<ResultadoExportacao> {
  let gerados = 0;
  const falhas: Falha[] = [];
  let mostrado = "";
  for (let i = 0; i < trabalhos.length && !cancelado(); i++) {
    const { origem, destino } = trabalhos[i];
    const nome = nomeDoCaminho(origem);
    try {
      const lido = await ponte.lerCaminho(origem);
      if (lido.erroLeitura !== undefined) throw new Error(lido.erroLeitura);
      const doc = nucleo.lerDocumento(lido.conteudo);
      palco.mostrar(i, nome, doc);
      mostrado = nome;
      aoProgresso({ feitos: i, nome: mostrado });
      // The stage was written synchronously; a frame or two later it must be
      // what the page shows, or the PDF would hold something else.
      await palco.aguardarQuadro();
      if (palco.marca() !== i) {
        await palco.aguardarQuadro();
        if (palco.marca() !== i) throw new Error(MSG_NAO_APARECEU);
      }
      await ponte.exportarPdfEm(destino);
      gerados++;
    } catch (e) {
      falhas.push({ nome, motivo: textoDaFalha(e) });
    }
    aoProgresso({ feitos: i + 1, nome: mostrado });
  }
  return { gerados, falhas };
}
