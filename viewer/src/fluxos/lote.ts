// Folder export: the PDF each XML becomes, the jobs left after the choice
// about existing PDFs, the existence check of the dialog and the export run.
import type { Falha, Nucleo, Palco, Ponte, ProgressoLote, ResultadoExportacao, TrabalhoPdf } from "../contrato";
import { juntarCaminho, nomeDoCaminho, trocarParaPdf } from "../ponte/caminhos";
import { textoDaFalha } from "../ponte/falha";

export function alvosDoLote(arquivos: readonly string[], destino: string): string[] {
  return arquivos.map((a) => juntarCaminho(destino, nomeDoCaminho(trocarParaPdf(a))));
}

// The names of the files a run leaves out because their PDF exists.
export function puladosDoLote(arquivos: readonly string[], trabalhos: readonly TrabalhoPdf[]): string[] {
  const feitos = new Set(trabalhos.map((t) => t.origem));
  return arquivos.filter((a) => !feitos.has(a)).map(nomeDoCaminho);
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
  return arquivos.map((origem, i) => ({ origem, destino: alvos[i] })).filter((t) => substituir || !ja.has(t.destino));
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

// Jobs the page keeps in flight: the host prints them at the same time in
// its pool of views (one per core, at most two); more would only queue there,
// and a cancel lets every job in flight finish.
export const EM_PARALELO = 2;
// The stage follows the run at most this often: laying a form out on the page
// takes the CPU the prints need.
export const INTERVALO_DO_PALCO_MS = 300;

export interface OpcoesDoLote {
  ponte: Ponte;
  nucleo: Nucleo;
  // Absent in a run nobody sees (the hidden export).
  palco?: Palco;
  cancelado: () => boolean;
  aoProgresso: (p: ProgressoLote) => void;
  agora?: () => number; // milliseconds
}

// The host prints each PDF from its XML file in a view of its own, whatever
// the page shows; the stage only shows a document being worked on, when it
// is free and no sooner than INTERVALO_DO_PALCO_MS after the last one.
// Failures are listed in the order of the jobs.
export async function executarLote(
  trabalhos: readonly TrabalhoPdf[],
  { ponte, nucleo, palco, cancelado, aoProgresso, agora = () => performance.now() }: OpcoesDoLote,
): Promise<ResultadoExportacao> {
  let gerados = 0;
  let feitos = 0;
  let proximo = 0;
  const falhas: (Falha | undefined)[] = [];
  let mostrado = "";
  let palcoOcupado = false;
  let palcoLivreEm = -Infinity;
  // The stage shows one document at a time: only the latest showing can be
  // pending, so a run of thousands keeps one promise, not one per showing.
  let exibicao: Promise<void> = Promise.resolve();

  const mostrar = async (estagio: Palco, indice: number, origem: string, nome: string) => {
    try {
      const lido = await ponte.lerCaminho(origem);
      if (lido.erroLeitura !== undefined) return;
      estagio.mostrar(indice, nome, nucleo.lerDocumento(lido.conteudo));
      mostrado = nome;
      aoProgresso({ feitos, nome: mostrado });
      await estagio.aguardarQuadro();
    } catch {
      // the job's own answer says what is wrong with the file
    } finally {
      palcoOcupado = false;
      palcoLivreEm = agora() + INTERVALO_DO_PALCO_MS;
    }
  };

  const executar = async (indice: number) => {
    const { origem, destino } = trabalhos[indice];
    const nome = nomeDoCaminho(origem);
    if (palco && !palcoOcupado && agora() >= palcoLivreEm) {
      palcoOcupado = true;
      exibicao = mostrar(palco, indice, origem, nome);
    }
    try {
      await ponte.exportarPdfDe(origem, destino);
      gerados++;
    } catch (e) {
      falhas[indice] = { nome, motivo: textoDaFalha(e) };
    }
    feitos++;
    aoProgresso({ feitos, nome: mostrado });
  };

  const trabalhador = async () => {
    while (proximo < trabalhos.length && !cancelado()) await executar(proximo++);
  };
  await Promise.all(Array.from({ length: Math.min(EM_PARALELO, trabalhos.length) }, trabalhador));
  // The screen goes once the stage is done with it.
  await exibicao;
  const resultado: ResultadoExportacao = { gerados, falhas: falhas.filter((f): f is Falha => f !== undefined) };
  // Left over only by a cancel.
  if (proximo < trabalhos.length) resultado.naoIniciados = trabalhos.length - proximo;
  return resultado;
}
