// The program's version and build date, as the window title, the about box
// and the splash show them; the build writes them in (vite.config.ts).
declare const __DORVANE_VERSAO__: string;
declare const __DORVANE_DATA_DE_COMPILACAO__: string;

export const VERSAO: string = __DORVANE_VERSAO__;
export const DATA_DE_COMPILACAO: string = __DORVANE_DATA_DE_COMPILACAO__;
export const TITULO_DA_PAGINA = `Dorvane — v${VERSAO}`;
