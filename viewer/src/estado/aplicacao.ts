// The page's state and actions: tabs, notices, dialogs, the session, the
// ways files come in, printing and PDF. A plain store: every change makes a
// new snapshot, and `obter` answers the same object until the next change.
import type {
  Aba,
  Aplicacao,
  Aviso,
  ContextoDoLote,
  ArquivoLido,
  Cancelar,
  Dialogo,
  Documento,
  Estado,
  Falha,
  Nucleo,
  Ponte,
  ResultadoExportacao,
  TrabalhoPdf,
} from "../contrato";
import { pastaDoCaminho, semExtensaoXml } from "../ponte/caminhos";
import { textoDaFalha } from "../ponte/falha";
import { endpointValido } from "../relatorio/endpoint";
import { enviarExcecao, enviarRelato } from "../relatorio/envio";
import { TITULO_DA_PAGINA } from "./versao";

export const MAX_ABAS = 5;
export const DURACAO_AVISO_MS = 5000;
export const ESPERA_SESSAO_MS = 800;
export const NOME_FECHAMENTO_INESPERADO = "Fechamento inesperado (sessão anterior)";
// A browser writes a PDF only through its own print dialog.
export const MSG_PDF_NO_NAVEGADOR = "No diálogo de impressão, escolha “Salvar como PDF” como destino.";

export interface OpcoesAplicacao {
  ponte: Ponte;
  nucleo: Nucleo;
  janela?: Window;
  agora?: () => number;
  // A core loaded on first need (the WebAssembly one): starts its load and
  // answers when it is over; files wait for it before they become tabs.
  nucleoPronto?: () => Promise<void>;
}

export function abaAtiva(estado: Estado): Aba | undefined {
  return estado.abas.find((a) => a.id === estado.ativa);
}

// At the limit the tab strip's "+" (and the key that opens files) is off.
export function noLimiteDeAbas(estado: Estado): boolean {
  return estado.abas.length >= MAX_ABAS;
}
export const DICA_LIMITE_DE_ABAS = `Limite de ${MAX_ABAS} abas abertas — feche uma para abrir outra`;

// The names of the files the limit left out, as the notice's second line.
export function textoNaoAbertos(nomes: readonly string[]): string {
  return `Não abertos (limite de ${MAX_ABAS} abas): ${nomes.join(", ")}`;
}

// The window's title: the active document's, else the program's.
export function tituloDaJanela(rotulo: string | undefined, nome: string | undefined): string {
  return rotulo === undefined ? TITULO_DA_PAGINA : `${rotulo} — ${nome} — Dorvane`;
}

export const ESTADO_INICIAL: Estado = {
  abas: [],
  ativa: "",
  aviso: null,
  dialogo: null,
  falhas: [],
  recentes: [],
  oculto: false,
  exportando: false,
  pedidoLote: null,
  execucao: null,
  resultado: null,
  carregando: 0,
  erroPendente: null,
  relatorios: "",
};

function erroDoEvento(e: ErrorEvent): Error {
  if (e.error instanceof Error) return e.error;
  return new Error(e.message || "Erro desconhecido");
}

function erroDaRejeicao(motivo: unknown): Error {
  if (motivo instanceof Error) return motivo;
  if (typeof motivo === "string" && motivo !== "") return new Error(motivo);
  return new Error("Rejeição de promessa não tratada");
}

export function criarAplicacao({
  ponte,
  nucleo,
  janela = window,
  agora = Date.now,
  nucleoPronto,
}: OpcoesAplicacao): Aplicacao {
  let estado = ESTADO_INICIAL;
  const ouvintes = new Set<() => void>();
  let contadorDeAbas = 0;
  let serieDeAvisos = 0;
  let relogioAviso: ReturnType<typeof setTimeout> | undefined;
  let relogioSessao: ReturnType<typeof setTimeout> | undefined;
  let interagiu = false;

  const mudar = (parcial: Partial<Estado>) => {
    estado = { ...estado, ...parcial };
    for (const o of [...ouvintes]) o();
  };

  const mostrarToast = (texto: string, erro = false, extra: Pick<Aviso, "detalhe" | "acao"> = {}) => {
    clearTimeout(relogioAviso);
    mudar({ aviso: { texto, erro, serie: ++serieDeAvisos, ...extra } });
    relogioAviso = setTimeout(() => mudar({ aviso: null }), DURACAO_AVISO_MS);
  };

  // What the session and the recent files keep of a tab: its path; in a
  // browser, which gives no path, its file name.
  const guardadoDe = (a: Aba) => (ponte.emDesktop ? a.caminho : (a.caminho ?? a.nome));

  // Every change of the tab list restarts the wait. A program started with a
  // file, or restored from the session, leaves the saved session alone until
  // the user opens or closes something.
  const agendarSessao = () => {
    clearTimeout(relogioSessao);
    relogioSessao = setTimeout(() => {
      if (estado.oculto || !interagiu) return;
      const caminhos = estado.abas.flatMap((a) => {
        const c = guardadoDe(a);
        return c === undefined ? [] : [c];
      });
      void ponte
        .sessaoSalvarCaminhos(caminhos)
        .then(() => ponte.recentesListar())
        .then((recentes) => mudar({ recentes }));
    }, ESPERA_SESSAO_MS);
  };

  const marcarInteracao = () => {
    interagiu = true;
  };

  const adicionarAbas = (arquivos: ArquivoLido[]) => {
    if (arquivos.length === 0) return;
    const falhas: Falha[] = [];
    const aceitas: Aba[] = [];
    let repetida: Aba | undefined;
    let repetidos = 0;
    for (const arquivo of arquivos) {
      if (arquivo.erroLeitura !== undefined) {
        falhas.push({ nome: arquivo.nome, motivo: arquivo.erroLeitura });
        continue;
      }
      let doc: Documento;
      try {
        doc = nucleo.lerDocumento(arquivo.bytes ?? arquivo.conteudo);
      } catch (e) {
        falhas.push({ nome: arquivo.nome, motivo: textoDaFalha(e) });
        continue;
      }
      const chave = doc.chave ?? "";
      const igual = [...estado.abas, ...aceitas].find(
        (a) =>
          (arquivo.caminho !== undefined && a.caminho === arquivo.caminho) || (chave !== "" && a.doc.chave === chave),
      );
      if (igual) {
        repetida = igual;
        repetidos++;
        continue;
      }
      const aba: Aba = { id: `aba-${agora()}-${contadorDeAbas++}`, nome: arquivo.nome, doc };
      if (arquivo.caminho !== undefined) aba.caminho = arquivo.caminho;
      aceitas.push(aba);
    }

    const mudanca: Partial<Estado> = {};
    if (falhas.length > 0) {
      // The dialog lists this call's failures only.
      mudanca.dialogo = "falha";
      mudanca.falhas = falhas;
      // In an automated run the host ends the process on this; its failure
      // is nobody's to catch.
      if (ponte.emDesktop) void ponte.erroHeadless(falhas[0].motivo);
    }

    let aviso: [string, boolean] | undefined;
    if (repetidos === 1) aviso = ["Este documento já está aberto.", false];
    else if (repetidos > 1) aviso = [`${repetidos} documentos já estavam abertos.`, false];

    const livres = Math.max(0, MAX_ABAS - estado.abas.length);
    const mantidas = aceitas.slice(0, livres);
    const naoAbertos = `\n${textoNaoAbertos(aceitas.slice(livres).map((a) => a.nome))}`;
    if (aceitas.length > 0 && mantidas.length === 0) {
      aviso = [`Máximo de 5 abas abertas. Feche alguma para abrir outra.${naoAbertos}`, true];
    } else if (mantidas.length < aceitas.length) {
      aviso = [
        `Só ${mantidas.length} de ${aceitas.length} arquivo(s) abriram — máximo de 5 abas. Feche alguma para abrir os outros.${naoAbertos}`,
        true,
      ];
    }

    if (mantidas.length > 0) {
      mudanca.abas = [...estado.abas, ...mantidas];
      mudanca.ativa = mantidas[mantidas.length - 1].id;
    } else if (repetida && estado.abas.includes(repetida)) {
      mudanca.ativa = repetida.id;
    }
    if (Object.keys(mudanca).length > 0) mudar(mudanca);
    if (aviso) mostrarToast(...aviso);
    if (mantidas.length > 0) {
      for (const a of mantidas) {
        const c = guardadoDe(a);
        if (c !== undefined) void ponte.recentesRegistrar(c);
      }
      agendarSessao();
    }
  };

  const fecharAba = (id: string) => {
    const i = estado.abas.findIndex((a) => a.id === id);
    if (i < 0) return;
    const abas = estado.abas.filter((a) => a.id !== id);
    let ativa = estado.ativa;
    if (ativa === id) ativa = (abas[i] ?? abas[abas.length - 1])?.id ?? "";
    mudar({ abas, ativa });
    agendarSessao();
  };

  // The indicator goes up before the files are read and comes down two
  // frames after their documents were read and drawn: the first frame lays
  // the new form out, which is the long part of a large one. Reading a large
  // document and laying it out hold the page's thread for seconds, and no
  // frame is painted meanwhile, so the work waits for one frame to be painted
  // with the indicator (at most a moment: a hidden page gets no frames).
  const depoisDoProximoQuadro = (f: () => void) => {
    if (typeof janela.requestAnimationFrame !== "function") setTimeout(f, 0);
    else janela.requestAnimationFrame(() => janela.requestAnimationFrame(() => f()));
  };
  const ESPERA_MAXIMA_DO_QUADRO_MS = 250;
  const quadroPintado = () =>
    new Promise<void>((pronto) => {
      if (janela.document.visibilityState !== "visible" || typeof janela.requestAnimationFrame !== "function") {
        pronto();
        return;
      }
      // A task queued from a frame's callback runs once that frame is painted.
      janela.requestAnimationFrame(() => setTimeout(pronto, 0));
      setTimeout(pronto, ESPERA_MAXIMA_DO_QUADRO_MS);
    });
  // The work on what was read runs in order, each piece after the frame that
  // showed the indicator.
  let fila: Promise<void> = Promise.resolve();
  // A single PDF export is under way, from its dialog to the written file.
  let salvandoPdf = false;
  const emSeguida = (f: () => void): Promise<void> => {
    const feito = fila.then(f);
    fila = feito.catch(() => {});
    return feito;
  };
  const carregar = () => {
    mudar({ carregando: estado.carregando + 1 });
    fila = fila.then(quadroPintado);
    let feito = false;
    return () => {
      if (feito) return;
      feito = true;
      void fila.then(() => depoisDoProximoQuadro(() => mudar({ carregando: Math.max(0, estado.carregando - 1) })));
    };
  };

  // Reads all paths at once; what was read opens in one call, in the order
  // of the paths, and the count of what was not follows as its own notice.
  const reabrir = async (caminhos: readonly string[]) => {
    const pronto = carregar();
    let leituras: PromiseSettledResult<ArquivoLido>[];
    try {
      leituras = await Promise.allSettled(caminhos.map((c) => ponte.lerCaminho(c)));
      const lidos = leituras.flatMap((l) => (l.status === "fulfilled" ? [l.value] : []));
      if (lidos.length > 0) await emSeguida(() => adicionarAbas(lidos));
    } finally {
      pronto();
    }
    const falhas = leituras.filter((l) => l.status === "rejected").length;
    if (falhas > 0) mostrarToast(`${falhas} de ${caminhos.length} arquivo(s) não puderam ser reabertos.`, true);
  };

  const iniciarDocumentos = async () => {
    const contexto = await ponte.contextoInicial();
    // The hidden mode never reports.
    mudar({ oculto: contexto.oculto, relatorios: contexto.oculto ? "" : endpointValido(contexto.relatorios) });
    if (contexto.oculto) return;
    void ponte.recentesListar().then((recentes) => mudar({ recentes }));
    if (contexto.comArquivo) return;
    const sessao = await ponte.sessaoObter();
    if (sessao.autoRestaurar && sessao.caminhos.length > 0) await reabrir(sessao.caminhos);
  };

  const capturarErro = (erro: Error) => {
    if (estado.erroPendente === null) mudar({ erroPendente: erro });
  };

  const fecharDialogo = () => mudar({ dialogo: null, falhas: [] });

  const abrirCaminho = async (caminho: string) => {
    try {
      await ponte.abrirCaminho(caminho);
    } catch (e) {
      mostrarToast(textoDaFalha(e), true);
    }
  };

  const app: Aplicacao = {
    ponte,
    nucleo,
    nucleoCarregado: () => nucleoPronto?.() ?? Promise.resolve(),
    obter: () => estado,
    assinar(ouvinte) {
      ouvintes.add(ouvinte);
      return () => void ouvintes.delete(ouvinte);
    },

    iniciar(): Cancelar {
      const desfazer: Cancelar[] = [];
      const ouvir = <K extends keyof WindowEventMap>(tipo: K, f: (e: WindowEventMap[K]) => void) => {
        janela.addEventListener(tipo, f);
        desfazer.push(() => janela.removeEventListener(tipo, f));
      };

      if (ponte.emDesktop) {
        void iniciarDocumentos();

        ouvir("error", (e) => capturarErro(erroDoEvento(e)));
        ouvir("unhandledrejection", (e) => capturarErro(erroDaRejeicao(e.reason)));
        void ponte.crashAnterior().then((texto) => {
          if (texto === null) return;
          const erro = new Error(texto);
          erro.name = NOME_FECHAMENTO_INESPERADO;
          capturarErro(erro);
        });

        ouvir("keydown", (e) => {
          if (!(e.ctrlKey || e.metaKey) || (e.key !== "w" && e.key !== "W")) return;
          e.preventDefault();
          marcarInteracao();
          if (estado.ativa !== "") fecharAba(estado.ativa);
        });
      }

      if (!ponte.emDesktop) void ponte.recentesListar().then((recentes) => mudar({ recentes }));

      desfazer.push(
        ponte.ouvirSoltar(
          (a) => {
            marcarInteracao();
            void (nucleoPronto?.() ?? Promise.resolve()).then(() => emSeguida(() => adicionarAbas([a])));
          },
          (texto) => mostrarToast(texto, true),
          carregar,
        ),
        ponte.ouvirArquivosExternos(
          (a) => void emSeguida(() => adicionarAbas([a])),
          (a) => {
            marcarInteracao();
            void emSeguida(() => adicionarAbas([a]));
          },
          (texto) => mostrarToast(texto, true),
          carregar,
        ),
      );

      void ponte.pdfAuto().then((trabalhos) => {
        if (trabalhos.length > 0) mudar({ execucao: { trabalhos, automatico: true } });
      });

      // The window's title follows the active document.
      let tituloAtual = "";
      let abaDoTitulo: Aba | undefined | null = null;
      const titular = () => {
        const aba = abaAtiva(estado);
        if (aba === abaDoTitulo) return;
        abaDoTitulo = aba;
        const titulo = tituloDaJanela(aba && nucleo.tituloDocumento(aba.doc, aba.nome), aba?.nome);
        if (titulo === tituloAtual) return;
        const primeiro = tituloAtual === "";
        tituloAtual = titulo;
        // The page's start has already given the window the program's title.
        if (primeiro && aba === undefined) return;
        ponte.definirTituloJanela(titulo);
      };
      if (ponte.emDesktop) {
        titular();
        ouvintes.add(titular);
        desfazer.push(() => void ouvintes.delete(titular));
      }

      // Automated print: asked every time the active document becomes
      // another one. Its failure is left unhandled on purpose, so it shows
      // as an unexpected error.
      let docAtivo = abaAtiva(estado)?.doc;
      const vigiar = () => {
        const doc = abaAtiva(estado)?.doc;
        if (doc === docAtivo) return;
        docAtivo = doc;
        if (doc !== undefined) void ponte.imprimirSeAutomatico();
      };
      ouvintes.add(vigiar);
      desfazer.push(() => void ouvintes.delete(vigiar));

      return () => {
        for (const d of desfazer.splice(0).reverse()) d();
      };
    },

    adicionarAbas,
    fecharAba,
    setAtiva(id) {
      if (id !== estado.ativa && estado.abas.some((a) => a.id === id)) mudar({ ativa: id });
    },
    mostrarToast,
    async abrirRecente(caminho) {
      marcarInteracao();
      if (ponte.emDesktop) {
        await reabrir([caminho]);
        return;
      }
      // A browser keeps no way back to a file: the user picks it again.
      mostrarToast(`Escolha “${caminho}” de novo: o navegador não guarda acesso aos arquivos abertos.`);
      await app.abrirArquivos();
    },
    limparRecentes() {
      mudar({ recentes: [] });
      void ponte.recentesLimpar();
    },
    marcarInteracao,
    async abrirArquivos() {
      marcarInteracao();
      let pronto: (() => void) | undefined;
      // The core loads while the user chooses.
      const nucleoCarregado = nucleoPronto?.();
      try {
        const lidos = await ponte.abrirXmls(() => {
          pronto = carregar();
        });
        if (nucleoCarregado) await nucleoCarregado;
        await emSeguida(() => adicionarAbas(lidos));
      } finally {
        pronto?.();
      }
    },

    abrirDialogo(d: Dialogo) {
      mudar(d === "falha" ? { dialogo: d } : { dialogo: d, falhas: [] });
    },
    fecharDialogo,

    async imprimirAtiva() {
      const aba = abaAtiva(estado);
      if (!aba) return;
      try {
        await ponte.imprimirDocumento("browser", semExtensaoXml(aba.nome));
      } catch (e) {
        mostrarToast(`Falha ao abrir impressao: ${textoDaFalha(e)}`, true);
      }
    },

    async exportarAtiva() {
      const aba = abaAtiva(estado);
      if (!aba || salvandoPdf) return;
      if (!ponte.emDesktop) {
        // The notice is painted before the dialog takes the page.
        mostrarToast(MSG_PDF_NO_NAVEGADOR);
        await new Promise<void>((pronto) => depoisDoProximoQuadro(pronto));
        await app.imprimirAtiva();
        return;
      }
      // "Gerando…" only once a destination was chosen, not while the
      // dialog is open.
      salvandoPdf = true;
      try {
        const opcoes = {
          pasta: aba.caminho === undefined ? undefined : pastaDoCaminho(aba.caminho),
          titulo: nucleo.tituloDocumento(aba.doc, aba.nome),
          aoEscolher: () => mudar({ exportando: true }),
        };
        const caminho = await ponte.salvarPdfComo(aba.nome, opcoes);
        if (caminho !== null) {
          const acao = ponte.emDesktop ? { rotulo: "Abrir", executar: () => void abrirCaminho(caminho) } : undefined;
          mostrarToast("PDF salvo.", false, { detalhe: caminho, acao });
        }
      } catch (e) {
        mostrarToast(`Falha ao exportar PDF: ${textoDaFalha(e)}`, true);
      } finally {
        salvandoPdf = false;
        if (estado.exportando) mudar({ exportando: false });
      }
    },

    async exportarPasta() {
      const pasta = await ponte.escolherPasta("Escolher pasta com XMLs");
      if (pasta === null) return;
      const arquivos = await ponte.listarXmls(pasta);
      if (arquivos.length === 0) mostrarToast("Nenhum arquivo .xml nesta pasta.", true);
      else mudar({ pedidoLote: { pasta, arquivos } });
    },
    fecharPedidoLote() {
      mudar({ pedidoLote: null });
    },
    iniciarExecucao(trabalhos: TrabalhoPdf[], contexto: ContextoDoLote = {}) {
      mudar({ pedidoLote: null, execucao: { ...contexto, trabalhos, automatico: false } });
    },
    terminarExecucao(r: ResultadoExportacao) {
      const automatico = estado.execucao?.automatico === true;
      const { pasta, pulados } = estado.execucao ?? {};
      // An automated run reports nothing; the window closes and the host ends.
      if (automatico) {
        mudar({ execucao: null });
        ponte.fecharJanela();
      } else {
        mudar({ execucao: null, resultado: { pasta, pulados, ...r } });
      }
    },
    fecharResultado() {
      mudar({ resultado: null });
    },
    abrirCaminho,

    limparErro() {
      mudar({ erroPendente: null });
    },

    enviarExcecao: (erro) => enviarExcecao(ponte.emDesktop ? estado.relatorios : "", erro),
    enviarRelato: (texto) => enviarRelato(ponte.emDesktop ? estado.relatorios : "", texto),
  };
  return app;
}
