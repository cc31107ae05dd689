// The program's version and build date, as the window title, the about box
// and the splash show them.
export const VERSAO = "0.5.0";
export const DATA_DE_COMPILACAO = "07/09/2026";
export const TITULO_DA_PAGINA = `Dorvane — v${VERSAO}`;
