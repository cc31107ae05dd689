// What the error-reporting client may let out of an event: no request, server
// name, user or module list, and every exception value and the message
// through the content filter.
import type { ErrorEvent } from "@sentry/browser";
import { filtrarConteudo } from "./relatorio";

export function limparEvento(evento: ErrorEvent): ErrorEvent {
  const { request: _r, server_name: _s, user: _u, modules: _m, ...resto } = evento;
  const limpo: ErrorEvent = { ...resto };
  if (limpo.message !== undefined) limpo.message = filtrarConteudo(limpo.message);
  if (limpo.logentry)
    limpo.logentry = { ...limpo.logentry, message: filtrarConteudo(limpo.logentry.message) ?? undefined };
  if (limpo.exception?.values) {
    limpo.exception = {
      ...limpo.exception,
      values: limpo.exception.values.map((v) => ({ ...v, value: filtrarConteudo(v.value) ?? undefined })),
    };
  }
  return limpo;
}
