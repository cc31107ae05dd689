// Our own settings: the maker's addresses, the donation payment code's fixed
// fields and the build's error-reporting endpoint. Changing a value here (or
// the build setting) is all a release needs; nothing else in the page spells
// these out.

export const SITE = "https://tavorin.com.br";
export const PAGINA_PRIVACIDADE = `${SITE}/privacidade`;
export const PAGINA_DOWNLOAD = `${SITE}/download`;
// The page's content security policy admits connections to SITE only.
export const MANIFESTO_ATUALIZACAO = `${SITE}/download/instalador.json`;

// The error-reporting endpoint this build was made with (CMake's
// DORVANE_RELATORIOS_DSN), empty when none; the host's start context hands
// over the one that applies, which the environment may have replaced.
declare const __DORVANE_RELATORIOS_DSN__: string;
export const ENDPOINT_RELATORIOS: string = __DORVANE_RELATORIOS_DSN__;

// The "Outras formas de pagar" page, opened in the user's browser.
export const LINK_PAGAMENTO = `${SITE}/doar`;

// The static Pix code of the R$ 1 donation. Field widths are fixed so the
// code keeps its 193 characters: key 36, description 16, name 24, city 9,
// transaction id 19. ASCII only, since payer apps count bytes.
export const PIX = {
  chave: "7f3c9a2e-4b1d-4e8a-9c6f-2d5b8e1a0f47",
  descricao: "Apoio ao Dorvane",
  valor: "1.00",
  nome: "TAVORIN SISTEMAS LTDA ME",
  cidade: "SAO PAULO",
  txid: "DORVANEDOACAO000001",
} as const;
