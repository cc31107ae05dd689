// What an error report may carry, and the checks around it. No document
// text ever leaves the program: any text that looks like fiscal XML is
// replaced whole before it is shown for inspection or sent.
import { VERSAO } from "../estado/versao";

export const CONTEUDO_REMOVIDO = "[conteúdo removido]";

const MARCAS_DE_XML = ["<?xml", "<nfe", "<cte", "<nfeproc", "<cteproc", "<nfse"];

export function filtrarConteudo(texto: string): string;
export function filtrarConteudo(texto: string | null | undefined): string | null | undefined;
export function filtrarConteudo(texto: string | null | undefined): string | null | undefined {
  if (!texto) return texto;
  const minusculo = texto.toLowerCase();
  return MARCAS_DE_XML.some((m) => minusculo.includes(m)) ? CONTEUDO_REMOVIDO : texto;
}

// A short name of the operating system, from the web view's user agent.
export function rotuloSistema(userAgent: string): string {
  if (userAgent.includes("Windows NT 10")) return "Windows 10/11";
  return /Windows NT [\d.]+|Mac OS X [\d_]+|Linux/.exec(userAgent)?.[0] ?? "desconhecido";
}

// Only a desktop run with an endpoint can send anything (`endpoint` is
// already checked: "" when there is none or it was not valid).
export function relatorioDisponivel(emDesktop: boolean, endpoint: string): boolean {
  return emDesktop && endpoint !== "";
}

export function podeEnviarRelato(disponivel: boolean, texto: string): boolean {
  return disponivel && texto.trim().length >= 3;
}

const LINHAS_DE_STACK = 12;

// The text the user can read before a report of `erro` is sent.
export function textoDiagnostico(erro: Error, agora = new Date(), userAgent = navigator.userAgent): string {
  const stack = erro.stack ? erro.stack.split("\n").slice(0, LINHAS_DE_STACK).join("\n") : "(sem stack)";
  return [
    `App:    Dorvane v${VERSAO}`,
    `SO:     ${rotuloSistema(userAgent)}`,
    `Quando: ${agora.toISOString()}`,
    `Erro:   ${erro.name}: ${filtrarConteudo(erro.message)}`,
    "",
    filtrarConteudo(stack),
  ].join("\n");
}
