// @vitest-environment node
import {
  filtrarConteudo,
  podeEnviarRelato,
  relatorioDisponivel,
  rotuloSistema,
  textoDiagnostico,
} from "../src/relatorio/relatorio";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { ErrorEvent } from "@sentry/browser";
import { ENDPOINT_RELATORIOS } from "../src/ajustes";
import { VERSAO } from "../src/estado/versao";
import { endpointValido, origemDoEndpoint } from "../src/relatorio/endpoint";
import { limparEvento } from "../src/relatorio/evento";

const REMOVIDO = "[conteúdo removido]";

describe("filtrarConteudo", () => {
  it.each([
    { texto: '<?xml version="1.0"?><nfeProc/>', saida: REMOVIDO },
    { texto: "falhou em <NFe xmlns=...>", saida: REMOVIDO },
    { texto: "x<nfe>y", saida: REMOVIDO },
    { texto: "<CTe>", saida: REMOVIDO },
    { texto: "<cte", saida: REMOVIDO },
    { texto: "<NFEPROC versao>", saida: REMOVIDO },
    { texto: "<cteProc", saida: REMOVIDO },
    { texto: "<nfse", saida: REMOVIDO },
    { texto: "<?XML", saida: REMOVIDO },
    { texto: "Cannot read properties of undefined", saida: "Cannot read properties of undefined" },
    { texto: "NFe 1.234 sem protocolo", saida: "NFe 1.234 sem protocolo" },
    { texto: "<nf-e>", saida: "<nf-e>" },
    { texto: "", saida: "" },
    { texto: undefined, saida: undefined },
    { texto: null, saida: null },
  ])("$texto", ({ texto, saida }) => {
    expect(filtrarConteudo(texto)).toBe(saida);
  });
});

describe("rotuloSistema", () => {
  it.each([
    {
      ua: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Edg/120.0",
      rotulo: "Windows 10/11",
    },
    { ua: "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36", rotulo: "Windows NT 6.1" },
    {
      ua: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)",
      rotulo: "Mac OS X 10_15_7",
    },
    { ua: "Mozilla/5.0 (X11; Ubuntu; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)", rotulo: "Linux" },
    { ua: "Mozilla/5.0 (Windows NT ) Mac OS X", rotulo: "desconhecido" },
    { ua: "", rotulo: "desconhecido" },
  ])("$rotulo from $ua", ({ ua, rotulo }) => {
    expect(rotuloSistema(ua)).toBe(rotulo);
  });
});

describe("textoDiagnostico", () => {
  const agora = new Date(Date.UTC(2026, 8, 7, 13, 5, 9, 42));
  const linux = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15";

  function erroCom(nome: string, mensagem: string, stack: string | undefined): Error {
    const e = new Error(mensagem);
    e.name = nome;
    e.stack = stack;
    return e;
  }

  it.each([
    {
      caso: "plain error",
      erro: erroCom("TypeError", "x is undefined", "TypeError: x is undefined\n    at f (app.js:1:2)"),
      erroLinha: "Erro:   TypeError: x is undefined",
      stack: "TypeError: x is undefined\n    at f (app.js:1:2)",
    },
    {
      caso: "no stack",
      erro: erroCom("Fechamento inesperado (sessão anterior)", "panic at main", undefined),
      erroLinha: "Erro:   Fechamento inesperado (sessão anterior): panic at main",
      stack: "(sem stack)",
    },
    {
      caso: "document text in message and stack",
      erro: erroCom("Error", "bad <NFe><infNFe/></NFe>", "Error: bad <NFe><infNFe/></NFe>\n    at g (app.js:3:4)"),
      erroLinha: "Erro:   Error: [conteúdo removido]",
      stack: "[conteúdo removido]",
    },
  ])("$caso", ({ erro, erroLinha, stack }) => {
    expect(textoDiagnostico(erro, agora, linux)).toBe(
      [`App:    Dorvane v${VERSAO}`, "SO:     Linux", "Quando: 2026-09-07T13:05:09.042Z", erroLinha, "", stack].join(
        "\n",
      ),
    );
  });

  it("keeps only the first 12 lines of the stack", () => {
    const linhas = Array.from({ length: 20 }, (_, i) => `    at f${i} (app.js:${i}:1)`);
    const texto = textoDiagnostico(erroCom("Error", "m", linhas.join("\n")), agora, linux);
    expect(texto.split("\n").slice(5)).toEqual(linhas.slice(0, 12));
  });
});

describe("sending a report", () => {
  it.each([
    { emDesktop: true, endpoint: "", disponivel: false },
    { emDesktop: false, endpoint: "https://chave@ingest.exemplo/1", disponivel: false },
    { emDesktop: true, endpoint: "https://chave@ingest.exemplo/1", disponivel: true },
  ])("desktop $emDesktop, endpoint '$endpoint'", ({ emDesktop, endpoint, disponivel }) => {
    expect(relatorioDisponivel(emDesktop, endpoint)).toBe(disponivel);
  });

  it("is unavailable in a build without an endpoint", () => {
    expect(relatorioDisponivel(true, endpointValido(ENDPOINT_RELATORIOS))).toBe(false);
  });

  it.each([
    { disponivel: true, texto: "ab", pode: false },
    { disponivel: true, texto: "  ab \n", pode: false },
    { disponivel: true, texto: " abc ", pode: true },
    { disponivel: false, texto: "travou ao abrir", pode: false },
  ])("'$texto' with reporting available $disponivel", ({ disponivel, texto, pode }) => {
    expect(podeEnviarRelato(disponivel, texto)).toBe(pode);
  });
});

// The host checks its copy of this rule against the same table.
const endpoints: { casos: { texto: string; origem: string }[] } = JSON.parse(
  readFileSync(join(import.meta.dirname, "..", "..", "tests", "fixtures", "endpoints-de-relatorios.json"), "utf8"),
);

describe("the endpoint", () => {
  it.each(endpoints.casos)("$texto", ({ texto, origem }) => {
    expect(origemDoEndpoint(texto)).toBe(origem);
    expect(endpointValido(texto)).toBe(origem === "" ? "" : texto);
  });
});

describe("limparEvento", () => {
  const XML = '<?xml version="1.0"?><nfeProc><NFe><infNFe Id="NFe3526"/></NFe></nfeProc>';

  it("drops request, server name, user and modules, and keeps the rest", () => {
    const evento: ErrorEvent = {
      type: undefined,
      event_id: "abc",
      release: "dorvane@0.5.0",
      request: { url: "dorvane://app/index.html", headers: { "User-Agent": "x" } },
      server_name: "estacao-01",
      user: { id: "42", ip_address: "10.0.0.2" },
      modules: { react: "19" },
      tags: { plataforma: "desktop", versao: "0.5.0" },
      contexts: { so: { name: "Linux" } },
    };
    expect(limparEvento(evento)).toEqual({
      type: undefined,
      event_id: "abc",
      release: "dorvane@0.5.0",
      tags: { plataforma: "desktop", versao: "0.5.0" },
      contexts: { so: { name: "Linux" } },
    });
  });

  it("filters every exception value and the message", () => {
    const evento: ErrorEvent = {
      type: undefined,
      message: `falhou: ${XML}`,
      logentry: { message: "<CTe>", params: [] },
      exception: {
        values: [
          { type: "Error", value: `bad ${XML}`, stacktrace: { frames: [] } },
          { type: "TypeError", value: "x is undefined" },
          { type: "Error" },
        ],
      },
    };
    const limpo = limparEvento(evento);
    expect(limpo.message).toBe("[conteúdo removido]");
    expect(limpo.logentry).toEqual({ message: "[conteúdo removido]", params: [] });
    expect(limpo.exception!.values).toEqual([
      { type: "Error", value: "[conteúdo removido]", stacktrace: { frames: [] } },
      { type: "TypeError", value: "x is undefined" },
      { type: "Error", value: undefined },
    ]);
    // The event given is left as it was.
    expect(evento.message).toBe(`falhou: ${XML}`);
  });
});
