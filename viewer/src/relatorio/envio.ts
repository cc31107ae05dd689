// Sending reports. The client is a separate chunk, imported on the first
// send: a run where nobody presses "Enviar" never loads it. The web mode's
// build has none (the page outside the program sends nothing).
import { rotuloSistema } from "./relatorio";

declare const __DORVANE_CLIENTE_DE_RELATORIOS__: boolean;

type Cliente = typeof import("./cliente");
let cliente: Promise<Cliente> | null = null;

async function comCliente(endpoint: string, enviar: (c: Cliente, sistema: string) => boolean): Promise<boolean> {
  if (!__DORVANE_CLIENTE_DE_RELATORIOS__ || endpoint === "") return false;
  try {
    cliente ??= import("./cliente");
    return enviar(await cliente, rotuloSistema(navigator.userAgent));
  } catch {
    cliente = null;
    return false;
  }
}

// The exception report of `erro`; whether it was handed to the client.
export function enviarExcecao(endpoint: string, erro: unknown): Promise<boolean> {
  return comCliente(endpoint, (c, sistema) => c.relatarExcecao(endpoint, erro, sistema));
}

// The manual report of `texto`; whether it was handed to the client.
export function enviarRelato(endpoint: string, texto: string): Promise<boolean> {
  return comCliente(endpoint, (c, sistema) => c.relatarTexto(endpoint, texto, sistema));
}
