// The shapes shared by the page's layers: the core in the page, the host
// bridge, the application state and the export stage. The screen (tela/)
// reads the state and calls the actions; it never calls the host directly
// except through the bridge object it is given.

import type { ContextoInicial, Sessao, TrabalhoPdf } from "./ponte/comandos";

// ---- The core (model/ + render/ inside the page's process) ----

export type TipoDocumento = "nfe" | "nfce" | "cte";

// The normalized document as the reader gives it. Only the envelope is typed:
// the page passes the whole object back to the renderer untouched.
export interface Documento {
  tipo: TipoDocumento;
  chave: string;
  numero: string;
  serie: string;
  modelo: string;
  [campo: string]: unknown;
}

export interface Nucleo {
  // The document, or throws an Error whose message is the reader's message.
  // Bytes (a file as the browser read it) are decoded by the core as the
  // program decodes a file, UTF-8 or ISO-8859-1; only the WebAssembly core
  // gets them, since inside the program the host hands over text.
  lerDocumento(entrada: string | Uint8Array): Documento;
  // The printed form's HTML fragment (escaped output of the renderer).
  renderizarDocumento(doc: Documento): string;
  // Tab label: kind and grouped number, or the file name less its extension.
  tituloDocumento(doc: Documento, nome: string): string;
  // PNG data URL of a QR symbol `tamanho` pixels wide; "" when unencodable.
  qrDataUrl(texto: string, tamanho: number): string;
}

// ---- The host bridge ----

// The records of the host's answers are declared with its calls
// (contrato/contrato.json).
export type { ContextoInicial, Sessao, TrabalhoPdf };

export interface ArquivoLido {
  nome: string;
  conteudo: string;
  // The file's bytes when the browser read it (`conteudo` is then empty):
  // the core detects their encoding, which a text read would have lost.
  bytes?: Uint8Array;
  erroLeitura?: string;
  caminho?: string;
}

export type Cancelar = () => void;
// Raises the loading indicator while files are read; the answer lowers it.
export type Carregar = () => () => void;

export interface OpcoesSalvarPdf {
  pasta?: string;
  titulo?: string;
  // Called once a destination was chosen, before the PDF is written.
  aoEscolher?: () => void;
}

export interface Ponte {
  // True when the host's channel was found at page load.
  readonly emDesktop: boolean;

  // One operation per host command, with the fallbacks of its group.
  contextoInicial(): Promise<ContextoInicial>;
  arquivoInicial(): Promise<string[]>;
  lerArquivo(caminho: string): Promise<string>;
  pdfAuto(): Promise<TrabalhoPdf[]>;
  printAuto(): Promise<string | null>;
  abrirDialogoImpressao(kind: string): Promise<void>;
  exportarPdf(caminho: string): Promise<void>;
  // The PDF of the XML file at `xml`, printed by the host's pool to `pdf`.
  exportarPdfDe(xml: string, pdf: string): Promise<void>;
  listarXmls(pasta: string): Promise<string[]>;
  jaExistem(caminhos: string[]): Promise<string[]>;
  erroHeadless(msg: string): Promise<void>;
  appPronto(): Promise<void>;
  crashAnterior(): Promise<string | null>;
  menuContextoEstado(): Promise<boolean>;
  menuContextoDefinir(ativo: boolean): Promise<void>;
  recentesRegistrar(caminho: string): Promise<void>;
  recentesListar(): Promise<string[]>;
  recentesLimpar(): Promise<void>;
  sessaoObter(): Promise<Sessao>;
  sessaoSalvarCaminhos(caminhos: string[]): Promise<void>;
  sessaoDefinirAuto(auto: boolean): Promise<void>;
  sessaoDefinirAtualizacao(valor: boolean): Promise<void>;

  // Composite operations.
  lerCaminho(caminho: string): Promise<ArquivoLido>;
  // `aoEscolher` runs once the dialog answered with files, before they are read.
  abrirXmls(aoEscolher?: () => void): Promise<ArquivoLido[]>;
  escolherPasta(titulo: string): Promise<string | null>;
  // The save dialog starts in `opcoes.pasta`; the PDF carries `opcoes.titulo`
  // as its title.
  salvarPdfComo(nome: string, opcoes?: OpcoesSalvarPdf): Promise<string | null>;
  imprimirDocumento(kind: string, nome?: string): Promise<void>;
  imprimirSeAutomatico(): Promise<void>;
  fecharJanela(): void;
  abrirLink(url: string): void;
  // A local file or folder in the desktop's program for it (PDF viewer, file
  // manager); the host's failure goes back to the caller.
  abrirCaminho(caminho: string): Promise<void>;
  definirTituloJanela(titulo: string): void;
  // `carregar`, when given, is raised around the reads of each drop or
  // handed-over file.
  ouvirSoltar(aoRegistro: (a: ArquivoLido) => void, aoFalha: (texto: string) => void, carregar?: Carregar): Cancelar;
  ouvirArquivosExternos(
    aoInicial: (a: ArquivoLido) => void,
    aoRepassado: (a: ArquivoLido) => void,
    aoFalha: (texto: string) => void,
    carregar?: Carregar,
  ): Cancelar;
}

// ---- Application state ----

export interface Aba {
  id: string;
  nome: string;
  doc: Documento;
  caminho?: string;
}

export interface Falha {
  nome: string;
  motivo: string;
}

// A button of a notice, such as "Abrir" beside "PDF salvo.".
export interface AcaoDoAviso {
  rotulo: string;
  executar: () => void;
}

export interface Aviso {
  texto: string;
  erro: boolean;
  detalhe?: string; // a second, smaller line (the path of a saved PDF)
  acao?: AcaoDoAviso;
  // Grows with every call of mostrarToast, so the same text shown twice is
  // still a new notice.
  serie: number;
}

export type Dialogo = "falha" | "sobre" | "config" | "reportar" | "doacao";

export interface PedidoLote {
  pasta: string;
  arquivos: string[];
}

// What the result of a folder export says beside the run's own figures.
export interface ContextoDoLote {
  pasta?: string; // where the PDFs went
  pulados?: string[]; // names of the files left out because their PDF existed
}

export interface ExecucaoLote extends ContextoDoLote {
  trabalhos: TrabalhoPdf[];
  automatico: boolean;
}

export interface ResultadoExportacao extends ContextoDoLote {
  gerados: number;
  falhas: Falha[];
  // Jobs never started because the run was cancelled (0 or absent: not cancelled).
  naoIniciados?: number;
}

export interface Estado {
  abas: readonly Aba[];
  ativa: string; // "" when none
  aviso: Aviso | null;
  dialogo: Dialogo | null;
  falhas: readonly Falha[]; // entries of the failure dialog
  recentes: readonly string[];
  oculto: boolean;
  exportando: boolean; // single PDF export under way
  pedidoLote: PedidoLote | null; // folder export dialog open
  execucao: ExecucaoLote | null; // export screen replaces the screen
  carregando: number; // documents being read and laid out; an indicator shows while > 0
  resultado: ResultadoExportacao | null; // result dialog open
  // The first unexpected error (uncaught error, unhandled rejection, crash
  // of the previous run) until its banner is closed.
  erroPendente: Error | null;
  // The error-reporting endpoint, checked; "" until the start context came,
  // in the hidden mode, and when reporting is unavailable.
  relatorios: string;
}

// The page's state and actions; the screen subscribes with
// useSyncExternalStore(app.assinar, app.obter). `obter` answers the same
// object until something changes.
export interface Aplicacao {
  readonly ponte: Ponte;
  readonly nucleo: Nucleo;
  // Answers once the core is there (at once inside the program; in a browser
  // after the WebAssembly core loaded, starting that load when needed).
  nucleoCarregado(): Promise<void>;
  obter(): Estado;
  assinar(ouvinte: () => void): Cancelar;

  // Start-up when the screen is first shown (document state, error capture,
  // Ctrl+W, listeners, pdf_auto, automated print watch); returns the undo.
  iniciar(): Cancelar;

  // Tabs and notices.
  adicionarAbas(arquivos: ArquivoLido[]): void;
  fecharAba(id: string): void;
  setAtiva(id: string): void;
  mostrarToast(texto: string, erro?: boolean, extra?: Pick<Aviso, "detalhe" | "acao">): void;
  abrirRecente(caminho: string): Promise<void>;
  limparRecentes(): void;
  marcarInteracao(): void;
  abrirArquivos(): Promise<void>; // "Abrir XML" and the tab strip's "+"

  abrirDialogo(d: Dialogo): void;
  fecharDialogo(): void; // closing "falha" also empties its list

  // Print and PDF.
  imprimirAtiva(): Promise<void>;
  exportarAtiva(): Promise<void>;
  exportarPasta(): Promise<void>; // folder choice, listing, opens the dialog
  fecharPedidoLote(): void;
  iniciarExecucao(trabalhos: TrabalhoPdf[], contexto?: ContextoDoLote): void; // from the folder dialog
  terminarExecucao(r: ResultadoExportacao): void; // the export screen's aoTerminar
  fecharResultado(): void;
  // Opens a folder or file through the host ("Abrir pasta", "Abrir"); a
  // failure becomes an error notice.
  abrirCaminho(caminho: string): Promise<void>;

  limparErro(): void; // closes the error banner
  // Reports, on the user's press only; whether the report was handed over
  // (false when reporting is unavailable).
  enviarExcecao(erro: unknown): Promise<boolean>;
  enviarRelato(texto: string): Promise<boolean>;
}

// The export screen's stage, as the export run sees it. `mostrar` puts the
// document on the page synchronously (not at the next redraw) and sets the
// stage's data-marca to `indice`.
export interface Palco {
  mostrar(indice: number, nome: string, doc: Documento): void;
  aguardarQuadro(): Promise<void>;
}

export interface ProgressoLote {
  feitos: number; // jobs done
  nome: string; // file last put on the stage, "" before any
}
