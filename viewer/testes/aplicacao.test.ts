import type { Aplicacao, ArquivoLido, Cancelar } from "../src/contrato";
import { abaAtiva, criarAplicacao, noLimiteDeAbas } from "../src/estado/aplicacao";
import { TITULO_DA_PAGINA } from "../src/estado/versao";
import { criarPonte } from "../src/ponte/ponte";
import { assentar, erroDeLeitura, instalarHost, type HostFalso, type OpcoesHost } from "./apoio/host-falso";
import {
  AVISO_SEM_NUCLEO,
  exemplo,
  motivoDe,
  NAO_FISCAL,
  nfeComChave,
  nfeSemChave,
  nucleoReal,
  SEM_NUCLEO,
} from "./apoio/nucleo-real";

const AGORA = 1_757_203_200_000;
let host: HostFalso | undefined;
let desfazer: Cancelar | undefined;

afterEach(() => {
  desfazer?.();
  desfazer = undefined;
  host?.remover();
  host = undefined;
  vi.useRealTimers();
});

function montar(opcoes: OpcoesHost = {}, { noPrograma = true, iniciar = false } = {}): Aplicacao {
  if (noPrograma) host = instalarHost(opcoes);
  const app = criarAplicacao({ ponte: criarPonte(), nucleo: nucleoReal(), agora: () => AGORA });
  if (iniciar) desfazer = app.iniciar();
  return app;
}

// A record as the host gives it (with a path) or as the browser does (without).
const lido = (n: number, caminho: string | null = `/n/${n}.xml`): ArquivoLido => ({
  nome: `${n}.xml`,
  conteudo: nfeComChave(n),
  ...(caminho === null ? {} : { caminho }),
});

// Tabs named 1.xml … k.xml, opened one per call.
function abrir(app: Aplicacao, ...ns: number[]) {
  for (const n of ns) app.adicionarAbas([lido(n)]);
}
// What was read is laid out only after a frame has shown the loading
// indicator: the fake clock is moved past that frame.
const UM_QUADRO_MS = 50;
async function depoisDoQuadro<T>(p?: Promise<T>): Promise<T | undefined> {
  await vi.advanceTimersByTimeAsync(UM_QUADRO_MS);
  return p;
}
const nomes = (app: Aplicacao) => app.obter().abas.map((a) => a.nome);
const ativa = (app: Aplicacao) => abaAtiva(app.obter())?.nome ?? "";
const aviso = (app: Aplicacao) => {
  const a = app.obter().aviso;
  return a && [a.texto, a.erro];
};
const salvos = () =>
  host!.comandos.filter((c) => c.nome === "sessao_salvar_caminhos").map((c) => c.argumentos.caminhos);

describe.skipIf(SEM_NUCLEO)(`abas ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  it("cada aba recebe id com o instante e um contador da página", () => {
    const app = montar();
    app.adicionarAbas([lido(1), lido(2)]);
    expect(app.obter().abas.map((a) => a.id)).toEqual([`aba-${AGORA}-0`, `aba-${AGORA}-1`]);
    expect(app.obter().ativa).toBe(`aba-${AGORA}-1`);
    expect(app.obter().abas[0]).toMatchObject({ nome: "1.xml", caminho: "/n/1.xml", doc: { tipo: "nfe" } });
  });

  const sem = (nome: string, conteudo: string, caminho?: string): ArquivoLido => ({
    nome,
    conteudo,
    ...(caminho === undefined ? {} : { caminho }),
  });

  it.each<[string, ArquivoLido[][], string[], [string, boolean] | null]>([
    [
      "o mesmo caminho duas vezes",
      [[lido(1)], [lido(2)], [lido(1)]],
      ["1.xml", "2.xml"],
      ["Este documento já está aberto.", false],
    ],
    [
      "a mesma chave com outro nome",
      [[lido(1)], [{ ...lido(1, "/outra/copia.xml"), nome: "copia.xml" }]],
      ["1.xml"],
      ["Este documento já está aberto.", false],
    ],
    [
      "a mesma chave sem caminho",
      [[lido(1, null)], [lido(1, null)]],
      ["1.xml"],
      ["Este documento já está aberto.", false],
    ],
    [
      "a mesma chave na mesma escolha",
      [[lido(1), lido(1, "/outra/1.xml")]],
      ["1.xml"],
      ["Este documento já está aberto.", false],
    ],
    [
      "chave vazia com caminhos diferentes",
      [[sem("a.xml", nfeSemChave(), "/n/a.xml")], [sem("b.xml", nfeSemChave(), "/n/b.xml")]],
      ["a.xml", "b.xml"],
      null,
    ],
    [
      "chave vazia sem caminho",
      [[sem("a.xml", nfeSemChave())], [sem("b.xml", nfeSemChave())]],
      ["a.xml", "b.xml"],
      null,
    ],
    [
      "chave vazia no mesmo caminho",
      [[sem("a.xml", nfeSemChave(), "/n/a.xml")], [sem("a.xml", nfeSemChave(), "/n/a.xml")]],
      ["a.xml"],
      ["Este documento já está aberto.", false],
    ],
    [
      "dois repetidos numa escolha",
      [
        [lido(1), lido(2)],
        [lido(1), lido(3), lido(2)],
      ],
      ["1.xml", "2.xml", "3.xml"],
      ["2 documentos já estavam abertos.", false],
    ],
  ])("repetidos: %s", (_caso, chamadas, abas, esperado) => {
    const app = montar();
    for (const c of chamadas) app.adicionarAbas(c);
    expect(nomes(app)).toEqual(abas);
    expect(aviso(app)).toEqual(esperado);
  });

  it("um repetido torna ativa a aba que já estava aberta", () => {
    const app = montar();
    abrir(app, 1, 2, 3);
    app.adicionarAbas([lido(2)]);
    expect(ativa(app)).toBe("2.xml");
  });

  it("com quatro abas, de três novas só abre uma", () => {
    const app = montar();
    abrir(app, 1, 2, 3, 4);
    app.adicionarAbas([lido(5), lido(6), lido(7)]);
    expect(nomes(app)).toEqual(["1.xml", "2.xml", "3.xml", "4.xml", "5.xml"]);
    expect(ativa(app)).toBe("5.xml");
    expect(aviso(app)).toEqual([
      "Só 1 de 3 arquivo(s) abriram — máximo de 5 abas. Feche alguma para abrir os outros.\n" +
        "Não abertos (limite de 5 abas): 6.xml, 7.xml",
      true,
    ]);
    // The tabs left out were made too: the counter went past them.
    app.fecharAba(app.obter().abas[0].id);
    app.adicionarAbas([lido(8)]);
    expect(app.obter().ativa).toBe(`aba-${AGORA}-7`);
  });

  it("com cinco abas nada abre e a aba ativa fica", () => {
    const app = montar();
    abrir(app, 1, 2, 3, 4, 5);
    app.setAtiva(app.obter().abas[1].id);
    app.adicionarAbas([lido(6)]);
    expect(nomes(app)).toHaveLength(5);
    expect(ativa(app)).toBe("2.xml");
    expect(aviso(app)).toEqual([
      "Máximo de 5 abas abertas. Feche alguma para abrir outra.\nNão abertos (limite de 5 abas): 6.xml",
      true,
    ]);
  });

  it("o aviso de limite substitui o de repetido", () => {
    const app = montar();
    abrir(app, 1, 2, 3, 4, 5);
    app.adicionarAbas([lido(1), lido(6)]);
    expect(aviso(app)).toEqual([
      "Máximo de 5 abas abertas. Feche alguma para abrir outra.\nNão abertos (limite de 5 abas): 6.xml",
      true,
    ]);
  });

  it("chamadas seguidas veem as abas das anteriores", () => {
    const app = montar();
    abrir(app, 1, 2, 3, 4, 5, 6, 7);
    expect(nomes(app)).toHaveLength(5);
    expect(aviso(app)).toEqual([
      "Máximo de 5 abas abertas. Feche alguma para abrir outra.\nNão abertos (limite de 5 abas): 7.xml",
      true,
    ]);
    expect(noLimiteDeAbas(app.obter())).toBe(true);
    app.fecharAba(app.obter().abas[0].id);
    expect(noLimiteDeAbas(app.obter())).toBe(false);
  });

  it("um arquivo bom e um ruim: abre o bom e lista só o ruim", async () => {
    const app = montar();
    app.adicionarAbas([lido(1), { nome: "ruim.xml", conteudo: NAO_FISCAL, caminho: "/n/ruim.xml" }]);
    expect(nomes(app)).toEqual(["1.xml"]);
    expect(app.obter().dialogo).toBe("falha");
    const motivo = motivoDe(nucleoReal(), NAO_FISCAL);
    expect(app.obter().falhas).toEqual([{ nome: "ruim.xml", motivo }]);
    await assentar();
    expect(host!.comandos.filter((c) => c.nome === "erro_headless")).toEqual([
      { nome: "erro_headless", argumentos: { msg: motivo } },
    ]);
  });

  it("a lista de falhas é substituída, não aumentada", () => {
    const app = montar();
    app.adicionarAbas([
      { nome: "a.xml", conteudo: "", erroLeitura: "Arquivo acima de 12 MB." },
      { nome: "b.xml", conteudo: "<a" },
    ]);
    expect(app.obter().falhas.map((f) => f.nome)).toEqual(["a.xml", "b.xml"]);
    app.adicionarAbas([{ nome: "c.xml", conteudo: "", erroLeitura: "Arquivo acima de 12 MB." }]);
    expect(app.obter().falhas).toEqual([{ nome: "c.xml", motivo: "Arquivo acima de 12 MB." }]);
    app.fecharDialogo();
    expect(app.obter()).toMatchObject({ dialogo: null, falhas: [] });
  });

  it("fora do programa as falhas não vão para erro_headless", () => {
    const app = montar({}, { noPrograma: false });
    app.adicionarAbas([{ nome: "b.xml", conteudo: "<a" }]);
    expect(app.obter().dialogo).toBe("falha");
  });

  it.each([
    ["a ativa do meio", 3, 1, 1, "3.xml"],
    ["a ativa no fim", 3, 2, 2, "2.xml"],
    ["outra que não a ativa", 3, 2, 0, "3.xml"],
    ["a única", 1, 0, 0, ""],
  ])("fechar %s", (_caso, quantas, ativaAntes, fechada, ativaDepois) => {
    const app = montar();
    abrir(app, ...[1, 2, 3].slice(0, quantas));
    const ids = app.obter().abas.map((a) => a.id);
    app.setAtiva(ids[ativaAntes]);
    app.fecharAba(ids[fechada]);
    expect(ativa(app)).toBe(ativaDepois);
    expect(nomes(app)).toHaveLength(quantas - 1);
  });

  it("fechar um id desconhecido não muda nada", () => {
    const app = montar();
    abrir(app, 1);
    const antes = app.obter();
    app.fecharAba("aba-0-99");
    expect(app.obter()).toBe(antes);
  });

  it("registra como recentes as abas mantidas que têm caminho", async () => {
    const app = montar();
    app.adicionarAbas([lido(1), lido(2, null), lido(3)]);
    await assentar();
    expect(host!.comandos.filter((c) => c.nome === "recentes_registrar").map((c) => c.argumentos.caminho)).toEqual([
      "/n/1.xml",
      "/n/3.xml",
    ]);
  });

  it("o retrato do estado é o mesmo objeto até a próxima mudança", () => {
    const app = montar();
    const ouvinte = vi.fn();
    app.assinar(ouvinte);
    const antes = app.obter();
    expect(app.obter()).toBe(antes);
    abrir(app, 1);
    expect(app.obter()).not.toBe(antes);
    expect(ouvinte).toHaveBeenCalled();
  });
});

describe.skipIf(SEM_NUCLEO)(`avisos e sessão ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  beforeEach(() => vi.useFakeTimers());

  it("o aviso some 5 s depois da última chamada", async () => {
    const app = montar();
    app.mostrarToast("um");
    await vi.advanceTimersByTimeAsync(3000);
    app.mostrarToast("um");
    const serie = app.obter().aviso!.serie;
    await vi.advanceTimersByTimeAsync(4999);
    expect(app.obter().aviso).toEqual({ texto: "um", erro: false, serie });
    await vi.advanceTimersByTimeAsync(1);
    expect(app.obter().aviso).toBeNull();
  });

  it("sem interação a sessão não é salva", async () => {
    const app = montar();
    abrir(app, 1, 2);
    await vi.advanceTimersByTimeAsync(5000);
    expect(salvos()).toEqual([]);
  });

  it("salva 800 ms depois da última mudança, e depois relê os recentes", async () => {
    const app = montar({ comandos: { recentes_listar: () => ["/n/2.xml", "/n/1.xml"] } });
    app.marcarInteracao();
    app.adicionarAbas([lido(1), lido(2, null)]);
    await vi.advanceTimersByTimeAsync(500);
    abrir(app, 3);
    await vi.advanceTimersByTimeAsync(799);
    expect(salvos()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(salvos()).toEqual([["/n/1.xml", "/n/3.xml"]]);
    expect(host!.nomes().slice(-2)).toEqual(["sessao_salvar_caminhos", "recentes_listar"]);
    expect(app.obter().recentes).toEqual(["/n/2.xml", "/n/1.xml"]);
  });

  it("fechar a última aba salva a lista vazia", async () => {
    const app = montar();
    abrir(app, 1);
    app.marcarInteracao();
    app.fecharAba(app.obter().ativa);
    await vi.advanceTimersByTimeAsync(800);
    expect(salvos()).toEqual([[]]);
  });

  it("no modo oculto a sessão nunca é salva", async () => {
    const app = montar(
      { comandos: { contexto_inicial: () => ({ oculto: true, comArquivo: true }) } },
      { iniciar: true },
    );
    await assentar();
    expect(app.obter().oculto).toBe(true);
    app.marcarInteracao();
    abrir(app, 1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(salvos()).toEqual([]);
    expect(host!.nomes()).not.toContain("recentes_listar");
    expect(host!.nomes()).not.toContain("sessao_obter");
  });

  it("a sessão reaberta avisa os caminhos que faltaram e não regrava a sessão", async () => {
    const app = montar(
      {
        comandos: {
          sessao_obter: () => ({ autoRestaurar: true, caminhos: ["/n/1.xml", "/n/sumiu.xml", "/n/2.xml"] }),
          recentes_listar: () => ["/n/1.xml"],
        },
        arquivos: { "/n/1.xml": nfeComChave(1), "/n/2.xml": nfeComChave(2) },
      },
      { iniciar: true },
    );
    await depoisDoQuadro();
    expect(nomes(app)).toEqual(["1.xml", "2.xml"]);
    expect(ativa(app)).toBe("2.xml");
    expect(app.obter().recentes).toEqual(["/n/1.xml"]);
    expect(aviso(app)).toEqual(["1 de 3 arquivo(s) não puderam ser reabertos.", true]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(salvos()).toEqual([]);
  });

  it.each([
    ["começou com arquivo", { oculto: false, comArquivo: true }, { autoRestaurar: true, caminhos: ["/n/1.xml"] }],
    ["reabrir desligado", { oculto: false, comArquivo: false }, { autoRestaurar: false, caminhos: ["/n/1.xml"] }],
  ])("sem reabrir a sessão quando %s", async (_caso, contexto, sessao) => {
    const app = montar(
      {
        comandos: { contexto_inicial: () => contexto, sessao_obter: () => sessao },
        arquivos: { "/n/1.xml": nfeComChave(1) },
      },
      { iniciar: true },
    );
    await assentar();
    expect(nomes(app)).toEqual([]);
    expect(host!.nomes()).not.toContain("ler_arquivo");
  });

  it("abrir um recente marca a interação; o que falta vira aviso", async () => {
    const app = montar({ arquivos: { "/n/1.xml": nfeComChave(1) } });
    await depoisDoQuadro(app.abrirRecente("/n/sumiu.xml"));
    expect(aviso(app)).toEqual(["1 de 1 arquivo(s) não puderam ser reabertos.", true]);
    await depoisDoQuadro(app.abrirRecente("/n/1.xml"));
    await vi.advanceTimersByTimeAsync(800);
    expect(salvos()).toEqual([["/n/1.xml"]]);
  });

  it("o indicador de carga aparece antes da leitura e some depois do documento", async () => {
    let duranteALeitura = -1;
    const app = montar({
      comandos: {
        ler_arquivo: () => {
          duranteALeitura = app.obter().carregando;
          return nfeComChave(1);
        },
      },
    });
    const feito = app.abrirRecente("/n/1.xml");
    expect(app.obter().carregando).toBe(1);
    await assentar();
    expect(duranteALeitura).toBe(1);
    // Read, but laid out only once a frame has shown the indicator.
    expect(nomes(app)).toEqual([]);
    await depoisDoQuadro(feito);
    expect(nomes(app)).toEqual(["1.xml"]);
    // Two display frames later.
    await vi.advanceTimersByTimeAsync(100);
    expect(app.obter().carregando).toBe(0);
  });

  it("limpar os recentes esvazia a lista na hora", async () => {
    const app = montar({ comandos: { recentes_listar: () => ["/n/1.xml"] } }, { iniciar: true });
    await assentar();
    expect(app.obter().recentes).toEqual(["/n/1.xml"]);
    app.limparRecentes();
    expect(app.obter().recentes).toEqual([]);
    await assentar();
    expect(host!.nomes()).toContain("recentes_limpar");
  });
});

describe.skipIf(SEM_NUCLEO)(`início e fontes de arquivos ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  beforeEach(() => vi.useFakeTimers());

  const tecla = (init: KeyboardEventInit) => {
    const e = new KeyboardEvent("keydown", { cancelable: true, ...init });
    window.dispatchEvent(e);
    return e;
  };

  it.each([
    [{ key: "w", ctrlKey: true }, true],
    [{ key: "W", ctrlKey: true, shiftKey: true }, true],
    [{ key: "w", metaKey: true }, true],
    [{ key: "w" }, false],
    [{ key: "q", ctrlKey: true }, false],
  ])("a tecla %j fecha a aba ativa: %j", async (init, fecha) => {
    const app = montar({}, { iniciar: true });
    abrir(app, 1, 2);
    const e = tecla(init);
    expect(e.defaultPrevented).toBe(fecha);
    expect(nomes(app)).toEqual(fecha ? ["1.xml"] : ["1.xml", "2.xml"]);
    await vi.advanceTimersByTimeAsync(800);
    expect(salvos()).toEqual(fecha ? [["/n/1.xml"]] : []);
  });

  it("arquivos de início não marcam interação; soltos e repassados marcam", async () => {
    const app = montar(
      {
        comandos: { arquivo_inicial: () => ["/n/1.xml"] },
        arquivos: { "/n/1.xml": nfeComChave(1), "/n/2.xml": nfeComChave(2), "/n/3.xml": nfeComChave(3) },
      },
      { iniciar: true },
    );
    await depoisDoQuadro();
    await vi.advanceTimersByTimeAsync(800);
    expect(nomes(app)).toEqual(["1.xml"]);
    expect(salvos()).toEqual([]);

    window.dispatchEvent(new CustomEvent("abrir-xml", { detail: "/n/2.xml" }));
    await depoisDoQuadro();
    await vi.advanceTimersByTimeAsync(800);
    expect(salvos()).toEqual([["/n/1.xml", "/n/2.xml"]]);

    window.dispatchEvent(
      new CustomEvent("dorvane-soltar", { detail: { tipo: "drop", caminhos: ["/n/3.xml", "/n/x.xml"] } }),
    );
    await depoisDoQuadro();
    expect(nomes(app)).toEqual(["1.xml", "2.xml", "3.xml"]);
    expect(aviso(app)).toEqual([erroDeLeitura("/n/x.xml"), true]);
  });

  it("solto marca interação", async () => {
    const app = montar({ arquivos: { "/n/1.xml": nfeComChave(1) } }, { iniciar: true });
    window.dispatchEvent(new CustomEvent("dorvane-soltar", { detail: { tipo: "drop", caminhos: ["/n/1.xml"] } }));
    await depoisDoQuadro();
    await vi.advanceTimersByTimeAsync(800);
    expect(nomes(app)).toEqual(["1.xml"]);
    expect(salvos()).toEqual([["/n/1.xml"]]);
  });

  it("abrir arquivos pelo diálogo marca interação", async () => {
    const app = montar({
      servicos: { dialogo_abrir: () => ["/n/1.xml", "/n/2.xml"] },
      arquivos: { "/n/1.xml": nfeComChave(1), "/n/2.xml": nfeComChave(2) },
    });
    await depoisDoQuadro(app.abrirArquivos());
    await vi.advanceTimersByTimeAsync(800);
    expect(salvos()).toEqual([["/n/1.xml", "/n/2.xml"]]);
  });

  it("o erro da sessão anterior é o primeiro erro pendente, e só ele fica", async () => {
    const app = montar({ comandos: { crash_anterior: () => "panicked at main.rs:10" } }, { iniciar: true });
    await assentar();
    window.dispatchEvent(new ErrorEvent("error", { error: new Error("depois"), message: "depois" }));
    const erro = app.obter().erroPendente!;
    expect([erro.name, erro.message]).toEqual(["Fechamento inesperado (sessão anterior)", "panicked at main.rs:10"]);
    app.limparErro();
    expect(app.obter().erroPendente).toBeNull();
  });

  const ENDPOINT = "http://0123456789abcdef0123456789abcdef@127.0.0.1:9000/1";
  it.each([
    ["válido", { oculto: false, comArquivo: false, relatorios: ENDPOINT }, ENDPOINT],
    ["inválido", { oculto: false, comArquivo: false, relatorios: "https://chave@ingest/1" }, ""],
    ["no modo oculto", { oculto: true, comArquivo: false, relatorios: ENDPOINT }, ""],
  ])("o endereço de relatórios do contexto: %s", async (_caso, contexto, esperado) => {
    const app = montar({ comandos: { contexto_inicial: () => contexto } }, { iniciar: true });
    expect(app.obter().relatorios).toBe("");
    await assentar();
    expect(app.obter().relatorios).toBe(esperado);
  });

  it("sem endereço nada é enviado", async () => {
    const app = montar({}, { iniciar: true });
    await assentar();
    await expect(app.enviarExcecao(new Error("x"))).resolves.toBe(false);
    await expect(app.enviarRelato("travou")).resolves.toBe(false);
  });

  const rejeicao = (reason: unknown) => Object.assign(new Event("unhandledrejection"), { reason });
  it.each<[string, Event, string]>([
    [
      "erro com objeto",
      new ErrorEvent("error", { error: new TypeError("x is undefined"), message: "m" }),
      "x is undefined",
    ],
    ["erro só com mensagem", new ErrorEvent("error", { message: "Script error." }), "Script error."],
    ["erro sem nada", new ErrorEvent("error"), "Erro desconhecido"],
    ["rejeição com erro", rejeicao(new Error("Falha ao ler /a.xml")), "Falha ao ler /a.xml"],
    ["rejeição sem motivo", rejeicao(undefined), "Rejeição de promessa não tratada"],
  ])("captura: %s", async (_caso, evento, mensagem) => {
    const app = montar({}, { iniciar: true });
    await assentar();
    window.dispatchEvent(evento);
    expect(app.obter().erroPendente?.message).toBe(mensagem);
    window.dispatchEvent(rejeicao(new Error("segunda")));
    expect(app.obter().erroPendente?.message).toBe(mensagem);
  });

  it("desfazer o início para de escutar", async () => {
    const app = montar({}, { iniciar: true });
    abrir(app, 1);
    desfazer!();
    desfazer = undefined;
    tecla({ key: "w", ctrlKey: true });
    window.dispatchEvent(new ErrorEvent("error", { message: "m" }));
    expect(nomes(app)).toEqual(["1.xml"]);
    expect(app.obter().erroPendente).toBeNull();
  });

  it("a impressão automática é perguntada a cada troca do documento ativo", async () => {
    const app = montar({}, { iniciar: true });
    await assentar();
    const perguntas = () => host!.nomes().filter((n) => n === "print_auto").length;
    abrir(app, 1, 2);
    await assentar();
    expect(perguntas()).toBe(2);
    const [a, b] = app.obter().abas.map((t) => t.id);
    app.setAtiva(b);
    app.setAtiva(a);
    app.setAtiva(a);
    await assentar();
    expect(perguntas()).toBe(3);
    app.fecharAba(a);
    await assentar();
    expect(perguntas()).toBe(4);
    app.fecharAba(b);
    await vi.runAllTimersAsync();
    expect(perguntas()).toBe(4);
    expect(host!.nomes()).not.toContain("abrir_dialogo_impressao");
  });

  it("pdf_auto não vazio começa a exportação automática, que fecha a janela no fim", async () => {
    const trabalhos = [{ origem: "/n/1.xml", destino: "/n/1.pdf" }];
    const app = montar({ comandos: { pdf_auto: () => trabalhos } }, { iniciar: true });
    await assentar();
    expect(app.obter().execucao).toEqual({ trabalhos, automatico: true });
    app.terminarExecucao({ gerados: 0, falhas: [{ nome: "1.xml", motivo: "x" }] });
    await assentar();
    expect(app.obter()).toMatchObject({ execucao: null, resultado: null });
    expect(host!.servicos.map((s) => s.nome)).toContain("fechar");
  });
});

describe.skipIf(SEM_NUCLEO)(`impressão e PDF ${SEM_NUCLEO ? AVISO_SEM_NUCLEO : ""}`, () => {
  afterEach(() => {
    document.title = "";
  });

  it("imprime com o nome sem .xml no título", async () => {
    const app = montar();
    app.adicionarAbas([{ ...lido(1), nome: "Nota 1.XML" }]);
    await app.imprimirAtiva();
    expect(document.title).toBe("Nota 1");
    expect(host!.comandos.at(-1)).toEqual({ nome: "abrir_dialogo_impressao", argumentos: { kind: "browser" } });
  });

  it("falha da impressão vira aviso de erro", async () => {
    const app = montar({
      comandos: {
        abrir_dialogo_impressao: () => {
          throw new Error("sem impressora");
        },
      },
    });
    abrir(app, 1);
    await app.imprimirAtiva();
    expect(aviso(app)).toEqual(["Falha ao abrir impressao: sem impressora", true]);
  });

  it.each<[string, () => unknown, () => unknown, [string, boolean] | null]>([
    ["salvo", () => "/pdfs/1.pdf", () => null, ["PDF salvo.", false]],
    ["cancelado", () => null, () => null, null],
    [
      "com falha",
      () => "/pdfs/1.pdf",
      () => {
        throw new Error("PrintToPdf excedeu 30s");
      },
      ["Falha ao exportar PDF: PrintToPdf excedeu 30s", true],
    ],
  ])("exportar a aba ativa: %s", async (_caso, salvar, exportar, esperado) => {
    // "Gerando…" while the PDF is written, not while the dialog is open.
    const vistos: Record<string, boolean> = {};
    const app = montar({
      servicos: {
        dialogo_salvar: () => {
          vistos.dialogo = app.obter().exportando;
          return salvar();
        },
      },
      comandos: {
        exportar_pdf: () => {
          vistos.pdf = app.obter().exportando;
          return exportar();
        },
      },
    });
    abrir(app, 1);
    await app.exportarAtiva();
    expect(vistos).toEqual(esperado === null ? { dialogo: false } : { dialogo: false, pdf: true });
    expect(app.obter().exportando).toBe(false);
    expect(aviso(app)).toEqual(esperado);
    // The dialog starts in the XML's own folder.
    expect(host!.servicos[0]).toEqual({ nome: "dialogo_salvar", argumentos: { nome: "1.pdf", pasta: "/n" } });
  });

  it("o PDF salvo leva o título do documento, diz onde ficou e se abre pelo aviso", async () => {
    let tituloAoImprimir = "";
    const app = montar({
      servicos: { dialogo_salvar: () => "/pdfs/1.pdf", abrir_caminho: () => null },
      comandos: {
        exportar_pdf: () => {
          tituloAoImprimir = document.title;
          return null;
        },
      },
    });
    document.title = "Dorvane — v0.5.0";
    abrir(app, 1);
    await app.exportarAtiva();
    const doc = app.obter().abas[0].doc;
    expect(tituloAoImprimir).toBe(nucleoReal().tituloDocumento(doc, "1.xml"));
    expect(document.title).toBe("Dorvane — v0.5.0");
    const a = app.obter().aviso!;
    expect([a.texto, a.detalhe, a.acao?.rotulo]).toEqual(["PDF salvo.", "/pdfs/1.pdf", "Abrir"]);
    a.acao!.executar();
    await assentar();
    expect(host!.servicos.at(-1)).toEqual({ nome: "abrir_caminho", argumentos: { caminho: "/pdfs/1.pdf" } });
  });

  it("o título da janela segue o documento ativo", async () => {
    const app = montar({}, { iniciar: true });
    await assentar();
    const titulos = () => host!.servicos.filter((m) => m.nome === "titulo").map((m) => m.argumentos.titulo);
    expect(titulos()).toEqual([]);
    abrir(app, 1, 2);
    const [um, dois] = app
      .obter()
      .abas.map((a) => `${nucleoReal().tituloDocumento(a.doc, a.nome)} — ${a.nome} — Dorvane`);
    app.setAtiva(app.obter().abas[0].id);
    app.fecharAba(app.obter().abas[0].id);
    app.fecharAba(app.obter().abas[0].id);
    await assentar();
    expect(titulos()).toEqual([um, dois, um, dois, TITULO_DA_PAGINA]);
    expect(um).toMatch(/^NF-e \d/);
  });

  it("abrir pasta que o sistema recusa vira aviso de erro", async () => {
    const app = montar({
      servicos: {
        abrir_caminho: () => {
          throw new Error("Não foi possível abrir “/sumiu”.");
        },
      },
    });
    await app.abrirCaminho("/sumiu");
    expect(aviso(app)).toEqual(["Não foi possível abrir “/sumiu”.", true]);
  });

  it.each<[string, unknown, () => unknown, [string, boolean] | null, boolean]>([
    ["nenhuma pasta escolhida", null, () => ["/n/a.xml"], null, false],
    ["pasta sem XML", "/n", () => [], ["Nenhum arquivo .xml nesta pasta.", true], false],
    [
      "listagem com falha",
      "/n",
      () => {
        throw new Error("Acesso negado. (os error 5)");
      },
      ["Nenhum arquivo .xml nesta pasta.", true],
      false,
    ],
    ["pasta com XML", "/n", () => ["/n/a.xml"], null, true],
  ])("exportar uma pasta: %s", async (_caso, pasta, listar, esperado, abreDialogo) => {
    const app = montar({ servicos: { dialogo_pasta: () => pasta }, comandos: { listar_xmls: listar } });
    await app.exportarPasta();
    expect(host!.servicos).toEqual([{ nome: "dialogo_pasta", argumentos: { titulo: "Escolher pasta com XMLs" } }]);
    expect(aviso(app)).toEqual(esperado);
    expect(app.obter().pedidoLote).toEqual(abreDialogo ? { pasta: "/n", arquivos: ["/n/a.xml"] } : null);
  });

  it("a exportação pedida pela tela fecha o pedido e termina com o resultado", () => {
    const app = montar();
    app.adicionarAbas([{ nome: "a.xml", conteudo: exemplo("nfce"), caminho: "/n/a.xml" }]);
    const trabalhos = [{ origem: "/n/a.xml", destino: "/n/a.pdf" }];
    app.iniciarExecucao(trabalhos);
    expect(app.obter()).toMatchObject({ pedidoLote: null, execucao: { trabalhos, automatico: false } });
    app.terminarExecucao({ gerados: 1, falhas: [] });
    expect(app.obter()).toMatchObject({ execucao: null, resultado: { gerados: 1, falhas: [] } });
    expect(nomes(app)).toEqual(["a.xml"]);
    app.fecharResultado();
    expect(app.obter().resultado).toBeNull();
    expect(host!.servicos).toEqual([]);
  });
});
