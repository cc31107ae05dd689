// What an error-reporting endpoint looks like: scheme://KEY@HOST[:PORT]/ID,
// a key of 32 hexadecimal digits and a numeric project id; https, or http to
// a loopback host only. The host applies the same rule (both are tested on
// tests/fixtures/endpoints-de-relatorios.json).
const ROTULO = "[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?";
const FORMA = new RegExp(
  `^(https?)://[0-9A-Fa-f]{32}@((\\[[0-9A-Fa-f:.]+\\]|${ROTULO}(?:\\.${ROTULO})*)(?::(\\d{1,5}))?)/\\d+$`,
);
const LOOPBACK = ["127.0.0.1", "[::1]", "localhost"];

// The endpoint's origin, "scheme://host[:port]"; "" when the text is not an
// endpoint.
export function origemDoEndpoint(texto: string): string {
  const m = FORMA.exec(texto);
  if (!m) return "";
  const [, esquema, autoridade, host, porta] = m;
  if (porta !== undefined && (Number(porta) < 1 || Number(porta) > 65535)) return "";
  if (esquema === "http" && !LOOPBACK.includes(host.toLowerCase())) return "";
  return `${esquema}://${autoridade}`;
}

// The endpoint when the text is one, else "" (no reporting).
export function endpointValido(texto: string): string {
  return origemDoEndpoint(texto) === "" ? "" : texto;
}
