// The error-reporting client, loaded on the first send only (see envio.ts)
// and set up once for the life of the page: no integration of any kind, so
// nothing is captured or sent unless a report is made here.
import { captureException, captureMessage, getClient, init } from "@sentry/browser";
import { VERSAO } from "../estado/versao";
import { limparEvento } from "./evento";
import { filtrarConteudo } from "./relatorio";

let pronto: boolean | null = null;

function iniciar(endpoint: string): boolean {
  if (pronto === null) {
    init({
      dsn: endpoint,
      release: `dorvane@${VERSAO}`,
      // Personal data off: no user, cookies, headers, bodies or query.
      dataCollection: { userInfo: false, cookies: false, httpHeaders: false, httpBodies: [], urlQueryParams: false },
      defaultIntegrations: false,
      integrations: [],
      // Counts of dropped events would leave on their own when the page hides.
      sendClientReports: false,
      beforeSend: limparEvento,
    });
    // A client without a parsed endpoint drops everything it is given.
    pronto = getClient()?.getDsn() !== undefined;
  }
  return pronto;
}

function contexto(sistema: string, tags: Record<string, string> = {}) {
  return {
    tags: { plataforma: "desktop", versao: VERSAO, ...tags },
    contexts: { so: { name: sistema } },
  };
}

// Whether the report was handed over.
export function relatarExcecao(endpoint: string, erro: unknown, sistema: string): boolean {
  if (!iniciar(endpoint)) return false;
  captureException(erro instanceof Error ? erro : new Error(String(erro)), contexto(sistema));
  return true;
}

export function relatarTexto(endpoint: string, texto: string, sistema: string): boolean {
  if (!iniciar(endpoint)) return false;
  captureMessage(filtrarConteudo(texto), { level: "info", ...contexto(sistema, { tipo: "relato-manual" }) });
  return true;
}
