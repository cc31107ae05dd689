// @vitest-environment node
import { compararVersoes, lerManifesto, verificarAtualizacao, type Buscar } from "../src/atualizacao/atualizacao";
import type { Ponte } from "../src/contrato";
import {
  ANTERIOR,
  ATUAL,
  COM_PREFIXO,
  CORRECAO_SEGUINTE,
  DUAS_PARTES,
  MAIOR_SEGUINTE,
  MENOR_LONGA,
  QUATRO_PARTES,
} from "./versoes";

afterEach(() => {
  vi.useRealTimers();
});

describe("compararVersoes", () => {
  it.each([
    { a: "0.10.0", b: "0.9.9", sinal: 1 },
    { a: "0.9.9", b: "0.10.0", sinal: -1 },
    { a: "1.0", b: "1.0.0", sinal: 0 },
    { a: "1.0.0.0", b: "1", sinal: 0 },
    { a: "0.5.1", b: "0.5.0", sinal: 1 },
    { a: "0.05.0", b: "0.5.0", sinal: 0 },
    { a: "0.x.1", b: "0.0.1", sinal: 0 },
    { a: "v1.0.0", b: "0.0.1", sinal: -1 },
    { a: "", b: "0", sinal: 0 },
    { a: "2.0.0", b: "10.0.0", sinal: -1 },
    { a: "99999999999999999999.0", b: "99999999999999999998.0", sinal: 1 },
  ])("$a against $b", ({ a, b, sinal }) => {
    expect(Math.sign(compararVersoes(a, b))).toBe(sinal);
  });
});

function resposta(corpo: unknown, ok = true): Response {
  return { ok, json: () => Promise.resolve(corpo) } as Response;
}

const buscarCom = (r: Response | Promise<Response>) => vi.fn<Buscar>(() => Promise.resolve(r));

describe("lerManifesto", () => {
  it.each([
    { caso: "same version", corpo: { versao: ATUAL }, nova: null },
    { caso: "older version", corpo: { versao: ANTERIOR }, nova: null },
    { caso: "patch newer", corpo: { versao: CORRECAO_SEGUINTE }, nova: CORRECAO_SEGUINTE },
    { caso: "major newer", corpo: { versao: MAIOR_SEGUINTE }, nova: MAIOR_SEGUINTE },
    { caso: "longer minor", corpo: { versao: MENOR_LONGA }, nova: MENOR_LONGA },
    { caso: "two parts", corpo: { versao: DUAS_PARTES }, nova: null },
    { caso: "prefixed", corpo: { versao: COM_PREFIXO }, nova: null },
    { caso: "four parts", corpo: { versao: QUATRO_PARTES }, nova: null },
    { caso: "spaces around", corpo: { versao: ` ${MAIOR_SEGUINTE}` }, nova: null },
    { caso: "number instead of text", corpo: { versao: 1 }, nova: null },
    { caso: "no versao", corpo: { url: "x" }, nova: null },
    { caso: "JSON null", corpo: null, nova: null },
    { caso: "JSON text", corpo: MAIOR_SEGUINTE, nova: null },
  ])("$caso", async ({ corpo, nova }) => {
    const r = await lerManifesto(buscarCom(resposta(corpo)));
    expect(r).toEqual(nova ? { versao: nova, url: "https://tavorin.com.br/download" } : null);
  });

  it("asks the manifest uncached, with a signal to cut it short", async () => {
    const buscar = buscarCom(resposta({ versao: "0.6.0" }));
    await lerManifesto(buscar);
    expect(buscar).toHaveBeenCalledTimes(1);
    const [url, opcoes] = buscar.mock.calls[0];
    expect(url).toBe("https://tavorin.com.br/download/instalador.json");
    expect(opcoes.cache).toBe("no-store");
    expect(opcoes.signal).toBeInstanceOf(AbortSignal);
  });

  it.each([
    { caso: "not a success", buscar: buscarCom(resposta({ versao: "9.9.9" }, false)) },
    {
      caso: "body not JSON",
      buscar: buscarCom({ ok: true, json: () => Promise.reject(new SyntaxError("Unexpected token <")) } as Response),
    },
    { caso: "network failure", buscar: vi.fn<Buscar>(() => Promise.reject(new TypeError("Load failed"))) },
    {
      caso: "fetch throws at once",
      buscar: vi.fn<Buscar>(() => {
        throw new TypeError("bloqueado");
      }),
    },
  ])("$caso: no update", async ({ buscar }) => {
    await expect(lerManifesto(buscar)).resolves.toBeNull();
  });

  it.each([
    { caso: "request that honours the abort", honra: true },
    { caso: "request that ignores the abort", honra: false },
  ])("gives up after 5 seconds: $caso", async ({ honra }) => {
    vi.useFakeTimers();
    let sinal: AbortSignal | undefined;
    const buscar = vi.fn<Buscar>(
      (_url, opcoes) =>
        new Promise<Response>((_resolver, rejeitar) => {
          sinal = opcoes.signal ?? undefined;
          if (honra) sinal?.addEventListener("abort", () => rejeitar(new DOMException("abortado", "AbortError")));
        }),
    );
    let fim: { r: unknown } | undefined;
    void lerManifesto(buscar).then((r) => (fim = { r }));

    await vi.advanceTimersByTimeAsync(4999);
    expect(fim).toBeUndefined();
    expect(sinal?.aborted).toBe(false);

    await vi.advanceTimersByTimeAsync(1);
    expect(fim).toEqual({ r: null });
    expect(sinal?.aborted).toBe(true);
  });

  it("a late answer after the limit is ignored", async () => {
    vi.useFakeTimers();
    let responder!: (r: Response) => void;
    const buscar = vi.fn<Buscar>(() => new Promise<Response>((res) => (responder = res)));
    const r = lerManifesto(buscar);
    await vi.advanceTimersByTimeAsync(5000);
    responder(resposta({ versao: "2.0.0" }));
    await expect(r).resolves.toBeNull();
  });
});

function ponte(p: { emDesktop?: boolean; oculto?: boolean; verificar?: boolean }): Ponte {
  return {
    emDesktop: p.emDesktop ?? true,
    contextoInicial: vi.fn(() => Promise.resolve({ oculto: p.oculto ?? false, comArquivo: false, relatorios: "" })),
    sessaoObter: vi.fn(() =>
      Promise.resolve({ autoRestaurar: false, caminhos: [], verificarAtualizacao: p.verificar ?? true }),
    ),
  } as unknown as Ponte;
}

describe("verificarAtualizacao", () => {
  it.each([
    { caso: "outside the host", p: { emDesktop: false } },
    { caso: "hidden run", p: { oculto: true } },
    { caso: "notice turned off", p: { verificar: false } },
  ])("$caso: the manifest is never requested", async ({ p }) => {
    const buscar = buscarCom(resposta({ versao: "9.0.0" }));
    await expect(verificarAtualizacao(ponte(p), buscar)).resolves.toBeNull();
    expect(buscar).not.toHaveBeenCalled();
  });

  it("outside the host not even the host is asked", async () => {
    const p = ponte({ emDesktop: false });
    await verificarAtualizacao(p, buscarCom(resposta({ versao: "9.0.0" })));
    expect(p.contextoInicial).not.toHaveBeenCalled();
    expect(p.sessaoObter).not.toHaveBeenCalled();
  });

  it("a visible desktop run with the notice on reads the manifest", async () => {
    const buscar = buscarCom(resposta({ versao: CORRECAO_SEGUINTE }));
    await expect(verificarAtualizacao(ponte({}), buscar)).resolves.toEqual({
      versao: CORRECAO_SEGUINTE,
      url: "https://tavorin.com.br/download",
    });
  });
});
