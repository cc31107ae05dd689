// The text shown for a failure: an Error's message, anything else as text
// (host failures arrive with the host's own words).
export function textoDaFalha(erro: unknown): string {
  return erro instanceof Error ? erro.message : String(erro);
}
