import type { Ponte } from "../src/contrato";
import { avisarPronto, prepararPagina } from "../src/estado/pagina";
import { comando, servico } from "../src/ponte/canal";
import { criarPonte, MSG_ARQUIVO_GRANDE, MSG_SOLTAR_SEM_XML } from "../src/ponte/ponte";
import { assentar, erroDeLeitura, instalarHost, type HostFalso } from "./apoio/host-falso";
import { AVISO_SEM_NUCLEO, motivoDe, nucleoReal, SEM_NUCLEO } from "./apoio/nucleo-real";
import { TITULO_DA_PAGINA } from "../src/estado/versao";

let host: HostFalso | undefined;
afterEach(() => {
  host?.remover();
  host = undefined;
  vi.useRealTimers();
  vi.restoreAllMocks();
  document.title = "";
});

// A host whose every command fails with its own text.
function hostQueFalha(): HostFalso {
  return instalarHost({
    comandos: new Proxy(
      {},
      {
        get: (_alvo, nome) => () => {
          throw new Error(`falhou: ${String(nome)}`);
        },
      },
    ),
  });
}

const SESSAO_PADRAO = { autoRestaurar: false, caminhos: [], verificarAtualizacao: true };

// The questions: a failure, or no host at all, gives the fixed answer.
const perguntas: [string, (p: Ponte) => Promise<unknown>, unknown][] = [
  ["contexto_inicial", (p) => p.contextoInicial(), { oculto: false, comArquivo: false, relatorios: "" }],
  ["pdf_auto", (p) => p.pdfAuto(), []],
  ["listar_xmls", (p) => p.listarXmls("/x"), []],
  ["ja_existem", (p) => p.jaExistem(["/x/a.pdf"]), []],
  ["menu_contexto_estado", (p) => p.menuContextoEstado(), false],
  ["recentes_listar", (p) => p.recentesListar(), []],
  ["sessao_obter", (p) => p.sessaoObter(), SESSAO_PADRAO],
  ["crash_anterior", (p) => p.crashAnterior(), null],
];

// Notices nobody waits for: failures dropped.
const avisos: [string, (p: Ponte) => Promise<void>][] = [
  ["recentes_registrar", (p) => p.recentesRegistrar("/x/a.xml")],
  ["sessao_salvar_caminhos", (p) => p.sessaoSalvarCaminhos(["/x/a.xml"])],
  ["recentes_limpar", (p) => p.recentesLimpar()],
  ["app_pronto", (p) => p.appPronto()],
];

// Actions: the host's text reaches the caller unchanged.
const acoes: [string, (p: Ponte) => Promise<unknown>][] = [
  ["ler_arquivo", (p) => p.lerArquivo("/x/a.xml")],
  ["ler_arquivo", (p) => p.lerCaminho("/x/a.xml")],
  ["exportar_pdf", (p) => p.exportarPdf("/x/a.pdf")],
  ["exportar_pdf_de", (p) => p.exportarPdfDe("/x/a.xml", "/x/a.pdf")],
  ["abrir_dialogo_impressao", (p) => p.abrirDialogoImpressao("system")],
  ["menu_contexto_definir", (p) => p.menuContextoDefinir(true)],
  ["sessao_definir_auto", (p) => p.sessaoDefinirAuto(true)],
  ["sessao_definir_atualizacao", (p) => p.sessaoDefinirAtualizacao(false)],
  ["print_auto", (p) => p.printAuto()],
  ["print_auto", (p) => p.imprimirSeAutomatico()],
  ["erro_headless", (p) => p.erroHeadless("XML malformado")],
  ["arquivo_inicial", (p) => p.arquivoInicial()],
];

describe("grupos de resposta da ponte", () => {
  it.each(perguntas)("%s com falha dá a resposta fixa", async (_nome, chamar, reserva) => {
    host = hostQueFalha();
    await expect(chamar(criarPonte())).resolves.toEqual(reserva);
  });

  it.each(perguntas)("%s fora do programa dá a resposta fixa", async (_nome, chamar, reserva) => {
    const ponte = criarPonte();
    expect(ponte.emDesktop).toBe(false);
    await expect(chamar(ponte)).resolves.toEqual(reserva);
  });

  it.each(avisos)("%s com falha é ignorado", async (nome, chamar) => {
    host = hostQueFalha();
    await expect(chamar(criarPonte())).resolves.toBeUndefined();
    expect(host.nomes()).toEqual([nome]);
  });

  it.each(acoes)("%s com falha repassa o texto do programa", async (nome, chamar) => {
    host = hostQueFalha();
    vi.useFakeTimers();
    const resultado = chamar(criarPonte());
    await expect(resultado).rejects.toThrow(`falhou: ${nome}`);
  });

  it("a sessão padrão é uma cópia nova a cada uso", async () => {
    host = hostQueFalha();
    const ponte = criarPonte();
    const a = await ponte.sessaoObter();
    a.caminhos.push("/x/a.xml");
    a.autoRestaurar = true;
    expect(await ponte.sessaoObter()).toEqual(SESSAO_PADRAO);
  });

  it("o canal é procurado de novo a cada operação", async () => {
    host = instalarHost({ comandos: { pdf_auto: () => [{ origem: "/a.xml", destino: "/a.pdf" }] } });
    const ponte = criarPonte();
    host.remover();
    expect(ponte.emDesktop).toBe(true);
    await expect(ponte.pdfAuto()).resolves.toEqual([]);
  });
});

describe("passe do canal", () => {
  it("é pedido uma vez por janela e vai em toda mensagem", async () => {
    const dorvaneFicha = vi.fn(() => "f1");
    const postMessage = vi.fn(async () => null);
    const janela = { dorvaneFicha, webkit: { messageHandlers: { dorvane: { postMessage } } } };
    await comando(janela as unknown as Window, "pdf_auto");
    await servico(janela as unknown as Window, "fechar");
    expect(dorvaneFicha).toHaveBeenCalledTimes(1);
    expect(postMessage.mock.calls).toEqual([
      [{ comando: "pdf_auto", argumentos: {}, ficha: "f1" }],
      [{ servico: "fechar", argumentos: {}, ficha: "f1" }],
    ]);
  });
});

describe("comandos e argumentos", () => {
  it.each([
    ["contexto_inicial", (p: Ponte) => p.contextoInicial(), {}],
    ["ler_arquivo", (p: Ponte) => p.lerArquivo("/x/a.xml"), { caminho: "/x/a.xml" }],
    ["abrir_dialogo_impressao", (p: Ponte) => p.abrirDialogoImpressao("browser"), { kind: "browser" }],
    ["exportar_pdf", (p: Ponte) => p.exportarPdf("/x/a.pdf"), { caminho: "/x/a.pdf" }],
    ["exportar_pdf_de", (p: Ponte) => p.exportarPdfDe("/x/a.xml", "/x/b.pdf"), { xml: "/x/a.xml", pdf: "/x/b.pdf" }],
    ["listar_xmls", (p: Ponte) => p.listarXmls("/x"), { pasta: "/x" }],
    ["ja_existem", (p: Ponte) => p.jaExistem(["/x/a.pdf"]), { caminhos: ["/x/a.pdf"] }],
    ["erro_headless", (p: Ponte) => p.erroHeadless("m"), { msg: "m" }],
    ["menu_contexto_definir", (p: Ponte) => p.menuContextoDefinir(false), { ativo: false }],
    ["recentes_registrar", (p: Ponte) => p.recentesRegistrar("/x/a.xml"), { caminho: "/x/a.xml" }],
    ["sessao_salvar_caminhos", (p: Ponte) => p.sessaoSalvarCaminhos([]), { caminhos: [] }],
    ["sessao_definir_auto", (p: Ponte) => p.sessaoDefinirAuto(true), { auto: true }],
    ["sessao_definir_atualizacao", (p: Ponte) => p.sessaoDefinirAtualizacao(true), { valor: true }],
  ] as const)("%s leva exatamente as suas chaves", async (nome, chamar, argumentos) => {
    host = instalarHost({ arquivos: { "/x/a.xml": "<x/>" } });
    await chamar(criarPonte());
    expect(host.comandos).toEqual([{ nome, argumentos }]);
  });

  it.each([
    ["system", "system"],
    ["browser", "browser"],
    ["", null],
    [null, null],
  ])("print_auto %j é lido como %j", async (resposta, tipo) => {
    host = instalarHost({ comandos: { print_auto: () => resposta } });
    await expect(criarPonte().printAuto()).resolves.toBe(tipo);
  });
});

describe("operações compostas", () => {
  it("abrirXmls cancelado dá lista vazia e não lê nada", async () => {
    host = instalarHost({ servicos: { dialogo_abrir: () => [] } });
    await expect(criarPonte().abrirXmls()).resolves.toEqual([]);
    expect(host.comandos).toEqual([]);
  });

  it("abrirXmls lê na ordem do diálogo", async () => {
    host = instalarHost({
      servicos: { dialogo_abrir: () => ["C:\\n\\b.xml", "/n/a.xml"] },
      arquivos: { "C:\\n\\b.xml": "B", "/n/a.xml": "A" },
    });
    await expect(criarPonte().abrirXmls()).resolves.toEqual([
      { nome: "b.xml", conteudo: "B", caminho: "C:\\n\\b.xml" },
      { nome: "a.xml", conteudo: "A", caminho: "/n/a.xml" },
    ]);
  });

  it("abrirXmls abandona a escolha inteira na primeira falha", async () => {
    host = instalarHost({
      servicos: { dialogo_abrir: () => ["/n/a.xml", "/n/sumiu.xml"] },
      arquivos: { "/n/a.xml": "A" },
    });
    await expect(criarPonte().abrirXmls()).rejects.toThrow(erroDeLeitura("/n/sumiu.xml"));
  });

  it("salvarPdfComo propõe o nome em PDF e exporta para o caminho escolhido", async () => {
    host = instalarHost({ servicos: { dialogo_salvar: () => "/pdfs/escolhido.pdf" } });
    await expect(criarPonte().salvarPdfComo("NF 12.XML")).resolves.toBe("/pdfs/escolhido.pdf");
    expect(host.servicos).toEqual([{ nome: "dialogo_salvar", argumentos: { nome: "NF 12.pdf" } }]);
    expect(host.comandos).toEqual([{ nome: "exportar_pdf", argumentos: { caminho: "/pdfs/escolhido.pdf" } }]);
  });

  it("salvarPdfComo cancelado não chama comando", async () => {
    host = instalarHost({ servicos: { dialogo_salvar: () => null } });
    await expect(criarPonte().salvarPdfComo("a.xml")).resolves.toBeNull();
    expect(host.comandos).toEqual([]);
  });

  it.each([
    ["/pasta", "/pasta"],
    [null, null],
    [42, null],
  ])("escolherPasta lê %j como %j", async (resposta, pasta) => {
    host = instalarHost({ servicos: { dialogo_pasta: () => resposta } });
    await expect(criarPonte().escolherPasta("Título")).resolves.toBe(pasta);
    expect(host.servicos).toEqual([{ nome: "dialogo_pasta", argumentos: { titulo: "Título" } }]);
  });

  it("imprimirSeAutomatico espera 400 ms e abre o diálogo do tipo pedido", async () => {
    vi.useFakeTimers();
    host = instalarHost({ comandos: { print_auto: () => "system" } });
    const feito = criarPonte().imprimirSeAutomatico();
    await vi.advanceTimersByTimeAsync(399);
    expect(host.nomes()).toEqual(["print_auto"]);
    await vi.advanceTimersByTimeAsync(1);
    await feito;
    expect(host.comandos[1]).toEqual({ nome: "abrir_dialogo_impressao", argumentos: { kind: "system" } });
  });

  it("imprimirSeAutomatico sem impressão pendente não abre nada", async () => {
    vi.useFakeTimers();
    host = instalarHost({ comandos: { print_auto: () => null } });
    const feito = criarPonte().imprimirSeAutomatico();
    await vi.runAllTimersAsync();
    await feito;
    expect(host.nomes()).toEqual(["print_auto"]);
  });

  it("fora do programa abre pelo seletor do navegador e recusa o que não cabe em 12 MB", async () => {
    const limite = 4 * 12 * 1024 * 1024;
    const arquivos = [
      new File(["<a/>"], "pequeno.xml"),
      new File([new Uint8Array(limite + 1)], "grande.xml"),
      new File([new Uint8Array(limite)], "limite.xml"),
    ];
    vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
      Object.defineProperty(this, "files", { value: arquivos });
      this.dispatchEvent(new Event("change"));
    });
    const lidos = await criarPonte().abrirXmls();
    expect(lidos.map((a) => [a.nome, a.bytes?.length, a.erroLeitura, a.caminho])).toEqual([
      ["pequeno.xml", 4, undefined, undefined],
      ["grande.xml", undefined, MSG_ARQUIVO_GRANDE, undefined],
      ["limite.xml", limite, undefined, undefined],
    ]);
    expect(document.querySelector("input[type=file]")).toBeNull();
    // Reading ~100 MB in the test's DOM takes seconds on a loaded machine.
  }, 30_000);

  it("fora do programa a impressão é a do navegador", async () => {
    const imprimir = vi.spyOn(window, "print").mockImplementation(() => {});
    await criarPonte().imprimirDocumento("browser", "nota.xml");
    expect(imprimir).toHaveBeenCalledTimes(1);
  });
});

describe("fontes dos formulários", () => {
  afterEach(() => {
    delete (document as { fonts?: unknown }).fonts;
  });

  // Faces as the page's FontFaceSet lists them; `ready` has answered already,
  // as it has for a face the layout asked for a moment ago.
  function instalarFaces(...cargas: Promise<unknown>[]) {
    const faces = cargas.map((carga) => ({ load: () => carga }));
    const fonts = { ready: Promise.resolve(), forEach: (f: (face: unknown) => void) => faces.forEach(f) };
    Object.defineProperty(document, "fonts", { value: fonts, configurable: true });
  }

  const impressoes = [
    ["exportar_pdf", (p: Ponte) => p.exportarPdf("/x/a.pdf")],
    ["abrir_dialogo_impressao", (p: Ponte) => p.abrirDialogoImpressao("system")],
  ] as const;

  it.each(impressoes)("%s só começa quando cada face chegou", async (nome, chamar) => {
    host = instalarHost();
    let chegou!: () => void;
    instalarFaces(Promise.resolve(), new Promise<void>((r) => (chegou = r)));
    const feito = chamar(criarPonte());
    await new Promise((r) => setTimeout(r, 0));
    expect(host.comandos).toEqual([]);
    chegou();
    await feito;
    expect(host.nomes()).toEqual([nome]);
  });

  it.each(impressoes)("%s segue quando uma face falha", async (nome, chamar) => {
    host = instalarHost();
    instalarFaces(Promise.reject(new Error("fonte corrompida")));
    await chamar(criarPonte());
    expect(host.nomes()).toEqual([nome]);
  });
});

describe("título da página ao imprimir", () => {
  it("vale o nome limpo e volta depois da impressão", async () => {
    host = instalarHost();
    document.title = TITULO_DA_PAGINA;
    await criarPonte().imprimirDocumento("browser", 'NF-e 1.234 <cliente>: "ACME"');
    expect(document.title).toBe("NF-e 1.234 -cliente- -ACME-");
    expect(host.comandos).toEqual([{ nome: "abrir_dialogo_impressao", argumentos: { kind: "browser" } }]);
    window.dispatchEvent(new Event("afterprint"));
    expect(document.title).toBe(TITULO_DA_PAGINA);
  });

  it("volta sozinho depois de 60 s", async () => {
    vi.useFakeTimers();
    host = instalarHost();
    document.title = TITULO_DA_PAGINA;
    await criarPonte().imprimirDocumento("browser", "nota");
    await vi.advanceTimersByTimeAsync(59_999);
    expect(document.title).toBe("nota");
    await vi.advanceTimersByTimeAsync(1);
    expect(document.title).toBe(TITULO_DA_PAGINA);
  });

  it.each([[" /\\: "], [undefined]])("nome %j não muda o título", async (nome) => {
    host = instalarHost();
    document.title = TITULO_DA_PAGINA;
    await criarPonte().imprimirDocumento("system", nome);
    expect(document.title).toBe(TITULO_DA_PAGINA);
    expect(host.comandos).toEqual([{ nome: "abrir_dialogo_impressao", argumentos: { kind: "system" } }]);
  });
});

describe("arquivos soltos e repassados", () => {
  const soltar = (caminhos: string[], tipo = "drop") =>
    window.dispatchEvent(new CustomEvent("dorvane-soltar", { detail: { tipo, caminhos } }));

  it("lê só os .xml, em ordem, e segue depois de uma falha", async () => {
    host = instalarHost({ arquivos: { "/n/A.XML": "A", "/n/c.xml": "C" } });
    const eventos: string[] = [];
    const parar = criarPonte().ouvirSoltar(
      (a) => eventos.push(`registro ${a.nome} ${a.conteudo}`),
      (t) => eventos.push(`falha ${t}`),
    );
    soltar(["/n/A.XML", "/n/leia.txt", "/n/sumiu.xml", "/n/c.xml"]);
    await assentar();
    parar();
    expect(eventos).toEqual(["registro A.XML A", `falha ${erroDeLeitura("/n/sumiu.xml")}`, "registro c.xml C"]);
    expect(host.comandos.map((c) => c.argumentos.caminho)).toEqual(["/n/A.XML", "/n/sumiu.xml", "/n/c.xml"]);
  });

  it("sem nenhum .xml avisa e não lê nada", async () => {
    host = instalarHost();
    const falhas: string[] = [];
    const parar = criarPonte().ouvirSoltar(
      () => {},
      (t) => falhas.push(t),
    );
    soltar(["/n/a.pdf", "/n/b.txt"]);
    soltar(["/n/a.xml"], "outro");
    await assentar();
    parar();
    soltar(["/n/x.pdf"]);
    expect(falhas).toEqual([MSG_SOLTAR_SEM_XML]);
    expect(host.comandos).toEqual([]);
  });

  it("fora do programa não escuta o evento do programa", async () => {
    const falhas: string[] = [];
    criarPonte().ouvirSoltar(
      () => {},
      (t) => falhas.push(t),
    )();
    soltar(["/n/a.pdf"]);
    expect(falhas).toEqual([]);
  });

  it("abre os arquivos de início e depois os repassados", async () => {
    host = instalarHost({
      comandos: { arquivo_inicial: () => ["/n/a.xml", "/n/b.xml"] },
      arquivos: { "/n/a.xml": "A", "/n/b.xml": "B", "/n/c.xml": "C" },
    });
    const eventos: string[] = [];
    const parar = criarPonte().ouvirArquivosExternos(
      (a) => eventos.push(`inicial ${a.nome}`),
      (a) => eventos.push(`repassado ${a.nome}`),
      (t) => eventos.push(`falha ${t}`),
    );
    // Handed over before the start-up files were read: still comes after them.
    window.dispatchEvent(new CustomEvent("abrir-xml", { detail: "/n/c.xml" }));
    await assentar();
    window.dispatchEvent(new CustomEvent("abrir-xml", { detail: "/n/d.xml" }));
    await assentar();
    parar();
    window.dispatchEvent(new CustomEvent("abrir-xml", { detail: "/n/c.xml" }));
    await assentar();
    expect(eventos).toEqual([
      "inicial a.xml",
      "inicial b.xml",
      "repassado c.xml",
      `falha ${erroDeLeitura("/n/d.xml")}`,
    ]);
  });

  it("a primeira falha do início para a leitura, mas continua escutando", async () => {
    host = instalarHost({
      comandos: { arquivo_inicial: () => ["/n/sumiu.xml", "/n/b.xml"] },
      arquivos: { "/n/b.xml": "B", "/n/c.xml": "C" },
    });
    const eventos: string[] = [];
    const parar = criarPonte().ouvirArquivosExternos(
      (a) => eventos.push(`inicial ${a.nome}`),
      (a) => eventos.push(`repassado ${a.nome}`),
      (t) => eventos.push(`falha ${t}`),
    );
    await assentar();
    window.dispatchEvent(new CustomEvent("abrir-xml", { detail: "/n/c.xml" }));
    await assentar();
    parar();
    expect(eventos).toEqual([`falha ${erroDeLeitura("/n/sumiu.xml")}`, "repassado c.xml"]);
  });
});

describe("início da página", () => {
  it("dá o título à página e à janela, e avisa que está pronta na volta seguinte", async () => {
    vi.useFakeTimers();
    host = instalarHost();
    const ponte = criarPonte();
    prepararPagina(ponte);
    avisarPronto(ponte);
    expect(document.title).toBe(TITULO_DA_PAGINA);
    expect(host.servicos).toEqual([{ nome: "titulo", argumentos: { titulo: TITULO_DA_PAGINA } }]);
    expect(host.nomes()).toEqual([]);
    await vi.advanceTimersByTimeAsync(0);
    expect(host.nomes()).toEqual(["app_pronto"]);
  });

  it("falhas do título e do aviso de pronto são ignoradas", async () => {
    host = instalarHost({
      servicos: {
        titulo: () => {
          throw new Error("sem janela");
        },
      },
      comandos: {
        app_pronto: () => {
          throw new Error("sem janela");
        },
      },
    });
    const ponte = criarPonte();
    prepararPagina(ponte);
    avisarPronto(ponte);
    await assentar();
    expect(host.nomes()).toEqual(["app_pronto"]);
  });
});

describe.skipIf(SEM_NUCLEO)(`limite de tamanho ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  it("a página recusa com a mesma mensagem do núcleo", () => {
    expect(motivoDe(nucleoReal(), "a".repeat(12 * 1024 * 1024 + 1))).toBe(MSG_ARQUIVO_GRANDE);
    // 12 MB handed to the core and read by it takes seconds on a loaded machine.
  }, 30_000);
});
