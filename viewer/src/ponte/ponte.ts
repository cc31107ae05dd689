// The page's client of the host. Every command belongs to one of three
// groups, and callers rely on the grouping:
//  - questions asked at start or to fill a list answer a fixed value when the
//    call fails, so the screen always starts;
//  - notices nobody waits for drop their failures;
//  - actions pass the host's failure on to the caller, which shows it.
// Outside the program (a plain browser) the questions give the same fixed
// answers, and printing and opening files use the browser's own means.
import { ENDPOINT_RELATORIOS } from "../ajustes";
import type {
  ArquivoLido,
  Cancelar,
  Carregar,
  ContextoInicial,
  OpcoesSalvarPdf,
  Ponte,
  Sessao,
  TrabalhoPdf,
} from "../contrato";
import { type ArgumentosDe, comando, manipulador, servico } from "./canal";
import type { Comandos, Servicos } from "./comandos";
import { textoDaFalha } from "./falha";
import { ehNomeXml, nomeDoCaminho, tituloDeImpressao, trocarParaPdf } from "./caminhos";
import { carregarFontes } from "./fontes";
import { vigiarPapel } from "./papel";
import { nomesGuardados } from "./armazenamento";

export { juntarCaminho, nomeDoCaminho, pastaDoCaminho, trocarParaPdf } from "./caminhos";

export const MSG_SOLTAR_SEM_XML = "Arraste um ou mais arquivos .xml.";
// The core's own message for a document over its limit of 12 Mi characters
// (the page's tests compare the two). Outside the program the bytes are
// bounded as the program bounds them: four per character at most, so any
// file that can hold an allowed text is read and the core decides.
export const MSG_ARQUIVO_GRANDE = "Arquivo XML muito grande (acima de 12 MB).";
const LIMITE_WEB = 4 * 12 * 1024 * 1024;
const ESPERA_IMPRESSAO_AUTOMATICA_MS = 400;
const RESTAURAR_TITULO_MS = 60_000;

export function sessaoPadrao(): Sessao {
  return { autoRestaurar: false, caminhos: [], verificarAtualizacao: true };
}

function textos(valor: unknown): string[] {
  if (!Array.isArray(valor)) return [];
  return valor.filter((v): v is string => typeof v === "string");
}

function esperar(ms: number): Promise<void> {
  return new Promise((resolver) => setTimeout(resolver, ms));
}

export function criarPonte(janela: Window = window): Ponte {
  const emDesktop = manipulador(janela) !== undefined;
  const desktop = () => manipulador(janela) !== undefined;
  const guardados = nomesGuardados(janela);
  // A browser's print, ours or its own menu's, takes the receipt's paper.
  if (!emDesktop) vigiarPapel(janela);

  // Group 1: any failure is the fallback answer.
  const perguntar = async <N extends keyof Comandos, T>(
    nome: N,
    forma: (r: unknown) => T,
    reserva: () => T,
    ...args: ArgumentosDe<Comandos[N]>
  ) => {
    try {
      return forma(await comando(janela, nome, ...args));
    } catch {
      return reserva();
    }
  };
  // Group 2: failures dropped.
  const avisar = async <N extends keyof Comandos>(nome: N, ...args: ArgumentosDe<Comandos[N]>) => {
    try {
      await comando(janela, nome, ...args);
    } catch {
      // nobody waits for these
    }
  };
  // Group 3: the failure goes back to the caller.
  const agir = async <N extends keyof Comandos>(nome: N, ...args: ArgumentosDe<Comandos[N]>) => {
    await comando(janela, nome, ...args);
  };
  const servicoSemResposta = <N extends keyof Servicos>(nome: N, ...args: ArgumentosDe<Servicos[N]>) => {
    servico(janela, nome, ...args).catch(() => {});
  };

  const lerArquivo = async (caminho: string) => {
    const r = await comando(janela, "ler_arquivo", { caminho });
    return typeof r === "string" ? r : String(r ?? "");
  };
  const lerCaminho = async (caminho: string): Promise<ArquivoLido> => ({
    nome: nomeDoCaminho(caminho),
    conteudo: await lerArquivo(caminho),
    caminho,
  });
  const exportarPdf = async (caminho: string) => {
    await carregarFontes(janela.document);
    await agir("exportar_pdf", { caminho });
  };
  const abrirDialogoImpressao = async (kind: string) => {
    await carregarFontes(janela.document);
    if (desktop()) await agir("abrir_dialogo_impressao", { kind });
    else janela.print();
  };
  const printAuto = async () => {
    const r = await comando(janela, "print_auto");
    return typeof r === "string" && r !== "" ? r : null;
  };

  return {
    emDesktop,

    contextoInicial: () =>
      perguntar(
        "contexto_inicial",
        (r): ContextoInicial => {
          const o = (r ?? {}) as Partial<ContextoInicial>;
          return {
            oculto: o.oculto === true,
            comArquivo: o.comArquivo === true,
            relatorios: typeof o.relatorios === "string" ? o.relatorios : ENDPOINT_RELATORIOS,
          };
        },
        () => ({ oculto: false, comArquivo: false, relatorios: ENDPOINT_RELATORIOS }),
      ),
    arquivoInicial: async () => textos(await comando(janela, "arquivo_inicial")),
    lerArquivo,
    pdfAuto: () =>
      perguntar(
        "pdf_auto",
        (r): TrabalhoPdf[] =>
          (Array.isArray(r) ? r : [])
            .filter((t) => typeof t?.origem === "string" && typeof t?.destino === "string")
            .map((t) => ({ origem: t.origem as string, destino: t.destino as string })),
        () => [],
      ),
    printAuto,
    abrirDialogoImpressao,
    exportarPdf,
    exportarPdfDe: (xml, pdf) => agir("exportar_pdf_de", { xml, pdf }),
    listarXmls: (pasta) => perguntar("listar_xmls", textos, () => [], { pasta }),
    jaExistem: (caminhos) => perguntar("ja_existem", textos, () => [], { caminhos }),
    erroHeadless: (msg) => agir("erro_headless", { msg }),
    appPronto: () => avisar("app_pronto"),
    crashAnterior: () =>
      perguntar(
        "crash_anterior",
        (r) => (typeof r === "string" && r !== "" ? r : null),
        () => null,
      ),
    menuContextoEstado: () =>
      perguntar(
        "menu_contexto_estado",
        (r) => r === true,
        () => false,
      ),
    menuContextoDefinir: (ativo) => agir("menu_contexto_definir", { ativo }),
    recentesRegistrar: async (caminho) => {
      if (desktop()) await avisar("recentes_registrar", { caminho });
      else guardados.registrarRecente(nomeDoCaminho(caminho));
    },
    recentesListar: async () => (desktop() ? perguntar("recentes_listar", textos, () => []) : guardados.recentes()),
    recentesLimpar: async () => {
      if (desktop()) await avisar("recentes_limpar");
      else guardados.limparRecentes();
    },
    sessaoObter: async () => {
      // Outside the program: the names of the files last open; nothing
      // reopens them by itself, since the browser keeps no way back to a file.
      if (!desktop()) return { ...sessaoPadrao(), caminhos: guardados.sessao() };
      return perguntar(
        "sessao_obter",
        (r): Sessao => {
          const s = (r ?? {}) as Partial<Sessao>;
          const padrao = sessaoPadrao();
          return {
            autoRestaurar: typeof s.autoRestaurar === "boolean" ? s.autoRestaurar : padrao.autoRestaurar,
            caminhos: textos(s.caminhos),
            verificarAtualizacao:
              typeof s.verificarAtualizacao === "boolean" ? s.verificarAtualizacao : padrao.verificarAtualizacao,
          };
        },
        sessaoPadrao,
      );
    },
    sessaoSalvarCaminhos: async (caminhos) => {
      if (desktop()) await avisar("sessao_salvar_caminhos", { caminhos });
      else guardados.salvarSessao(caminhos.map(nomeDoCaminho));
    },
    sessaoDefinirAuto: (auto) => agir("sessao_definir_auto", { auto }),
    sessaoDefinirAtualizacao: (valor) => agir("sessao_definir_atualizacao", { valor }),

    lerCaminho,

    async abrirXmls(aoEscolher) {
      if (!desktop()) return escolherNoNavegador(janela);
      const r = await servico(janela, "dialogo_abrir");
      const caminhos = typeof r === "string" ? [r] : textos(r);
      if (caminhos.length > 0) aoEscolher?.();
      // The first failure abandons the whole choice.
      const lidos: ArquivoLido[] = [];
      for (const c of caminhos) lidos.push(await lerCaminho(c));
      return lidos;
    },

    async escolherPasta(titulo) {
      if (!desktop()) return null;
      const r = await servico(janela, "dialogo_pasta", { titulo });
      return typeof r === "string" && r !== "" ? r : null;
    },

    async salvarPdfComo(nome, { pasta, titulo, aoEscolher }: OpcoesSalvarPdf = {}) {
      if (!desktop()) return null;
      const r = await servico(janela, "dialogo_salvar", { nome: trocarParaPdf(nome), ...(pasta ? { pasta } : {}) });
      if (typeof r !== "string" || r === "") return null;
      aoEscolher?.();
      // The PDF takes the page's title as its own for as long as it prints.
      const doc = janela.document;
      const anterior = doc.title;
      if (titulo) doc.title = titulo;
      try {
        await exportarPdf(r);
      } finally {
        doc.title = anterior;
      }
      return r;
    },

    async imprimirDocumento(kind, nome) {
      const titulo = nome === undefined ? "" : tituloDeImpressao(nome);
      if (titulo !== "") {
        const doc = janela.document;
        const anterior = doc.title;
        doc.title = titulo;
        let relogio: ReturnType<typeof setTimeout> | undefined;
        const restaurar = () => {
          clearTimeout(relogio);
          janela.removeEventListener("afterprint", restaurar);
          doc.title = anterior;
        };
        janela.addEventListener("afterprint", restaurar);
        relogio = setTimeout(restaurar, RESTAURAR_TITULO_MS);
      }
      await abrirDialogoImpressao(kind);
    },

    async imprimirSeAutomatico() {
      if (!desktop()) return;
      const kind = await printAuto();
      if (kind === null) return;
      await esperar(ESPERA_IMPRESSAO_AUTOMATICA_MS);
      await agir("abrir_dialogo_impressao", { kind });
    },

    fecharJanela() {
      if (desktop()) servicoSemResposta("fechar", {});
    },

    abrirLink(url) {
      if (desktop()) servicoSemResposta("abrir_link", { url });
      else janela.open(url, "_blank", "noopener,noreferrer");
    },

    async abrirCaminho(caminho) {
      if (desktop()) await servico(janela, "abrir_caminho", { caminho });
    },

    definirTituloJanela(titulo) {
      if (desktop()) servicoSemResposta("titulo", { titulo });
    },

    ouvirSoltar(aoRegistro, aoFalha, carregar): Cancelar {
      if (!desktop()) return soltarNoNavegador(janela, aoRegistro, aoFalha, carregar);
      let ativo = true;
      let fila = Promise.resolve();
      const aoSoltar = (e: Event) => {
        const detalhe = (e as CustomEvent<{ tipo?: unknown; caminhos?: unknown }>).detail;
        if (detalhe?.tipo !== "drop") return;
        const xmls = textos(detalhe.caminhos).filter(ehNomeXml);
        if (xmls.length === 0) {
          aoFalha(MSG_SOLTAR_SEM_XML);
          return;
        }
        fila = fila.then(() => lerEmOrdem(xmls, lerCaminho, aoRegistro, aoFalha, () => ativo, carregar));
      };
      janela.addEventListener("dorvane-soltar", aoSoltar);
      return () => {
        ativo = false;
        janela.removeEventListener("dorvane-soltar", aoSoltar);
      };
    },

    ouvirArquivosExternos(aoInicial, aoRepassado, aoFalha, carregar): Cancelar {
      if (!desktop()) return () => {};
      let ativo = true;
      // The start-up files first; a file handed over meanwhile waits its turn
      // instead of being lost.
      let fila = (async () => {
        let pronto: (() => void) | undefined;
        try {
          const caminhos = textos(await comando(janela, "arquivo_inicial"));
          if (caminhos.length > 0) pronto = carregar?.();
          for (const c of caminhos) {
            const a = await lerCaminho(c);
            if (ativo) aoInicial(a);
          }
        } catch (e) {
          if (ativo) aoFalha(textoDaFalha(e));
        } finally {
          pronto?.();
        }
      })();
      const aoAbrir = (e: Event) => {
        const caminho = (e as CustomEvent<unknown>).detail;
        if (typeof caminho !== "string") return;
        fila = fila.then(() => lerEmOrdem([caminho], lerCaminho, aoRepassado, aoFalha, () => ativo, carregar));
      };
      janela.addEventListener("abrir-xml", aoAbrir);
      return () => {
        ativo = false;
        janela.removeEventListener("abrir-xml", aoAbrir);
      };
    },
  };
}

// Outside the program: a hidden file input; nothing chosen is an empty list.
function escolherNoNavegador(janela: Window): Promise<ArquivoLido[]> {
  const doc = janela.document;
  const entrada = doc.createElement("input");
  entrada.type = "file";
  entrada.multiple = true;
  entrada.accept = ".xml,text/xml,application/xml";
  entrada.style.display = "none";
  return new Promise<ArquivoLido[]>((resolver, rejeitar) => {
    const terminar = () => entrada.remove();
    entrada.addEventListener("cancel", () => {
      terminar();
      resolver([]);
    });
    entrada.addEventListener("change", () => {
      terminar();
      Promise.all(Array.from(entrada.files ?? []).map(lerArquivoDoNavegador)).then(resolver, rejeitar);
    });
    doc.body.appendChild(entrada);
    entrada.click();
  });
}

// Reads that a bridge chains run one after another, so records reach the
// caller in the order of their files, and one that fails does not stop the
// rest.
async function lerEmOrdem<T>(
  arquivos: readonly T[],
  ler: (arquivo: T) => Promise<ArquivoLido>,
  aoRegistro: (a: ArquivoLido) => void,
  aoFalha: (texto: string) => void,
  ativo: () => boolean,
  carregar?: Carregar,
): Promise<void> {
  const pronto = carregar?.();
  try {
    for (const arquivo of arquivos) {
      try {
        const a = await ler(arquivo);
        if (ativo()) aoRegistro(a);
      } catch (e) {
        if (ativo()) aoFalha(textoDaFalha(e));
      }
    }
  } finally {
    pronto?.();
  }
}

// The bytes, never the text: the core tells UTF-8 from ISO-8859-1 as it does
// for the program's files, where File.text() would decode every file as UTF-8.
async function lerArquivoDoNavegador(arquivo: File): Promise<ArquivoLido> {
  if (arquivo.size > LIMITE_WEB) return { nome: arquivo.name, conteudo: "", erroLeitura: MSG_ARQUIVO_GRANDE };
  return { nome: arquivo.name, conteudo: "", bytes: new Uint8Array(await arquivo.arrayBuffer()) };
}

// Files dropped on the page from the desktop: as the program's drop, only the
// .xml names take part, read one after another in the drop's order.
function soltarNoNavegador(
  janela: Window,
  aoRegistro: (a: ArquivoLido) => void,
  aoFalha: (texto: string) => void,
  carregar?: Carregar,
): Cancelar {
  let ativo = true;
  let fila = Promise.resolve();
  const temArquivos = (e: DragEvent) => Array.from(e.dataTransfer?.types ?? []).includes("Files");
  const aoPassar = (e: DragEvent) => {
    if (!temArquivos(e)) return;
    // Without this the browser opens the dropped file in place of the page.
    e.preventDefault();
    if (e.dataTransfer) e.dataTransfer.dropEffect = "copy";
  };
  const aoSoltar = (e: DragEvent) => {
    if (!temArquivos(e)) return;
    e.preventDefault();
    const xmls = Array.from(e.dataTransfer?.files ?? []).filter((f) => ehNomeXml(f.name));
    if (xmls.length === 0) {
      aoFalha(MSG_SOLTAR_SEM_XML);
      return;
    }
    fila = fila.then(() => lerEmOrdem(xmls, lerArquivoDoNavegador, aoRegistro, aoFalha, () => ativo, carregar));
  };
  janela.addEventListener("dragover", aoPassar);
  janela.addEventListener("drop", aoSoltar);
  return () => {
    ativo = false;
    janela.removeEventListener("dragover", aoPassar);
    janela.removeEventListener("drop", aoSoltar);
  };
}
