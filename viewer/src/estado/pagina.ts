// What the page does around its first drawing: its title, and telling the
// host that the screen is up.
import type { Ponte } from "../contrato";
import { TITULO_DA_PAGINA } from "./versao";

export function prepararPagina(ponte: Ponte, doc: Document = document): void {
  doc.title = TITULO_DA_PAGINA;
  if (ponte.emDesktop) ponte.definirTituloJanela(TITULO_DA_PAGINA);
}

// On the next turn of the event loop, after the screen was handed over for
// its first drawing. The bridge drops a failure of this notice.
export function avisarPronto(ponte: Ponte): void {
  if (!ponte.emDesktop) return;
  setTimeout(() => void ponte.appPronto().catch(() => {}), 0);
}
